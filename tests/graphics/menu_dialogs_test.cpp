// The dialogs a window's menu opens (the save dialog, the print dialog, the error box after a
// failed save), held open through the headless backend: the window goes on painting what the
// program draws, and the program can close the window, which closes the dialog with it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "graphics/control/window_open.h"
#include "platform/desktop/headless/headless_backend.h"
#include "platform/desktop/messages.h"
#include "support/files.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

enum class Dialog { save, print, error_box };

const char* name_of(Dialog dialog) {
  switch (dialog) {
    case Dialog::save:
      return "save dialog";
    case Dialog::print:
      return "print dialog";
    case Dialog::error_box:
      return "error box";
  }
  return "?";
}

constexpr Dialog kDialogs[] = {Dialog::save, Dialog::print, Dialog::error_box};

class MenuDialogsTest : public LibraryTest {
 protected:
  void SetUp() override {
    id_ = open_graph_window(40, 30, "menu dialogs", 0, 0, false, false);
    ASSERT_GE(id_, 0);
    window_ = current().window_handle;
    // A file the save cannot replace, for the error box.
    locked_ = temp_path("locked.BMP");
    { std::ofstream(locked_) << "locked"; }
    ::chmod(locked_.c_str(), 0444);
  }

  // Opens `dialog` from the window's menu, held open; true once it is open.
  bool open_held(Dialog dialog) {
    switch (dialog) {
      case Dialog::save:
        headless().hold_save_dialog();
        menu(kSaveCommand);
        return headless().wait_for_open_save_dialog(kPatience);
      case Dialog::print:
        headless().hold_print_dialog();
        menu(kPrint2Command);
        return headless().wait_for_open_print_dialog(kPatience);
      case Dialog::error_box:
        headless().hold_message_box();
        headless().queue_save_answer(locked_);
        menu(kSaveCommand);
        return headless().wait_for_open_message_box(kPatience);
    }
    return false;
  }
  static bool is_open(Dialog dialog) {
    switch (dialog) {
      case Dialog::save:
        return headless().save_dialog_open();
      case Dialog::print:
        return headless().print_dialog_open();
      case Dialog::error_box:
        return headless().message_box_open();
    }
    return false;
  }
  // The user's answer: cancel, or the box's OK. False when no dialog was open to answer.
  static bool answer(Dialog dialog) {
    switch (dialog) {
      case Dialog::save:
        return headless().release_save_dialog(std::nullopt);
      case Dialog::print:
        return headless().answer_print_dialog(printing::PrintAnswer{});
      case Dialog::error_box:
        return headless().close_message_box();
    }
    return false;
  }
  void menu(unsigned command) { headless().inject(window_, desktop::WM_SYSCOMMAND, command, 0); }

  int id_ = -1;
  desktop::Window* window_ = nullptr;
  std::string locked_;
};

TEST_F(MenuDialogsTest, DrawingReachesTheScreenWhileEachDialogIsOpen) {
  Color color = 9;
  for (const Dialog dialog : kDialogs) {
    SCOPED_TRACE(name_of(dialog));
    ASSERT_TRUE(open_held(dialog));
    // Drawn by the program while the window's thread waits for the dialog: the window's thread
    // paints it, as it would between dialogs.
    for (int step = 0; step < 3; ++step) {
      select_fill(1, color++);
      fill_bar(0, 0, 39, 29);
      ASSERT_TRUE(window_->wait_until_painted(kPatience)) << "the window froze under the dialog";
      EXPECT_TRUE(screen_shows_page());
    }
    EXPECT_TRUE(is_open(dialog));
    EXPECT_TRUE(answer(dialog));
    // The menu command has ended: the thread takes the next one.
    ASSERT_TRUE(eventually([&] { return !is_open(dialog); }));
  }
}

TEST_F(MenuDialogsTest, ClosingTheWindowWhileEachDialogIsOpen) {
  const std::size_t boxes_before = headless().message_box_texts().size();
  for (const Dialog dialog : kDialogs) {
    SCOPED_TRACE(name_of(dialog));
    if (dialog != kDialogs[0]) {
      id_ = open_graph_window(40, 30, "menu dialogs", 0, 0, false, false);
      window_ = current().window_handle;
    }
    ASSERT_TRUE(open_held(dialog));
    auto closed = std::async(std::launch::async, [this] { close_graph_window(id_); });
    ASSERT_EQ(closed.wait_for(kPatience), std::future_status::ready)
        << "closing the window waited for the dialog";
    closed.get();
    // The window's thread dismisses the dialog as it leaves; nothing answers it afterwards.
    EXPECT_TRUE(eventually([&] { return !is_open(dialog); }));
    EXPECT_FALSE(answer(dialog));
  }
  // One box, the one closed with its window; the cancelled save and print said nothing.
  EXPECT_EQ(headless().message_box_texts().size(), boxes_before + 1);
  EXPECT_EQ(file_bytes(locked_), "locked");
  // The library goes on: a new window opens, draws and saves.
  ASSERT_GE(open_graph_window(20, 20, "next", 0, 0, false, false), 0);
  fill_bar(0, 0, 5, 5);
  headless().queue_save_answer(temp_path("next"));
  headless().inject(current().window_handle, desktop::WM_SYSCOMMAND, kSaveCommand, 0);
  EXPECT_TRUE(eventually([&] { return std::filesystem::exists(temp_path("next.BMP")); }));
}

}  // namespace
}  // namespace vesk::test
