// Printing from the window's menu through GTK's print dialog: to the private print server's
// PDF printer (cups-pdf with its stock settings, Ghostscript included; the default) and through
// "Print to File". Needs scripts/with-cups, which sets VESK_PDF_DIR to where that printer writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>

#include "e2e/support/helpers.h"
#include "support/printing/pdf_tools.h"

namespace vesk::e2e {
namespace {

using namespace std::chrono_literals;

// Slow printers: a job passes through several filters and Ghostscript.
constexpr milliseconds kJobPatience = 60s;
// Rendering resolution: a 640-pixel picture 2 inches wide gets 4 device pixels per window
// pixel, where poppler draws unsmoothed blocks.
constexpr int kRenderDpi = 1280;

class PrintFromMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    VESK_REQUIRE_DISPLAY();
    const char* out = std::getenv("VESK_PDF_DIR");
    if (out == nullptr) GTEST_SKIP() << "no private print server: run under scripts/with-cups";
    if (!test::pdf_tools_available()) GTEST_SKIP() << "poppler-utils are not installed";
    printer_dir_ = out;
    ASSERT_EQ(scribe_.ask("open 640 480 60 60 0 Morrow"), "opened 0");
    for (int i = 0; i < 16; ++i) {
      ASSERT_EQ(scribe_.ask("color " + std::to_string(i)), "ok");
      ASSERT_EQ(scribe_.ask("fill 1 " + std::to_string(15 - i)), "ok");
      ASSERT_EQ(scribe_.ask("bar " + std::to_string(i * 40) + " 0 " + std::to_string(i * 40 + 19) +
                            " " + std::to_string(100 + i * 20)),
                "ok");
      ASSERT_EQ(
          scribe_.ask("line 0 " + std::to_string(i * 30) + " 639 " + std::to_string(479 - i * 29)),
          "ok");
    }
    ASSERT_EQ(scribe_.ask("text 300 400 Printed picture"), "ok");
    window_ = wait_for_window(scribe_.pid(), kPatience, "^Morrow$");
    ASSERT_TRUE(window_);
    picture_ = saved_page(scribe_, dir_, 0, "window.bmp");
    ASSERT_EQ(picture_.width(), 640);
  }

  // Menu entry n (counted from Minimize, 0) from the keyboard.
  void choose_menu_entry(int downs) {
    ASSERT_TRUE(activate(*window_));
    ASSERT_TRUE(xdotool({"key", "F10"}));
    ASSERT_TRUE(eventually([&] { return scribe_.ask("menu", true) != "menu none"; }, kPatience));
    std::vector<std::string> keys{"key"};
    for (int i = 0; i < downs; ++i) keys.push_back("Down");
    keys.push_back("Return");
    ASSERT_TRUE(xdotool(keys));
  }
  static constexpr int kPrint2 = 3, kPrint45 = 4, kPrint7 = 5;

  // The print dialog, once it has the focus and its printer list shows a printer selected
  // (the list fills in while the print server answers).
  std::optional<WindowId> wait_for_dialog() {
    const auto dialog = wait_for_window(scribe_.pid(), kPatience, "^Print$", {*window_});
    if (!dialog || !activate(*dialog)) return std::nullopt;
    const bool selected = eventually(
        [&] {
          const auto shot = capture(*dialog);
          return shot && count_color(*shot, kSelectedRow) > 1000;
        },
        kPatience);
    if (!selected) return std::nullopt;
    return dialog;
  }
  static constexpr raster::Pixel kSelectedRow = 0x3584E4;  // the theme's selection colour
  static int count_color(const raster::Bitmap& b, raster::Pixel color) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x) n += b.at(x, y) == color;
    return n;
  }
  bool dialog_gone() {
    return eventually([&] { return visible_windows(scribe_.pid(), "^Print$").empty(); }, kPatience);
  }

  // The PDF printer's files of this window's jobs (other tests print on it too), once complete.
  std::set<std::string> printed_files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(printer_dir_)) {
      const std::string name = entry.path().string();
      if (test::pdf_text(name).find("Morrow") != std::string::npos) names.insert(name);
    }
    return names;
  }
  // The next file the PDF printer writes for this window after `before`.
  std::optional<std::string> next_printed(const std::set<std::string>& before) {
    std::optional<std::string> found;
    eventually(
        [&] {
          for (const auto& name : printed_files()) {
            if (!before.contains(name)) found = name;
          }
          return found.has_value();
        },
        kJobPatience, 200ms);
    return found;
  }

  // The picture `inches` wide, its top-left corner expected at (left, top) inches from the
  // page's corner: found there within `slack` device pixels, 4:3, and showing the window's pixels.
  void expect_picture(const std::string& pdf, double inches, double left, double top, int slack) {
    const double dpi = kRenderDpi * 2 / inches;  // 4 device pixels a window pixel
    const int x = static_cast<int>(left * dpi);
    const int y = static_cast<int>(top * dpi);
    const int width = 640 * 4;
    const int height = 480 * 4;
    const int border = 12;
    const auto printed = test::render_pdf(
        pdf, dpi, {x - border, y - border, x + width + border, y + height + border});
    ASSERT_TRUE(printed);
    const raster::Rect ink = test::ink_bounds(*printed, printed->bounds());
    EXPECT_NEAR(ink.left, border, slack);
    EXPECT_NEAR(ink.top, border, slack);
    EXPECT_NEAR(ink.width(), width, 1) << "printed " << ink.width() << " device pixels wide";
    EXPECT_NEAR(ink.height(), height, 1) << "printed " << ink.height() << " device pixels high";
    // The middle of each 4 x 4 block is the window pixel, scaled nearest-neighbour.
    int wrong = 0;
    for (int py = 0; py < 480; ++py) {
      for (int px = 0; px < 640; ++px) {
        wrong += printed->at(ink.left + px * 4 + 2, ink.top + py * 4 + 2) != picture_.at(px, py);
      }
    }
    EXPECT_EQ(wrong, 0) << "of " << 640 * 480 << " pixels";
    std::cout << "printed " << inches << " inches wide: " << ink.width() << " x " << ink.height()
              << " device pixels at " << dpi << " dpi" << std::endl;
  }

  TempDir dir_;
  // "Print to File" writes into the program's working folder.
  Helper scribe_{{built("tests/e2e_scribe")}, dir_.path()};
  std::optional<WindowId> window_;
  raster::Bitmap picture_;
  std::string printer_dir_;
};

