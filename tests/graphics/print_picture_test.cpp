// Printing a window's picture: the printer's answer is injected (a PDF file of a known
// resolution and page), and the page is read back with poppler's tools.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <iterator>
#include <limits>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "graphics/export/print.h"
#include "platform/desktop/headless/headless_backend.h"
#include "platform/desktop/messages.h"
#include "platform/printing/printing.h"
#include "support/eventually.h"
#include "support/files.h"
#include "support/graphics/library_fixture.h"
#include "support/printing/pdf_tools.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using printing::PrintAnswer;
using namespace std::chrono_literals;

// Sets an environment variable until the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (before_) {
      setenv(name_, before_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> before_;
};

// A print server that takes every connection and never says a word.
class SilentServer {
 public:
  explicit SilentServer(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    listening_ = fd_ >= 0 &&
                 bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 listen(fd_, 16) == 0;
    if (listening_) {
      acceptor_ = std::thread([this] {
        for (int client; (client = accept(fd_, nullptr, nullptr)) >= 0;) {
          std::lock_guard lock(mutex_);
          clients_.push_back(client);
        }
      });
    }
  }
  ~SilentServer() {
    shutdown(fd_, SHUT_RDWR);  // ends the accept
    if (acceptor_.joinable()) acceptor_.join();
    for (const int client : clients_) close(client);
    if (fd_ >= 0) close(fd_);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  bool listening() const { return listening_; }
  std::size_t connections() {
    std::lock_guard lock(mutex_);
    return clients_.size();
  }

 private:
  int fd_;
  bool listening_ = false;
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<int> clients_;
};

// Pages are rendered at this many device pixels per inch: a 64-pixel area printed 2 inches wide
// becomes blocks of 8 x 8, large enough that the renderer does not smooth them.
constexpr int kRenderDpi = 256;
// The injected page: US letter, quarter-inch margins (in device pixels at kRenderDpi: 64).
constexpr int kMargin = kRenderDpi / 4;

class PrintPictureTest : public LibraryTest {
 protected:
  void SetUp() override {
    if (!pdf_tools_available()) GTEST_SKIP() << "pdftoppm and pdftotext are not installed";
  }

  // A picture whose every 8 x 8 block differs from its neighbours, framed in light red so that
  // its printed edges can be found.
  static void open_picture(const char* title = "Morrow") {
    open_graph_window(64, 48, title, 0, 0, false, false);
    for (int y = 0; y < 48; ++y) {
      set_draw_color((y * 7) % 16);
      draw_line(0, y, 63, (y * 5) % 48);
    }
    set_draw_color(12);
    draw_line(0, 0, 63, 0);
    continue_line(63, 47);
    continue_line(0, 47);
    continue_line(0, 0);
  }

  PrintAnswer pdf_answer(const std::string& name, int dpi_x = 600, int dpi_y = 600) {
    PrintAnswer answer;
    answer.kind = PrintAnswer::Kind::pdf_file;
    answer.name = temp_path(name);
    answer.dpi_x = dpi_x;
    answer.dpi_y = dpi_y;
    return answer;
  }

  static bool print_whole(const char* title, double width_inches) {
    return print_picture(title, width_inches, 0.75, 0.75, 0, 0, INT_MAX, INT_MAX, false, nullptr);
  }

  // Every window pixel is a block of `block` device pixels: both a corner and the middle of each
  // block show it, so nothing was smoothed across the blocks' edges.
  static void expect_blocks(const raster::Bitmap& printed, const raster::Bitmap& window,
                            int block) {
    for (int y = 0; y < window.height(); ++y) {
      for (int x = 0; x < window.width(); ++x) {
        for (const int d : {0, block / 2, block - 1}) {
          ASSERT_EQ(printed.at(x * block + d, y * block + d), window.at(x, y))
              << "window pixel " << x << "," << y << " at offset " << d;
        }
      }
    }
  }

