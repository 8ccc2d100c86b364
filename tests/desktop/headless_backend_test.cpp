#include "platform/desktop/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "desktop/headless_environment.h"
#include "desktop/window_thread.h"

namespace vesk::desktop {
namespace {

using testing::headless;
using testing::test_params;

TEST(HeadlessBackend, IsTheInstalledBackend) {
  EXPECT_EQ(&backend(), headless_backend());
  EXPECT_STREQ(backend().name(), "headless");
  EXPECT_EQ(use_headless_backend(), headless_backend());  // a second call changes nothing
  EXPECT_FALSE(install_backend(std::make_unique<HeadlessBackend>()));
  EXPECT_EQ(&backend(), headless_backend());
}

TEST(HeadlessBackend, SaveAnswersComeInOrderThenCancel) {
  headless().queue_save_answer("/tmp/a.bmp");
  headless().queue_save_answer(std::nullopt);
  headless().queue_save_answer("b.BMP");
  const SaveFileRequest request;
  EXPECT_EQ(backend().ask_save_file_name(request), "/tmp/a.bmp");
  EXPECT_EQ(backend().ask_save_file_name(request), std::nullopt);
  EXPECT_EQ(backend().ask_save_file_name(request), "b.BMP");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(backend().ask_save_file_name(request), std::nullopt);  // nothing queued: cancelled
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vesk: no save dialog can be shown without a display; the save is cancelled\n");
}

TEST(HeadlessBackend, ClosingAWindowsDialogsCancelsThemUntilItIsDestroyed) {
  Window* w = create_window(test_params(10, 10), nullptr);
  ASSERT_NE(w, nullptr);
  SaveFileRequest request;
  request.owner = w;
  // A held dialog is answered as cancelled when its window's dialogs are closed.
  headless().hold_save_dialog();
  std::optional<std::string> answer = "not answered";
  std::thread asker([&] { answer = backend().ask_save_file_name(request); });
  ASSERT_TRUE(headless().wait_for_open_save_dialog(std::chrono::seconds(20)));
  backend().close_dialogs(*w);
  asker.join();
  EXPECT_EQ(answer, std::nullopt);
  // Later questions for that window are cancelled at once, a queued answer left for others.
  headless().queue_save_answer("/tmp/other.bmp");
  EXPECT_EQ(backend().ask_save_file_name(request), std::nullopt);
  EXPECT_EQ(backend().ask_save_file_name(SaveFileRequest{}), "/tmp/other.bmp");
  destroy_window(w);
}

TEST(HeadlessBackend, MessageBoxIsKeptAndWrittenToStandardError) {
  const std::size_t before = headless().message_box_texts().size();
  ::testing::internal::CaptureStderr();
  backend().message_box("Error", "The disk is full.");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: The disk is full.\n");
  const auto texts = headless().message_box_texts();
  ASSERT_EQ(texts.size(), before + 1);
  EXPECT_EQ(texts.back(), "The disk is full.");
}

}  // namespace
}  // namespace vesk::desktop
