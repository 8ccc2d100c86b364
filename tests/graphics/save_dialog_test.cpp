// Saving under a name from the save dialog: from the program (a null name) and from the system
// menu's "Save image as...", with the dialog's answers given through the headless backend.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

#include "graphics/control/window_open.h"
#include "graphics/export/save_name.h"
#include "platform/desktop/headless/headless_backend.h"
#include "platform/desktop/messages.h"
#include "support/files.h"
#include "support/graphics/library_fixture.h"
#include "support/pictures/bmp_reader.h"
#include "support/raster/pixel_compare.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

// Checks how a save that asks for its name ends: in the right file, in a message or in silence.
// The fixture opens an 80 by 60 window with a picture on it. A test queues answers in the headless
// backend, then either calls save_image with a null name, which returns the outcome, or injects
// the menu command, whose save runs on the window thread, so that its result is polled for. An
// answer has to be queued, or the dialog held, before the save starts, since a save that finds
// neither is cancelled. Written files are judged by their bytes or pixels.
class SaveDialogTest : public LibraryTest {
 protected:
  void SetUp() override {
    id_ = open_graph_window(80, 60, "dialog", 0, 0, false, false);
    ASSERT_GE(id_, 0);
    for (int y = 0; y < 60; y += 4) {
      // The colour stays within 1 to 15 and is never 0: y = 0 gives 1, y = 28 gives 14 and y = 44
      // gives 15.
      set_draw_color(y % 15 + 1);
      draw_line(0, y, 79, y + 9);
    }
    set_draw_color(14);
    draw_text_at(2, 2, "Hi");
  }
  // Asks for the current window at every call, so that the menu helper reaches a window opened
  // later in a test; a handle kept from SetUp would belong to a window closed by then.
  static desktop::Window* window() { return current().window_handle; }
  // Returns before the save has ended, even while the dialog is still open, so callers have to
  // wait for the outcome they check.
  static void choose_from_menu() {
    headless().inject(window(), desktop::WM_SYSCOMMAND, kSaveCommand, 0);
  }
  // What a save by name of the whole shown page writes.
  std::string bytes_saved_by_name() {
    // The reference lands in the same folder as the test's other files, so a test that counts the
    // folder's entries or expects it empty cannot use this helper.
    const std::string reference = temp_path("reference.bmp");
    EXPECT_TRUE(save_image(reference.c_str(), 0, 0, INT_MAX, INT_MAX, false, nullptr));
    return file_bytes(reference);
  }
  int id_ = -1;
};

// What counts is a dot four bytes from the end, whatever follows it: "picture.png" stays, while
// "a.b" and "picture.jpeg" gain ".BMP". Length decides too: 255 bytes grow to 259, but 256 would
// grow to 260 and are returned unchanged.
TEST(SaveNameTest, SuffixIsAddedUnlessTheNameHasAThreeLetterOne) {
  const struct {
    std::string chosen, saved;
  } cases[] = {
      {"picture", "picture.BMP"},
      {"ab", "ab.BMP"},
      {"a", "a.BMP"},
      {"a.b", "a.b.BMP"},
      {"picture.bmp", "picture.bmp"},
      {"picture.BmP", "picture.BmP"},
      {"picture.png", "picture.png"},
      {"picture.jpeg", "picture.jpeg.BMP"},
      {"/tmp/x.dir/picture", "/tmp/x.dir/picture.BMP"},
      {".bmp", ".bmp"},
      {std::string(255, 'n'), std::string(255, 'n') + ".BMP"},
      {std::string(256, 'n'), std::string(256, 'n')},
      {std::string(260, 'n'), std::string(260, 'n')},
  };
  for (const auto& c : cases) EXPECT_EQ(with_bmp_suffix(c.chosen), c.saved) << c.chosen.size();
}