TEST_F(PrintFromMenu, TwoInchesWideReachesTheDefaultPdfPrinter) {
  const auto before = printed_files();
  choose_menu_entry(kPrint2);
  ASSERT_TRUE(wait_for_dialog()) << "no print dialog";
  // The dialog starts on the default printer: Print.
  ASSERT_TRUE(xdotool({"key", "Return"}));
  EXPECT_TRUE(dialog_gone());
  const auto pdf = next_printed(before);
  ASSERT_TRUE(pdf) << "no job arrived in " << printer_dir_;
  EXPECT_NE(pdf->find("Windows_Vesk"), std::string::npos) << *pdf;
  // Through the stock print chain the title stays text and the picture one image of the
  // window's own size, not a bitmap of the whole page.
  EXPECT_NE(test::pdf_text(*pdf).find("Morrow"), std::string::npos);
  const auto images = test::pdf_images(*pdf);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].width, 640);
  EXPECT_EQ(images[0].height, 480);
  // The PDF printer's printable area is the whole page: the picture is 0.75 inch from its left
  // edge and 0.25 inch below the title line, which is 0.75 inch down; the page is sent unscaled,
  // so it is there to the device pixel.
  expect_picture(*pdf, 2.0, 0.75, 1.0, 1);
}

// Cancel prints nothing, and the program draws while the dialog is open; then a second dialog
// starts from the printer chosen in the first one ("Print to File" here).
TEST_F(PrintFromMenu, CancelThenPrintToFileTwice) {
  choose_menu_entry(kPrint2);
  ASSERT_TRUE(wait_for_dialog());
  ASSERT_EQ(scribe_.ask("color 14"), "ok");
  ASSERT_EQ(scribe_.ask("line 0 479 639 0"), "ok");
  ASSERT_EQ(scribe_.ask("painted 0"), "painted");
  const auto before = printed_files();
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  ASSERT_TRUE(dialog_gone());

  // 7 inches, to a file: the printer list gets the focus, its first entry is "Print to File",
  // and activating it prints.
  choose_menu_entry(kPrint7);
  ASSERT_TRUE(wait_for_dialog());
  ASSERT_TRUE(xdotool({"key", "Tab", "Home", "Return"}));
  const std::string file = dir_.file("output.pdf");
  ASSERT_TRUE(eventually([&] { return !test::pdf_text(file).empty(); }, kJobPatience))
      << "nothing printed to " << file;
  EXPECT_NE(test::pdf_text(file).find("Morrow"), std::string::npos);
  picture_ = saved_page(scribe_, dir_, 0, "drawn-meanwhile.bmp");
  // GTK's default page setup has margins of a quarter inch.
  expect_picture(file, 7.0, 0.25 + 0.75, 0.25 + 1.0, 1);

  // The second dialog starts on "Print to File": Print writes the file again.
  std::filesystem::remove(file);
  choose_menu_entry(kPrint45);
  ASSERT_TRUE(wait_for_dialog());
  ASSERT_TRUE(xdotool({"key", "Return"}));
  ASSERT_TRUE(eventually([&] { return !test::pdf_text(file).empty(); }, kJobPatience))
      << "the second dialog did not start from Print to File";
  expect_picture(file, 4.5, 0.25 + 0.75, 0.25 + 1.0, 1);
  // Neither the cancelled dialog nor the prints to a file sent a job to the printer.
  EXPECT_EQ(printed_files(), before);
}

// Closing the window while its print dialog is open does not wait for the user; the dialog
// goes with the window and the program goes on.
TEST_F(PrintFromMenu, CloseWhileTheDialogIsOpen) {
  choose_menu_entry(kPrint2);
  ASSERT_TRUE(wait_for_dialog());
  EXPECT_EQ(scribe_.ask("close 0"), "closed");
  EXPECT_TRUE(dialog_gone());
  EXPECT_EQ(scribe_.ask("open 200 100 60 60 0 Again"), "opened 1");
  EXPECT_EQ(scribe_.ask("painted 1"), "painted");
}

}  // namespace
}  // namespace vesk::e2e
