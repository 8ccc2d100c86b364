/*
 * Drives the backend that stands in for a screen and checks what its dialogs answer, record and
 * print. Answers reach a dialog in two ways: queued beforehand for a blocking ask_save_file_name,
 * or given later to a dialog that was put on hold and then opened with a callback. The tests share
 * one backend, installed before they run, so what one leaves behind is visible to the next. For
 * that reason the tests on notices and message texts count the entries first and look only at
 * those added, and the queued save answers are used up within their test.
 */
#include "platform/desktop/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "desktop/headless_environment.h"
#include "desktop/window_thread.h"
#include "platform/desktop/modal_loop.h"

namespace vesk::desktop {
namespace {

using testing::headless;
using testing::test_params;

// Only one backend can be installed per process: the attempt with a second object is refused, and
// the address compared afterwards shows that the first is still in place.
TEST(HeadlessBackend, IsTheInstalledBackend) {
  EXPECT_EQ(&backend(), headless_backend());
  EXPECT_STREQ(backend().name(), "headless");
  EXPECT_EQ(use_headless_backend(), headless_backend());  // a second call changes nothing
  EXPECT_FALSE(install_backend(std::make_unique<HeadlessBackend>()));
  EXPECT_EQ(&backend(), headless_backend());
}

TEST(HeadlessBackend, SaveAnswersComeInOrderThenCancel) {
  headless().queue_save_answer("/tmp/a.bmp");
  // A queued nullopt is a cancel that takes its turn like a name; the answer behind it still
  // reaches the next request.
  headless().queue_save_answer(std::nullopt);
  headless().queue_save_answer("b.BMP");
  const SaveFileRequest request;
  EXPECT_EQ(ask_save_file_name(request), "/tmp/a.bmp");
  EXPECT_EQ(ask_save_file_name(request), std::nullopt);
  EXPECT_EQ(ask_save_file_name(request), "b.BMP");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ask_save_file_name(request), std::nullopt);  // nothing queued: cancelled
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vesk: no save dialog can be shown without a display; the save is cancelled\n");
}

// The dialog gives the completed name, and keeps itself open, saying why, for a name it cannot
// use: the next answer is the user's next try.
TEST(HeadlessBackend, SaveDialogCompletesNamesAndRefusesUnusableOnes) {
  SaveFileRequest request;
  request.max_length = 20;
  request.complete_name = [](std::string name) { return name + ".done"; };
  // Earlier tests may have left notices, so the new ones are found by their offset from this
  // count.
  const std::size_t notices = headless().save_dialog_notices().size();
  headless().queue_save_answer("/no/such/folder/a");
  // Five bytes of "/tmp/" and 16 letters make 21, one over the limit; the last answer, with 15
  // letters, meets it exactly.
  headless().queue_save_answer("/tmp/" + std::string(16, 'n'));  // 21 bytes
  headless().queue_save_answer("");
  headless().queue_save_answer("/tmp/" + std::string(15, 'n'));  // 20 bytes
  // One call uses up all four answers. The limit applies to the name as typed: 20 bytes pass,
  // although ".done" makes the result 25.
  EXPECT_EQ(ask_save_file_name(request), "/tmp/" + std::string(15, 'n') + ".done");
  const auto said = headless().save_dialog_notices();
  ASSERT_EQ(said.size(), notices + 3);
  EXPECT_EQ(said[notices], "The folder \"/no/such/folder\" does not exist.");
  EXPECT_EQ(said[notices + 1],
            "The name is 21 bytes long with its folder; at most 20 bytes can be used.");
  EXPECT_EQ(said[notices + 2], "Type a name for the file.");
}

TEST(HeadlessBackend, HeldDialogsWaitForTheirAnswerOrDismissal) {
  // Save: answered by the test.
  headless().hold_save_dialog();
  // The outer optional is empty until the callback runs; the inner one is empty when the dialog
  // was cancelled. A single optional could not tell "no answer yet" from "cancelled".
  std::optional<std::optional<std::string>> saved;
  DismissDialog dismiss = backend().open_save_dialog(
      SaveFileRequest{}, [&](std::optional<std::string> name) { saved = std::move(name); });
  ASSERT_TRUE(headless().wait_for_open_save_dialog(std::chrono::seconds(20)));
  EXPECT_FALSE(saved);
  // The callback has run by the time this returns, so saved can be read on the next line without
  // waiting.
  EXPECT_TRUE(headless().release_save_dialog("/tmp/held.bmp"));
  EXPECT_EQ(saved, std::optional<std::string>("/tmp/held.bmp"));
  dismiss();  // closed already: nothing more
  // Had the late dismissal called back again with a cancel, the name would be gone.
  EXPECT_EQ(saved, std::optional<std::string>("/tmp/held.bmp"));
  EXPECT_FALSE(headless().release_save_dialog("/tmp/late.bmp"));

  // Print: dismissed, so answered as cancelled; a later answer finds no dialog.
  headless().hold_print_dialog();
  std::optional<printing::Choice> chosen;
  dismiss = backend().open_print_dialog([&](printing::Choice c) { chosen = std::move(c); });
  ASSERT_TRUE(headless().print_dialog_open());
  dismiss();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->outcome, printing::Choice::Outcome::cancelled);
  EXPECT_FALSE(headless().print_dialog_open());
  EXPECT_FALSE(headless().answer_print_dialog(printing::PrintAnswer{}));

  // Message box: closed by the test.
  headless().hold_message_box();
  // A count, not a flag, so that a second callback from the dismissal after closing would show.
  int closed = 0;
  dismiss = backend().open_message_box("Error", "held", [&] { ++closed; });
  ASSERT_TRUE(headless().message_box_open());
  EXPECT_TRUE(headless().close_message_box());
  dismiss();
  EXPECT_EQ(closed, 1);
}

TEST(HeadlessBackend, MessageBoxIsKeptAndWrittenToStandardError) {
  // Without a hold, message_box returns by itself. The title goes only to standard error; the kept
  // text is the message alone.
  const std::size_t before = headless().message_box_texts().size();
  ::testing::internal::CaptureStderr();
  message_box("Error", "The disk is full.");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: The disk is full.\n");
  const auto texts = headless().message_box_texts();
  ASSERT_EQ(texts.size(), before + 1);
  EXPECT_EQ(texts.back(), "The disk is full.");
}

}  // namespace
}  // namespace vesk::desktop
