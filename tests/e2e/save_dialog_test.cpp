// "Save image as..." from a library window's system menu, through the real save dialog: the
// file has what the window shows, the dialog asks before replacing a file (about the name that
// will be written), refuses names the save cannot use, the window goes on showing what the
// program draws while the dialog is open, and closing the window closes its dialog.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/support/helpers.h"
#include "support/files.h"

namespace vesk::e2e {
namespace {

using test::file_bytes;

class SaveDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    VESK_REQUIRE_DISPLAY();
    ASSERT_EQ(scribe_.ask("open 240 160 60 60 0 Saving"), "opened 0");
    for (const char* command : {"fill 1 9", "bar 20 20 120 90", "color 14", "line 0 0 239 159",
                                "color 12", "line 0 159 239 0", "color 15", "text 130 20 Saved"})
      ASSERT_EQ(scribe_.ask(command), "ok") << command;
    ASSERT_EQ(scribe_.ask("painted 0"), "painted");
    window_ = wait_for_window(scribe_.pid(), kPatience, "^Saving$");
    ASSERT_TRUE(window_);
  }

  // Opens the system menu with F10 and picks "Save image as...": the dialog, active.
  std::optional<WindowId> open_save_dialog() {
    EXPECT_TRUE(activate(*window_));
    EXPECT_TRUE(xdotool({"key", "F10"}));
    EXPECT_TRUE(eventually([&] { return scribe_.ask("menu", true) != "menu none"; }, kPatience));
    EXPECT_TRUE(xdotool({"key", "--delay", "100", "Down", "Down", "Return"}));
    return next_save_dialog(scribe_, dialogs_);
  }

  // Types a name into the dialog until the dialog has it (keys typed while the focus is still
  // on its way to the dialog go elsewhere), then presses Return at a person's pace: the dialog
  // drops an Enter that comes on the heels of typing.
  void enter_name(const std::string& name, bool press_return = true) {
    bool typed = false;
    for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
      EXPECT_TRUE(activate(dialogs_.back()));
      EXPECT_TRUE(xdotool({"key", "ctrl+a", "BackSpace"}));
      EXPECT_TRUE(xdotool({"type", "--delay", "20", name}));
      typed = eventually([&] { return scribe_.ask("filename", true) == "filename " + name; },
                         milliseconds(3000));
    }
    ASSERT_TRUE(typed) << "the dialog did not get the name " << name;
    if (press_return) press({"Return"});
  }
  static void press(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"sleep", "0.3", "key", "--delay", "300"};
    args.insert(args.end(), keys.begin(), keys.end());
    EXPECT_TRUE(xdotool(args));
  }

  // Saves over a file "existing.bmp" holding "old bytes": true once the question before
  // replacing it is up (a window beside the library window and the dialog). Gives the path.
  bool ask_to_replace(std::string& path) {
    path = dir_.file("existing.bmp");
    { std::ofstream(path, std::ios::binary) << "old bytes"; }
    if (!open_save_dialog()) return false;
    enter_name("existing.bmp");
    std::vector<WindowId> known = dialogs_;
    known.push_back(*window_);
    return replace_question(scribe_, known).has_value();
  }

  // The dialog's windows and the library window: what a question or notice is none of.
  std::vector<WindowId> known_windows() const {
    std::vector<WindowId> known = dialogs_;
    known.push_back(*window_);
    return known;
  }

  // Waits until only the library window and the dialog are left (a question or notice closed).
  bool back_to_the_dialog() {
    return eventually([&] { return visible_windows(scribe_.pid()).size() == 2; }, kPatience);
  }

  bool dialogs_gone() {
    return eventually([&] { return visible_windows(scribe_.pid()).size() == 1; }, kPatience);
  }

  // The dialog starts in the program's folder, where only a name is typed.
  TempDir dir_;
  Helper scribe_{{built("tests/e2e_scribe")}, dir_.path()};
  std::optional<WindowId> window_;
  std::vector<WindowId> dialogs_;
};