  // The renderer may widen an image by one device pixel at its right or bottom edge.
  static void expect_picture_at(const raster::Rect& actual, const raster::Rect& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_NEAR(actual.right, expected.right, 1);
    EXPECT_NEAR(actual.bottom, expected.bottom, 1);
  }

  static bool eventually(const std::function<bool()>& condition) {
    return test::eventually(condition, 20s, 20ms);
  }
};

TEST_F(PrintPictureTest, PictureIsTwoInchesWideUnderTheTitleWithCrispPixels) {
  open_picture();
  const PrintAnswer answer = pdf_answer("page.pdf");
  desktop::headless_backend()->queue_print_answer(answer);
  ASSERT_TRUE(print_whole(nullptr, 2.0));

  EXPECT_NE(pdf_text(answer.name).find("Morrow"), std::string::npos);
  // Viewers are told not to smooth the picture either.
  const std::string bytes = file_bytes(answer.name);
  EXPECT_NE(bytes.find("/Interpolate false"), std::string::npos);
  EXPECT_EQ(bytes.find("/Interpolate true"), std::string::npos);
  // Title at 0.75 inch, picture 0.25 inch lower: 1 inch below the printable area's top edge,
  // 0.75 inch right of its left one; 2 inches wide and 1.5 high. One block of border around it.
  const int left = kMargin + kRenderDpi * 3 / 4;
  const int top = kMargin + kRenderDpi;
  const int block = 2 * kRenderDpi / 64;
  const auto printed = render_pdf(
      answer.name, kRenderDpi,
      {left - block, top - block, left + 2 * kRenderDpi + block, top + 3 * kRenderDpi / 2 + block});
  ASSERT_TRUE(printed);
  expect_picture_at(ink_bounds(*printed, printed->bounds()),
                    raster::Rect{block, block, block + 2 * kRenderDpi, block + 3 * kRenderDpi / 2});
  raster::Bitmap inner(2 * kRenderDpi, 3 * kRenderDpi / 2);
  raster::copy_block(inner, {0, 0}, *printed,
                     {block, block, block + inner.width(), block + inner.height()});
  expect_blocks(inner, page(0).bitmap(), block);
}

// The title text: null is the window's title, empty is none, anything else is itself; without a
// title line the picture takes its place.
TEST_F(PrintPictureTest, TitleLineFollowsTheTitleText) {
  struct Case {
    const char* title_text;
    const char* printed;  // null: no text at all
    int picture_top;      // quarter inches below the printable area's top edge
  };
  open_picture("Window title");
  for (const Case c : {Case{nullptr, "Window title", 4}, Case{"", nullptr, 3},
                       Case{"Given text", "Given text", 4}}) {
    SCOPED_TRACE(c.title_text ? c.title_text : "(null)");
    const PrintAnswer answer = pdf_answer("title.pdf");
    desktop::headless_backend()->queue_print_answer(answer);
    ASSERT_TRUE(print_whole(c.title_text, 2.0));
    const std::string text = pdf_text(answer.name);
    if (c.printed) {
      EXPECT_NE(text.find(c.printed), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.find_first_not_of(" \n\f"), std::string::npos) << text;
    }
    const auto whole = render_pdf(answer.name, 64);
    ASSERT_TRUE(whole);
    // The picture is the only ink at or below the row where it should start.
    const int top = 16 + 16 * c.picture_top;
    expect_picture_at(ink_bounds(*whole, {0, top - 3, whole->width(), whole->height()}),
                      raster::Rect{16 + 48, top, 16 + 48 + 128, top + 96});
  }
}

// Printer pixels are not square here: the picture still keeps its proportions.
TEST_F(PrintPictureTest, UnequalResolutionsKeepTheProportions) {
  open_picture();
  const PrintAnswer answer = pdf_answer("wide.pdf", 300, 600);
  desktop::headless_backend()->queue_print_answer(answer);
  ASSERT_TRUE(print_whole("", 4.5));
  const auto whole = render_pdf(answer.name, 64);
  ASSERT_TRUE(whole);
  // 4.5 x 3.375 inches at 0.75 + 0.25 inch from the page's corner.
  expect_picture_at(ink_bounds(*whole, whole->bounds()), raster::Rect{64, 64, 64 + 288, 64 + 216});
}

TEST_F(PrintPictureTest, CancelledDialogPrintsNothing) {
  open_picture();
  desktop::headless_backend()->queue_print_answer(PrintAnswer{});
  EXPECT_FALSE(print_whole(nullptr, 2.0));
  // The page was never locked: drawing goes on.
  fill_bar(0, 0, 10, 10);
}

TEST_F(PrintPictureTest, FailuresReturnFalse) {
  open_picture();
  PrintAnswer no_folder = pdf_answer("missing/page.pdf");
  desktop::headless_backend()->queue_print_answer(no_folder);
  EXPECT_FALSE(print_whole(nullptr, 2.0));
  EXPECT_FALSE(std::filesystem::exists(no_folder.name));

  desktop::headless_backend()->queue_print_answer(pdf_answer("zero.pdf", 0, 600));
  EXPECT_FALSE(print_whole(nullptr, 2.0));
  desktop::headless_backend()->queue_print_answer(pdf_answer("huge.pdf"));
  EXPECT_FALSE(print_whole(nullptr, 1e12));
}

TEST_F(PrintPictureTest, NoDefaultPrinterWithoutADisplayReturnsFalse) {
  open_picture();
  WindowHandle window = reinterpret_cast<WindowHandle>(current().window_handle);
  const char* before = std::getenv("CUPS_SERVER");
  const std::string saved = before ? before : "";
  setenv("CUPS_SERVER", temp_path("no-such-server.sock").c_str(), 1);
  bool printed = true;
  PrintOutcome outcome;
  // The printing system reads where its server is once per thread: ask from a fresh one.
  std::thread([&] {
    printed = print_picture(nullptr, 2.0, 0.75, 0.75, 0, 0, INT_MAX, INT_MAX, false, window);
    outcome = print_window_picture(nullptr, 2.0, 0.75, 0.75, 0, 0, INT_MAX, INT_MAX, false,
                                   current().window_handle);
  }).join();
  if (before) {
    setenv("CUPS_SERVER", saved.c_str(), 1);
  } else {
    unsetenv("CUPS_SERVER");
  }
  EXPECT_FALSE(printed);
  EXPECT_FALSE(outcome.printed);
  EXPECT_NE(outcome.error.find("no-such-server.sock cannot be reached"), std::string::npos)
      << outcome.error;
}

// The menu's commands print the whole shown page; a failure is told in the error box.
TEST_F(PrintPictureTest, MenuCommandsPrintOrTellTheFailure) {
  open_picture();
  desktop::HeadlessBackend& headless = *desktop::headless_backend();
  desktop::Window* window = current().window_handle;
  const PrintAnswer answer = pdf_answer("menu.pdf");
  desktop::headless_backend()->queue_print_answer(answer);
  headless.inject(window, desktop::WM_SYSCOMMAND, 3, 0);
  // 7 inches wide, 5.25 high.
  std::optional<raster::Bitmap> whole;
  ASSERT_TRUE(eventually([&] {
    whole = render_pdf(answer.name, 32);
    return whole.has_value();
  }));
  expect_picture_at(ink_bounds(*whole, {0, 40, whole->width(), whole->height()}),
                    raster::Rect{32, 40, 32 + 224, 40 + 168});

  const std::size_t boxes = headless.message_box_texts().size();
  desktop::headless_backend()->queue_print_answer(PrintAnswer{});
  headless.inject(window, desktop::WM_SYSCOMMAND, 1, 0);
  desktop::headless_backend()->queue_print_answer(pdf_answer("zero.pdf", 0, 0));
  headless.inject(window, desktop::WM_SYSCOMMAND, 2, 0);
  ASSERT_TRUE(eventually([&] { return headless.message_box_texts().size() > boxes; }));
  // One box, for the failure; the cancel said nothing.
  ASSERT_EQ(headless.message_box_texts().size(), boxes + 1);
  EXPECT_NE(headless.message_box_texts().back().find("The printer reports no resolution."),
            std::string::npos)
      << headless.message_box_texts().back();
}

// While the dialog is open the window's thread goes on serving the window: it repaints what the
// program draws meanwhile, and the program's close does not wait for the user. The answer of a
// dialog whose window was closed is ignored.
TEST_F(PrintPictureTest, WindowLivesOnWhileTheDialogIsOpen) {
  open_picture();
  desktop::Window* window = current().window_handle;
  desktop::headless_backend()->hold_print_dialog();
  desktop::headless_backend()->inject(window, desktop::WM_SYSCOMMAND, 1, 0);
  ASSERT_TRUE(eventually([] { return desktop::headless_backend()->print_dialog_open(); }));

  fill_bar(0, 0, 63, 47);
  ASSERT_TRUE(window->wait_until_painted(20s)) << "no repaint while the dialog is open";
  EXPECT_EQ(window->screen().at(10, 10), page(0).bitmap().at(10, 10));

  const PrintAnswer answer = pdf_answer("held.pdf");
  ASSERT_TRUE(desktop::headless_backend()->answer_print_dialog(answer));
  ASSERT_TRUE(eventually([&] { return render_pdf(answer.name, 32).has_value(); }));
}

TEST_F(PrintPictureTest, ClosingTheWindowDismissesItsDialog) {
  open_picture();
  desktop::headless_backend()->hold_print_dialog();
  desktop::headless_backend()->inject(current().window_handle, desktop::WM_SYSCOMMAND, 2, 0);
  ASSERT_TRUE(eventually([] { return desktop::headless_backend()->print_dialog_open(); }));
  close_graph_window(-1);
  // The window thread dismisses the dialog as it leaves, just after the close has returned.
  EXPECT_TRUE(eventually([] { return !desktop::headless_backend()->print_dialog_open(); }));
  EXPECT_FALSE(desktop::headless_backend()->answer_print_dialog(pdf_answer("late.pdf")));
  EXPECT_FALSE(std::filesystem::exists(temp_path("late.pdf")));
  // The library goes on as before.
  EXPECT_GE(open_graph_window(16, 16, "next", 0, 0, false, false), 0);
  fill_bar(0, 0, 3, 3);
}

// A width that is not a positive finite number prints nothing, and no dialog is asked: the answer
// queued for it is still there for the next call.
TEST_F(PrintPictureTest, WidthThatIsNotPositiveAndFinitePrintsNothing) {
  open_picture();
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const PrintAnswer answer = pdf_answer("width.pdf");
  desktop::headless_backend()->queue_print_answer(answer);
  for (const double width : {0.0, -0.0, -4.0, -1e-9, nan, -nan, inf, -inf}) {
    SCOPED_TRACE(width);
    EXPECT_FALSE(print_whole(nullptr, width));
    EXPECT_STREQ(get_error_text(),
                 "print_picture: The picture's width must be a positive number of inches.");
    EXPECT_FALSE(std::filesystem::exists(answer.name));
    const PrintOutcome outcome =
        print_window_picture(nullptr, width, 0.75, 0.75, 0, 0, INT_MAX, INT_MAX, false, nullptr);
    EXPECT_FALSE(outcome.printed);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_NE(outcome.error.find("width"), std::string::npos) << outcome.error;
  }
  // The answer was never taken: the next call with a usable width prints with it.
  ASSERT_TRUE(print_whole(nullptr, 2.0));
  EXPECT_NE(pdf_text(answer.name).find("Morrow"), std::string::npos);
}

// A print server that takes the connection and never answers: the call gives up after a bounded
// wait and says the server does not answer, in the menu's error box too. (How long it took is
// printed; the bound is the test's deadline, not a measured figure.)
TEST_F(PrintPictureTest, SilentPrintServerFailsWithTheReason) {
  const std::string socket = temp_path("silent.sock");
  SilentServer server(socket);
  ASSERT_TRUE(server.listening());
  ScopedEnv cups_server("CUPS_SERVER", socket);
  open_picture();
  WindowHandle window = reinterpret_cast<WindowHandle>(current().window_handle);

  // The printing system reads where its server is once per thread: ask from a fresh one.
  const auto started = std::chrono::steady_clock::now();
  std::future<std::pair<bool, std::string>> printed = std::async(std::launch::async, [window] {
    const bool ok = print_picture(nullptr, 2.0, 0.75, 0.75, 0, 0, INT_MAX, INT_MAX, false, window);
    return std::pair<bool, std::string>(ok, get_error_text());
  });
  ASSERT_EQ(printed.wait_for(60s), std::future_status::ready) << "print_picture did not return";
  const auto [ok, error] = printed.get();
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, "print_picture: The print server " + socket + " does not answer.");
  std::cout << "a silent print server failed print_picture after "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
            << " s" << std::endl;
  EXPECT_GE(server.connections(), 1u);