TEST_F(SaveDialogTest, ProgramSavesUnderTheChosenNameWithItsSuffix) {
  const std::string reference = bytes_saved_by_name();
  const struct {
    const char* chosen;
    const char* written;
  } cases[] = {{"picture", "picture.BMP"}, {"ab", "ab.BMP"},
               {"a.b", "a.b.BMP"},         {"shot.bmp", "shot.bmp"},
               {"shot.png", "shot.png"},   {"shot.jpeg", "shot.jpeg.BMP"}};
  for (const auto& c : cases) {
    headless().queue_save_answer(temp_path(c.chosen));
    ASSERT_TRUE(save_image(nullptr, 0, 0, INT_MAX, INT_MAX, false, nullptr)) << c.chosen;
    // The suffix does not choose the format: even shot.png holds the same bitmap bytes as the
    // reference.
    EXPECT_EQ(file_bytes(temp_path(c.written)), reference) << c.chosen;
  }
}

TEST_F(SaveDialogTest, NameLongerThanTheDialogAllowsIsACancel) {
  const std::string folder = std::filesystem::path(temp_path("x")).parent_path();
  // Exactly one byte too long, however long the folder is: a folder of 20 bytes, the slash and 240
  // letters make 261, against a limit of 260.
  const std::string name = folder + "/" + std::string(kMaxSaveNameBytes - folder.size(), 'n');
  ASSERT_EQ(name.size(), kMaxSaveNameBytes + 1);
  headless().queue_save_answer(name);
  EXPECT_FALSE(save_image(nullptr, 0, 0, 9, 9, false, nullptr));
  // An empty folder rules out a file under a shortened name as well as a temporary one left
  // behind.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(SaveDialogTest, CancelTakesNoLockTouchesNothingAndShowsNothing) {
  const std::string folder = std::filesystem::path(temp_path("x")).parent_path();
  const std::size_t boxes = headless().message_box_texts().size();
  // The page mutex is held elsewhere: a save that took it would wait for it.
  current().page_mutex->lock();
  headless().queue_save_answer(std::nullopt);
  // The save runs on a thread of its own, so that one waiting for the mutex shows as a timeout
  // here instead of hanging the test.
  auto cancelled = std::async(std::launch::async,
                              [] { return save_image(nullptr, 0, 0, 9, 9, false, nullptr); });
  const bool answered = cancelled.wait_for(kPatience) == std::future_status::ready;
  // The mutex is released before the assertion. A failed assertion leaves the test and destroys
  // the future, which blocks until the save ends; with the mutex still held, a save waiting for it
  // would never end.
  current().page_mutex->unlock();
  ASSERT_TRUE(answered) << "a cancelled save waited for the page mutex";
  EXPECT_FALSE(cancelled.get());
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_EQ(headless().message_box_texts().size(), boxes);
}

TEST_F(SaveDialogTest, WithoutADisplayAndNoAnswerTheSaveIsCancelledWithOneLine) {
  const std::size_t boxes = headless().message_box_texts().size();
  ::testing::internal::CaptureStderr();
  // No answer is queued here, which differs from a queued null answer: that one is the user's
  // cancel and is silent, this one is explained on stderr.
  EXPECT_FALSE(save_image(nullptr, 0, 0, 9, 9, false, nullptr));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "vesk: no save dialog can be shown without a display; the save is cancelled\n");
  EXPECT_EQ(headless().message_box_texts().size(), boxes);
}

TEST_F(SaveDialogTest, MenuSavesWhatTheWindowShows) {
  // The screen has to catch up with the drawing first, as the saved pixels are compared with it at
  // the end.
  wait_painted();
  const std::string reference = bytes_saved_by_name();
  headless().queue_save_answer(temp_path("menu"));
  choose_from_menu();
  const std::string saved = temp_path("menu.BMP");
  // Waits for the full contents, not just for the name to exist, so a file seen too early does not
  // fail the test.
  ASSERT_TRUE(eventually([&] { return file_bytes(saved) == reference; }));
  const auto file = read_bmp(saved);
  ASSERT_TRUE(file);
  EXPECT_TRUE(same_pixels(file->pixels, window()->screen()));
}