TEST_F(SaveDialog, ChosenNameGetsItsSuffixAndTheFileIsWhatTheWindowShows) {
  ASSERT_TRUE(open_save_dialog());
  EXPECT_EQ(scribe_.ask("filters", true),
            "filters Bitmap files (*.bmp) shown Bitmap files (*.bmp)");
  enter_name("shot");
  const std::string path = dir_.file("shot.BMP");
  std::optional<test::BmpFile> file;
  ASSERT_TRUE(eventually(
      [&] {
        file = test::read_bmp(path);
        return file.has_value();
      },
      kPatience))
      << "no file " << path;
  ASSERT_EQ(file->pixels.width(), 240);
  ASSERT_EQ(file->pixels.height(), 160);
  EXPECT_TRUE(dialogs_gone());
  // The window's client area, as the screen shows it, is the file's picture.
  EXPECT_TRUE(wait_until_shown(*window_, file->pixels)) << "the file differs from the screen";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

TEST_F(SaveDialog, ReplacingAFileAsksFirstAndCancelLeavesIt) {
  std::string path;
  ASSERT_TRUE(ask_to_replace(path)) << "no question before replacing the file";
  // Its Cancel button (Alt+C), then the dialog's own Escape.
  press({"alt+c"});
  EXPECT_TRUE(eventually([&] { return visible_windows(scribe_.pid()).size() == 2; }, kPatience));
  press({"Escape"});
  EXPECT_TRUE(dialogs_gone());
  EXPECT_EQ(file_bytes(path), "old bytes");
  // The program is still answering, and no box came up.
  EXPECT_EQ(scribe_.ask("painted 0"), "painted");
  EXPECT_EQ(visible_windows(scribe_.pid()).size(), 1u);
}

TEST_F(SaveDialog, ProgramDrawsOnWhileTheDialogIsOpen) {
  ASSERT_TRUE(open_save_dialog());
  // The program's drawing calls return while the window's thread waits in the dialog.
  ASSERT_EQ(scribe_.ask("color 10"), "ok");
  ASSERT_EQ(scribe_.ask("line 0 150 239 150"), "ok");
  enter_name("later");
  const std::string path = dir_.file("later.BMP");
  std::optional<test::BmpFile> file;
  ASSERT_TRUE(eventually(
      [&] {
        file = test::read_bmp(path);
        return file.has_value();
      },
      kPatience));
  for (int x = 0; x < 240; ++x) ASSERT_EQ(file->pixels.at(x, 150), 0x80FF80u) << x;
  // And the page has it too: a save by name afterwards is the same picture.
  const raster::Bitmap page = saved_page(scribe_, dir_, 0, "page.bmp");
  EXPECT_EQ(file_bytes(dir_.file("page.bmp")), file_bytes(path));
  EXPECT_EQ(page.at(5, 150), 0x80FF80u);
}

TEST_F(SaveDialog, WindowShowsWhatIsDrawnWhileTheDialogIsOpen) {
  const auto dialog = open_save_dialog();
  ASSERT_TRUE(dialog);
  // Out of the window's way, so that the screen shows the whole window.
  ASSERT_TRUE(xdotool({"windowmove", std::to_string(*dialog), "420", "300"}));
  for (const char* command : {"fill 1 10", "bar 0 0 239 159", "color 13", "line 0 0 239 80",
                              "color 15", "text 10 120 Drawn meanwhile"})
    ASSERT_EQ(scribe_.ask(command), "ok") << command;
  // The window's thread paints it while it waits for the dialog.
  ASSERT_EQ(scribe_.ask("painted 0"), "painted") << "the window froze under the dialog";
  const raster::Bitmap page = saved_page(scribe_, dir_, 0, "page.bmp");
  ASSERT_EQ(page.width(), 240);
  EXPECT_TRUE(wait_until_shown(*window_, page)) << "the screen does not show the drawing";
  ASSERT_TRUE(activate(*dialog));
  press({"Escape"});
  EXPECT_TRUE(dialogs_gone());
}

// The name typed gets its suffix before the dialog looks for a file to replace: typing "ow" asks
// about "ow.BMP". Cancel leaves that file as it was; Replace writes the picture over it.
TEST_F(SaveDialog, QuestionIsAboutTheNameThatWillBeWritten) {
  const std::string path = dir_.file("ow.BMP");
  { std::ofstream(path, std::ios::binary) << "old bytes"; }
  ASSERT_TRUE(open_save_dialog());
  enter_name("ow");
  ASSERT_TRUE(replace_question(scribe_, known_windows())) << "no question before replacing";
  EXPECT_THAT(scribe_.ask("message", true),
              ::testing::StartsWith("message A file named \xE2\x80\x9Cow.BMP\xE2\x80\x9D already "
                                    "exists.  Do you want to replace it?"));
  press({"alt+c"});
  ASSERT_TRUE(back_to_the_dialog());
  EXPECT_EQ(file_bytes(path), "old bytes");
  // Still the dialog: asked again, Replace.
  enter_name("ow");
  ASSERT_TRUE(replace_question(scribe_, known_windows()));
  press({"alt+r"});
  std::optional<test::BmpFile> file;
  ASSERT_TRUE(eventually(
      [&] {
        file = test::read_bmp(path);
        return file.has_value();
      },
      kPatience))
      << "the file was not replaced";
  EXPECT_EQ(file->pixels.width(), 240);
  EXPECT_TRUE(dialogs_gone());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

// A name in no existing folder, or longer than 260 bytes with its folder: the dialog says why and
// stays open; a usable name afterwards is saved.
TEST_F(SaveDialog, NameTheSaveCannotUseKeepsTheDialogOpenAndSaysWhy) {
  const std::size_t folder_bytes = dir_.path().size() + 1;
  const std::string too_long(261 - folder_bytes, 'n');
  // The missing folder is the toolkit's own to find: it says so in its words, naming the folder.
  const struct {
    std::string typed;
    std::string said;
  } cases[] = {
      {"missing/picture", "missing"},
      {too_long, "The name is 261 bytes long with its folder; at most 260 bytes can be used."},
  };
  ASSERT_TRUE(open_save_dialog());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    enter_name(c.typed);
    ASSERT_TRUE(replace_question(scribe_, known_windows())) << "nothing was said";
    EXPECT_THAT(scribe_.ask("message", true), ::testing::HasSubstr(c.said));
    press({"Return"});
    ASSERT_TRUE(back_to_the_dialog()) << "the dialog closed";
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
  }
  enter_name("usable");
  EXPECT_TRUE(
      eventually([&] { return test::read_bmp(dir_.file("usable.BMP")).has_value(); }, kPatience));
  EXPECT_TRUE(dialogs_gone());
  // No error box came: the save never failed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

TEST_F(SaveDialog, ClosingTheWindowClosesItsDialog) {
  ASSERT_TRUE(open_save_dialog());
  enter_name("closed", false);
  EXPECT_EQ(scribe_.ask("close 0"), "closed");
  EXPECT_TRUE(eventually([&] { return visible_windows(scribe_.pid()).empty(); }, kPatience))
      << "the dialog stayed";
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
  // The program goes on: a new window opens and draws.
  EXPECT_EQ(scribe_.ask("open 50 50 60 60 0 Next"), "opened 1");
  EXPECT_EQ(scribe_.ask("painted 1"), "painted");
}

TEST_F(SaveDialog, ClosingTheWindowWhileTheDialogAsksAboutReplacing) {
  std::string path;
  ASSERT_TRUE(ask_to_replace(path)) << "no question before replacing the file";
  EXPECT_EQ(scribe_.ask("close 0"), "closed");
  EXPECT_TRUE(eventually([&] { return visible_windows(scribe_.pid()).empty(); }, kPatience))
      << "the dialog or its question stayed";
  EXPECT_EQ(file_bytes(path), "old bytes");
  EXPECT_EQ(scribe_.ask("open 50 50 60 60 0 Next"), "opened 1");
}

}  // namespace
}  // namespace vesk::e2e
