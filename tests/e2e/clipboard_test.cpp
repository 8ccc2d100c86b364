// The desktop's clipboard on a real X server, read and written by xclip as another program
// would: text both ways in each encoding, pictures as PNG and BMP, the system menu's
// "Copy image", and an owner that never answers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/support/helpers.h"
#include "support/programs/run_program.h"

namespace vesk::e2e {
namespace {

// Another program's view of the clipboard.
std::string xclip_out(const std::string& target = {}) {
  std::vector<std::string> argv = {"xclip", "-selection", "clipboard", "-o"};
  if (!target.empty()) argv.insert(argv.end(), {"-t", target});
  return test::run_program(argv, {}, kPatience).output;
}

// Has xclip own the clipboard with the file's bytes (it serves them in the background until
// another program takes the clipboard).
bool xclip_in(const std::string& file) {
  return test::run_program(
             {"/bin/sh", "-c", "exec xclip -selection clipboard -i \"$0\" >/dev/null 2>&1", file},
             {}, kPatience)
             .status == 0;
}

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    VESK_REQUIRE_DISPLAY();
    ASSERT_EQ(scribe_.ask("open 64 48 80 80 0 Clipboard"), "opened 0");
    for (const char* command :
         {"fill 1 9", "bar 4 4 40 30", "color 14", "line 0 0 63 47", "color 12", "line 0 47 63 0"})
      ASSERT_EQ(scribe_.ask(command), "ok") << command;
    window_ = wait_for_window(scribe_.pid(), kPatience, "^Clipboard$");
    ASSERT_TRUE(window_);
    page_ = saved_page(scribe_, dir_, 0, "page.bmp");
    ASSERT_EQ(page_.width(), 64);
  }

  // The clipboard's picture in `target`'s form, decoded.
  std::optional<raster::Bitmap> clipboard_picture(const std::string& target,
                                                  const std::string& suffix) {
    const std::string path = dir_.file("clipboard" + suffix);
    const auto run = test::run_program(
        {"/bin/sh", "-c", "xclip -selection clipboard -o -t \"$0\" >\"$1\"", target, path}, {},
        kPatience);
    if (run.status != 0) return std::nullopt;
    return read_image(path);
  }

  // The area (left..right, top..bottom) of the window's page.
  raster::Bitmap area(int left, int top, int right, int bottom) const {
    raster::Bitmap out(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) out.set(x - left, y - top, page_.at(x, y));
    return out;
  }

  static bool same(const std::optional<raster::Bitmap>& got, const raster::Bitmap& expected) {
    if (!got || got->width() != expected.width() || got->height() != expected.height())
      return false;
    for (int y = 0; y < expected.height(); ++y)
      for (int x = 0; x < expected.width(); ++x)
        if (got->at(x, y) != expected.at(x, y)) return false;
    return true;
  }

  TempDir dir_;
  Helper scribe_ = start_scribe();
  std::optional<WindowId> window_;
  raster::Bitmap page_;
};

TEST_F(Clipboard, TextCopiedIsPastedByOtherProgramsAndTheirsIsRead) {
  struct Case {
    int encoding;
    std::string copied;  // as the program passes it
    std::string utf8;    // what other programs paste
  };
  const Case cases[] = {
      {0, "Caf\xe9 \x80 5", "Caf\xc3\xa9 \xe2\x82\xac 5"},
      {1, "\xe6\x97\xa5\xe6\x9c\xac \xc3\xa9 \xf0\x9f\x98\x80",
       "\xe6\x97\xa5\xe6\x9c\xac \xc3\xa9 \xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    ASSERT_EQ(scribe_.ask("encoding " + std::to_string(c.encoding)), "ok");
    ASSERT_EQ(scribe_.ask("copytext " + c.copied), "copytext ok");
    EXPECT_EQ(xclip_out(), c.utf8);
    EXPECT_EQ(xclip_out("UTF8_STRING"), c.utf8);
    // Another program's text, read in the encoding.
    const std::string file = dir_.file("theirs.txt");
    { std::ofstream(file, std::ios::binary) << "theirs: " << c.utf8; }
    ASSERT_TRUE(xclip_in(file));
    // The X server hands the clipboard over asynchronously: the program's toolkit learns that it
    // lost it only when it handles the server's notice, and serves its own text until then.
    ASSERT_TRUE(eventually([&] { return xclip_out() == "theirs: " + c.utf8; }, kPatience));
    std::string pasted;
    EXPECT_TRUE(eventually(
        [&] { return (pasted = scribe_.ask("paste", true)) == "paste text theirs: " + c.copied; },
        kPatience, 100ms))
        << pasted;
  }
}

TEST_F(Clipboard, APictureIsOfferedAsPngAndBmpExactlyAsThePageShowsIt) {
  ASSERT_EQ(scribe_.ask("copyimage 50 40 2 3"), "copyimage ok");
  const std::string targets = xclip_out("TARGETS");
  for (const char* target : {"image/png", "image/bmp"})
    EXPECT_NE(targets.find(target), std::string::npos) << target << " not in " << targets;
  EXPECT_TRUE(same(clipboard_picture("image/png", ".png"), area(2, 3, 50, 40)));
  EXPECT_TRUE(same(clipboard_picture("image/bmp", ".bmp"), area(2, 3, 50, 40)));
  // The clipboard holds a picture and no text: the program reads it as empty.
  EXPECT_EQ(scribe_.ask("paste", true), "paste text ");
}

TEST_F(Clipboard, TheMenusCopyImageEntryCopiesTheWholeWindow) {
  ASSERT_TRUE(activate(*window_));
  ASSERT_TRUE(xdotool({"key", "F10"}));
  std::string menu = "menu none";
  ASSERT_TRUE(
      eventually([&] { return (menu = scribe_.ask("menu", true)) != "menu none"; }, kPatience));
  EXPECT_EQ(
      menu,
      "menu Minimize|Close|-|Save image as...|Print 2\" wide...|Print 4.5\" wide...|Print 7\" "
      "wide...|-|Copy image");
  // The first entry is selected: one up wraps round to the last, "Copy image".
  ASSERT_TRUE(xdotool({"key", "--delay", "100", "Up", "Return"}));
  std::optional<raster::Bitmap> copied;
  EXPECT_TRUE(
      eventually([&] { return same(copied = clipboard_picture("image/png", ".png"), page_); },
                 kPatience, 200ms))
      << (copied ? "a picture that is not the window's" : "no picture on the clipboard");
}

TEST_F(Clipboard, AnOwnerThatNeverAnswersCostsAboutFiveSecondsAndSaysSo) {
  Helper owner({built("tests/e2e_x11_peek"), "silent-owner"});
  ASSERT_EQ(owner.next_line(), "owning");
  EXPECT_EQ(scribe_.ask("paste", true),
            "paste null get_clipboard_text: the clipboard's owner did not answer within 5000 ms");
  owner.process().close_input();
  // Once another program owns it, the clipboard is read again.
  ASSERT_EQ(scribe_.ask("copytext again"), "copytext ok");
  EXPECT_EQ(scribe_.ask("paste", true), "paste text again");
}

}  // namespace
}  // namespace vesk::e2e