TEST_F(SaveDialogTest, MenuSaveThatFailsShowsTheSystemsText) {
  const std::string read_only = temp_path("locked.BMP");
  { std::ofstream(read_only) << "locked"; }
  ::chmod(read_only.c_str(), 0444);
  // The added suffix leads each name to an obstacle: "locked" becomes the read-only locked.BMP,
  // and "folder" becomes folder.BMP, which is a directory.
  const struct {
    std::string chosen;
    int error;
  } cases[] = {{temp_path("locked"), EACCES}, {temp_path("folder"), EISDIR}};
  std::filesystem::create_directory(temp_path("folder.BMP"));
  for (const auto& c : cases) {
    const std::size_t boxes = headless().message_box_texts().size();
    headless().queue_save_answer(c.chosen);
    ::testing::internal::CaptureStderr();
    choose_from_menu();
    ASSERT_TRUE(eventually([&] { return headless().message_box_texts().size() > boxes; }))
        << c.chosen;
    // The capture ends as soon as the new box is counted, so this relies on the error line
    // reaching stderr before the box does.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(headless().message_box_texts().back(), std::strerror(c.error)) << c.chosen;
    EXPECT_EQ(said, std::string("Error: ") + std::strerror(c.error) + "\n");
  }
  EXPECT_EQ(file_bytes(read_only), "locked");
}

// The dialog refuses a name the save cannot use, says why and stays open for the user's next
// try; nothing is written and no error box comes.
TEST_F(SaveDialogTest, NameTheSaveCannotUseKeepsTheDialogOpenWithTheReason) {
  const std::string folder = std::filesystem::path(temp_path("x")).parent_path();
  const std::string too_long = folder + "/" + std::string(kMaxSaveNameBytes - folder.size(), 'n');
  const std::size_t boxes = headless().message_box_texts().size();
  const std::size_t notices = headless().save_dialog_notices().size();
  // A single menu command uses up all three answers: a missing folder, a name of 261 bytes, then a
  // usable name that ends the dialog. From the program's own call, the overlong name is a cancel
  // instead.
  headless().queue_save_answer(temp_path("gone") + "/picture");
  headless().queue_save_answer(too_long);
  headless().queue_save_answer(temp_path("usable"));
  choose_from_menu();
  ASSERT_TRUE(eventually([&] { return read_bmp(temp_path("usable.BMP")).has_value(); }));
  const auto said = headless().save_dialog_notices();
  // The list may already hold notices, so the two new ones are found at the old count and the one
  // after it.
  ASSERT_EQ(said.size(), notices + 2);
  EXPECT_EQ(said[notices], "The folder \"" + temp_path("gone") + "\" does not exist.");
  EXPECT_EQ(said[notices + 1],
            "The name is 261 bytes long with its folder; at most 260 bytes "
            "can be used.");
  // The one entry is usable.BMP; a refused name or a leftover temporary file would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  EXPECT_EQ(headless().message_box_texts().size(), boxes);
}

TEST_F(SaveDialogTest, MenuCancelIsSilent) {
  const std::string folder = std::filesystem::path(temp_path("x")).parent_path();
  const std::size_t boxes = headless().message_box_texts().size();
  // Answers go out in the order they were queued: the cancel to the first command, the name
  // "after" to the second.
  headless().queue_save_answer(std::nullopt);
  choose_from_menu();
  // A save by name queued behind the menu command runs after it has ended.
  headless().queue_save_answer(temp_path("after"));
  choose_from_menu();
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(temp_path("after.BMP")); }));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
  EXPECT_EQ(headless().message_box_texts().size(), boxes);
}

