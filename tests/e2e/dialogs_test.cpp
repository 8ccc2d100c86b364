// The error box and the save dialog: each blocks only its caller, while the toolkit goes on
// serving every window.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/support/helpers.h"

namespace vesk::e2e {
namespace {

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    VESK_REQUIRE_DISPLAY();
    window_ = ready_window(probe_, "^Dialogs$", false);
    ASSERT_TRUE(window_);
  }

  std::optional<std::string> answer(const std::string& prefix) {
    return probe_.next_line_where([&](const std::string& l) { return l.starts_with(prefix); });
  }

  // Asks for a file name: the save dialog, active, once it is shown.
  std::optional<WindowId> open_save_dialog(std::size_t max_length) {
    EXPECT_TRUE(probe_.process().send("ask " + std::to_string(max_length)));
    return next_save_dialog(probe_, dialogs_);
  }

  // Types into the active window at a person's pace: the dialog drops an Enter that comes on
  // the heels of typing. (xdotool's type takes all its arguments as text, so the keys are a
  // run of their own.)
  static void type_then_press(const std::string& typed, const std::vector<std::string>& keys) {
    if (!typed.empty()) EXPECT_TRUE(xdotool({"type", "--delay", "20", typed}));
    std::vector<std::string> args = {"sleep", "0.3", "key", "--delay", "300"};
    args.insert(args.end(), keys.begin(), keys.end());
    EXPECT_TRUE(xdotool(args));
  }

  // The dialog's answer, after the name typed and the keys pressed.
  std::string choose_file(std::size_t max_length, const std::string& typed,
                          const std::vector<std::string>& keys) {
    if (!open_save_dialog(max_length)) return "no dialog";
    type_then_press(typed, keys);
    return answer("file ").value_or("no answer");
  }

  // The save dialog starts in the program's folder: there only a name is typed, which the
  // dialog's completion of folder names cannot change as it is typed.
  TempDir dir_;
  Helper probe_ = start_probe("Dialogs", 40, 40, dir_.path());
  std::optional<WindowId> window_;
  std::vector<WindowId> dialogs_;  // shown so far
};

TEST_F(Dialogs, ErrorBoxWaitsForTheUserWhileTheWindowsGoOn) {
  ASSERT_TRUE(probe_.process().send("box The file cannot be written."));
  const auto box = wait_for_window(probe_.pid(), kPatience, "^Error$");
  ASSERT_TRUE(box) << "no box captioned Error";

  // The window still gets its keys while the box is open.
  ASSERT_TRUE(activate(*window_));
  ASSERT_TRUE(xdotool({"key", "F9"}));
  std::vector<std::string> before;
  EXPECT_TRUE(probe_.next_line_where(
      [](const std::string& l) { return l.starts_with("keydown 120 "); }, &before));
  for (const auto& line : before) EXPECT_NE(line, "box closed") << "the box did not wait";

  ASSERT_TRUE(activate(*box));
  ASSERT_TRUE(xdotool({"key", "Return"}));
  EXPECT_EQ(answer("box "), "box closed");
  EXPECT_TRUE(
      eventually([&] { return visible_windows(probe_.pid(), "^Error$").empty(); }, kPatience));
}

TEST_F(Dialogs, SaveDialogGivesTheChosenPathOrNothing) {
  const std::string path = dir_.file("picture.bmp");
  EXPECT_EQ(choose_file(260, "picture.bmp", {"Return"}), "file " + path);
  EXPECT_EQ(choose_file(260, "", {"Escape"}), "file none") << "cancelling gives nothing";
}

// A name longer than allowed is refused with a notice, and the dialog stays open for another.
TEST_F(Dialogs, SaveDialogRefusesANameTooLongAndStaysOpen) {
  const std::string path = dir_.file("picture.bmp");
  ASSERT_TRUE(open_save_dialog(path.size() - 1));
  type_then_press("picture.bmp", {"Return"});
  std::vector<WindowId> known = dialogs_;
  known.push_back(*window_);
  const auto notice = replace_question(probe_, known);
  ASSERT_TRUE(notice) << "no notice said why";
  type_then_press("", {"Return"});
  EXPECT_TRUE(eventually([&] { return visible_windows(probe_.pid()).size() == 2; }, kPatience))
      << "the dialog did not stay open";
  ASSERT_TRUE(activate(dialogs_.back()));
  type_then_press("", {"Escape"});
  EXPECT_EQ(answer("file "), "file none");
}

TEST_F(Dialogs, SaveDialogAsksBeforeReplacingAFile) {
  const std::string path = dir_.file("existing.bmp");
  std::ofstream(path) << "old";
  ASSERT_TRUE(open_save_dialog(260));
  type_then_press("existing.bmp", {"Return"});
  // A question comes up (a third window beside the probe's and the dialog) instead of an
  // answer; its Replace button (Alt+R) confirms.
  std::vector<WindowId> known = dialogs_;
  known.push_back(*window_);
  ASSERT_TRUE(replace_question(probe_, known));
  type_then_press("", {"alt+r"});
  EXPECT_EQ(answer("file "), "file " + path);
}

}  // namespace
}  // namespace vesk::e2e