  // From the menu (the window's own thread): the error box says why.
  desktop::HeadlessBackend& headless = *desktop::headless_backend();
  const std::size_t boxes = headless.message_box_texts().size();
  headless.inject(current().window_handle, desktop::WM_SYSCOMMAND, 1, 0);
  test::eventually([&] { return headless.message_box_texts().size() > boxes; }, 60s, 20ms);
  ASSERT_GT(headless.message_box_texts().size(), boxes) << "no error box";
  EXPECT_NE(headless.message_box_texts().back().find("print server " + socket + " does not answer"),
            std::string::npos)
      << headless.message_box_texts().back();
}

// Without a display the job is built on the default queue's own paper and printable area and
// printed unscaled: on an A4 queue whose whole page is printable and on a US letter one with
// margins (both set up by scripts/with-cups), the picture and the title line are where the
// layout puts them, to the device pixel.
TEST_F(PrintPictureTest, WithoutADisplayThePageIsBuiltOnTheQueuesOwnPaper) {
  const char* out = std::getenv("VESK_PDF_DIR");
  if (out == nullptr) GTEST_SKIP() << "no private print server (scripts/with-cups)";
  struct Queue {
    const char* name;
    double width, height;            // the paper, in points
    double margin_left, margin_top;  // the printable area's corner, in points
  };
  constexpr int kDpi = 300;  // the queues' default resolution
  open_picture();
  WindowHandle window = reinterpret_cast<WindowHandle>(current().window_handle);
  for (const Queue q :
       {Queue{"PDF", 595.2756, 841.8898, 0, 0}, Queue{"PDF-Letter", 612, 792, 18, 36}}) {
    SCOPED_TRACE(q.name);
    const std::string title = std::string("Queue ") + q.name;
    std::set<std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
      before.insert(entry.path().string());
    }
    bool printed = false;
    {
      ScopedEnv destination("LPDEST", q.name);
      // A fresh thread, as the printing system reads its settings once per thread.
      std::thread([&] {
        printed =
            print_picture(title.c_str(), 2.0, 0.75, 0.75, 0, 0, INT_MAX, INT_MAX, false, window);
      }).join();
    }
    ASSERT_TRUE(printed);
    std::string pdf;
    ASSERT_TRUE(eventually([&] {
      for (const auto& entry : std::filesystem::directory_iterator(out)) {
        const std::string name = entry.path().string();
        if (!before.contains(name) && pdf_text(name).find(title) != std::string::npos) pdf = name;
      }
      return !pdf.empty();
    })) << "no PDF of the job arrived in "
        << out;

    // The sheet is the queue's paper (the PDF printer rounds it to whole points).
    const auto size = pdf_page_size(pdf);
    ASSERT_TRUE(size);
    EXPECT_NEAR(size->width, q.width, 1);
    EXPECT_NEAR(size->height, q.height, 1);
    // The picture: 2 x 1.5 inches at 0.75 inch, 1 inch from the printable area's corner.
    const int left = static_cast<int>(std::lround(q.margin_left * kDpi / 72)) + kDpi * 3 / 4;
    const int top = static_cast<int>(std::lround(q.margin_top * kDpi / 72)) + kDpi;
    const auto page_bitmap = render_pdf(pdf, kDpi);
    ASSERT_TRUE(page_bitmap);
    // The title's ink ends well above the picture: it is the only ink from 3 pixels above it.
    const raster::Rect picture =
        ink_bounds(*page_bitmap, {0, top - 3, page_bitmap->width(), page_bitmap->height()});
    EXPECT_NEAR(picture.left, left, 1);
    EXPECT_NEAR(picture.top, top, 1);
    EXPECT_NEAR(picture.width(), 2 * kDpi, 1);
    EXPECT_NEAR(picture.height(), 3 * kDpi / 2, 1);
    // The title line starts at 0.75 inch from the printable area's left edge; its ink is where
    // the same page drawn into a PDF file of that paper puts it.
    const auto word_left = pdf_word_left(pdf, "Queue");
    ASSERT_TRUE(word_left);
    EXPECT_NEAR(*word_left * kDpi / 72, left, 1);
    PrintAnswer reference = pdf_answer("reference.pdf", kDpi, kDpi);
    reference.paper_width = q.width;
    reference.paper_height = q.height;
    reference.margin_left = q.margin_left;
    reference.margin_top = q.margin_top;
    desktop::headless_backend()->queue_print_answer(reference);
    ASSERT_TRUE(print_whole(title.c_str(), 2.0));
    const auto expected = render_pdf(reference.name, kDpi);
    ASSERT_TRUE(expected);
    const raster::Rect title_band{0, 0, page_bitmap->width(), top - 3};
    const raster::Rect title_ink = ink_bounds(*page_bitmap, title_band);
    const raster::Rect expected_ink = ink_bounds(*expected, title_band);
    ASSERT_FALSE(expected_ink.empty());
    EXPECT_NEAR(title_ink.left, expected_ink.left, 1);
    EXPECT_NEAR(title_ink.top, expected_ink.top, 1);
    EXPECT_NEAR(title_ink.right, expected_ink.right, 1);
    EXPECT_NEAR(title_ink.bottom, expected_ink.bottom, 1);
    std::cout << q.name << ": picture " << picture.width() << " x " << picture.height() << " at ("
              << picture.left << ", " << picture.top << "), title ink (" << title_ink.left << ", "
              << title_ink.top << ") - (" << title_ink.right << ", " << title_ink.bottom
              << "), expected (" << expected_ink.left << ", " << expected_ink.top << ") - ("
              << expected_ink.right << ", " << expected_ink.bottom << ") device pixels at " << kDpi
              << " dpi" << std::endl;
    // The text is text and the picture one image of the capture's own size.
    const auto images = pdf_images(pdf);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width, 64);
    EXPECT_EQ(images[0].height, 48);
  }
}

// Without a display the default printer takes the job (run under scripts/with-cups, which
// sets VESK_PDF_DIR to where its PDF printer writes).
TEST_F(PrintPictureTest, WithoutADisplayTheDefaultPrinterTakesTheJob) {
  const char* out = std::getenv("VESK_PDF_DIR");
  if (out == nullptr) GTEST_SKIP() << "no private print server (scripts/with-cups)";
  const auto jobs = [&] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
      const std::string name = entry.path().string();
      if (name.find("Windows_Vesk") != std::string::npos) names.insert(name);
    }
    return names;
  };
  const std::set<std::string> before = jobs();
  open_picture("Headless default");
  ASSERT_TRUE(print_whole(nullptr, 2.0));
  // The printer's PDF, once written, carries the title line.
  EXPECT_TRUE(eventually([&] {
    for (const std::string& name : jobs()) {
      if (!before.contains(name) && pdf_text(name).find("Headless default") != std::string::npos)
        return true;
    }
    return false;
  })) << "no PDF of the job arrived in "
      << out;
}

}  // namespace
}  // namespace vesk::test