TEST_F(SaveDialogTest, DrawingGoesOnWhileTheDialogIsOpen) {
  // The hold has to come before the command; otherwise the dialog would find no answer and the
  // save would be over before any drawing.
  headless().hold_save_dialog();
  choose_from_menu();
  ASSERT_TRUE(headless().wait_for_open_save_dialog(kPatience));
  // The window thread waits in the dialog; the program's drawing is not held up by it.
  auto drawn = std::async(std::launch::async, [] {
    set_draw_color(0xFFFFFF);
    draw_line(0, 59, 79, 59);
  });
  const bool finished = drawn.wait_for(kPatience) == std::future_status::ready;
  // The dialog is released before the assertion, because a failed one destroys the future, which
  // waits for the drawing; drawing stuck behind a held dialog would then never finish.
  headless().release_save_dialog(temp_path("later"));
  ASSERT_TRUE(finished) << "drawing waited for the dialog";
  const std::string saved = temp_path("later.BMP");
  ASSERT_TRUE(eventually([&] { return read_bmp(saved).has_value(); }));
  const auto file = read_bmp(saved);
  // The white bottom row was drawn while the dialog was open, so the file shows the page as it is
  // after the answer, not as it was when the menu was chosen.
  for (int x = 0; x < 80; ++x) ASSERT_EQ(file->pixels.at(x, 59), 0xFFFFFFu) << x;
}

TEST_F(SaveDialogTest, ClosingTheWindowClosesItsDialogAndIgnoresTheAnswer) {
  const std::string folder = std::filesystem::path(temp_path("x")).parent_path();
  headless().hold_save_dialog();
  choose_from_menu();
  ASSERT_TRUE(headless().wait_for_open_save_dialog(kPatience));
  // The close runs on another thread so that a close held up by the open dialog ends in a timeout,
  // and the release that follows can still free it.
  auto closed = std::async(std::launch::async, [this] { close_graph_window(id_); });
  const bool returned = closed.wait_for(kPatience) == std::future_status::ready;
  // An answer that comes now finds no dialog to answer.
  headless().release_save_dialog(temp_path("late"));
  ASSERT_TRUE(returned) << "closing the window waited for the dialog";
  closed.get();
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  // A window opened afterwards asks and saves as usual.
  open_graph_window(20, 20, "next", 0, 0, false, false);
  headless().queue_save_answer(temp_path("next"));
  choose_from_menu();
  EXPECT_TRUE(eventually([&] { return read_bmp(temp_path("next.BMP")).has_value(); }));
}

TEST_F(SaveDialogTest, CaptureIsInClientPixelsWhateverTheViewport) {
  // One origin lies right of and below the 80 by 60 window, one at the lowest integers, and one is
  // partly left of the window.
  const int corners[][2] = {{110, 60}, {INT_MIN, INT_MIN}, {-30, 7}};
  for (const auto& corner : corners) {
    set_view_area(corner[0], corner[1], INT_MAX, INT_MAX, 0);
    // Drawn through the viewport: where it lands depends on the origin.
    set_draw_color(12);
    draw_line(0, 0, 5, 5);
    wait_painted();
    const std::string path = temp_path("viewport.bmp");
    ASSERT_TRUE(save_image(path.c_str(), 0, 0, INT_MAX, INT_MAX, false, nullptr));
    const auto file = read_bmp(path);
    ASSERT_TRUE(file);
    EXPECT_TRUE(same_pixels(file->pixels, window()->screen())) << corner[0] << "," << corner[1];
    EXPECT_TRUE(same_pixels(file->pixels, page(0).bitmap())) << corner[0] << "," << corner[1];
    // An area: the same client pixels.
    ASSERT_TRUE(save_image(path.c_str(), 70, 50, 10, 5, false, nullptr));
    const auto area = read_bmp(path);
    ASSERT_TRUE(area);
    // The corners (70, 50) and (10, 5) are put in order and both are included: columns 10 to 70
    // make 61 and rows 5 to 50 make 46, so the file's (0, 0) is the screen's (10, 5).
    for (int y = 0; y < 46; ++y)
      for (int x = 0; x < 61; ++x)
        ASSERT_EQ(area->pixels.at(x, y), window()->screen().at(10 + x, 5 + y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace vesk::test
