// The one way a thread waits for a dialog: its own messages are handled meanwhile, a teardown
// dismisses the dialog, and a second dialog on the same thread is refused.
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>

#include "desktop/headless_environment.h"
#include "desktop/window_thread.h"
#include "platform/desktop/modal_loop.h"

namespace vesk::desktop {
namespace {

using testing::headless;
using testing::kPatience;
using testing::test_params;
using testing::WindowThread;

constexpr unsigned kAskBox = testing::kTestMessage + 1;
constexpr unsigned kAskSave = testing::kTestMessage + 2;

DialogEnd wait_for_box() {
  return wait_for_dialog([](std::function<void()> closed) {
    return backend().open_message_box("Error", "waited for", std::move(closed));
  });
}

TEST(DialogWait, WindowPaintsAndTearsDownWhileItsThreadWaits) {
  std::promise<DialogEnd> ended;
  WindowThread thread(test_params(40, 30),
                      [&](Window*, unsigned message, WParam, LParam) -> std::optional<Result> {
                        if (message != kAskBox) return std::nullopt;
                        ended.set_value(wait_for_box());
                        return 0;
                      });
  Window* window = thread.window();
  headless().hold_message_box();
  post_message(window, kAskBox, 0, 0);
  ASSERT_TRUE(headless().wait_for_open_message_box(kPatience));

  // The thread paints its window while the box is open...
  const std::uint64_t paints = window->paint_count();
  window->invalidate(std::nullopt);
  ASSERT_TRUE(window->wait_until_painted(kPatience)) << "no paint while the box is open";
  EXPECT_GT(window->paint_count(), paints);
  // ...and handles its teardown, which dismisses the box and ends the wait without an answer.
  send_message(window, WM_DESTROY, 0, 0);
  auto end = ended.get_future();
  ASSERT_EQ(end.wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(end.get(), DialogEnd::abandoned);
  EXPECT_FALSE(headless().message_box_open());
  EXPECT_FALSE(headless().close_message_box());
  // The quit reached the thread's own loop.
  EXPECT_EQ(thread.join(), 0);
}

TEST(DialogWait, AnswerEndsTheWaitAndASecondDialogMeanwhileIsRefused) {
  std::promise<std::optional<std::string>> saved;
  std::optional<DialogEnd> nested;
  WindowThread thread(test_params(40, 30),
                      [&](Window*, unsigned message, WParam, LParam) -> std::optional<Result> {
                        if (message == kAskSave) {
                          saved.set_value(ask_save_file_name(SaveFileRequest{}));
                          return 0;
                        }
                        if (message == kAskBox) {
                          nested = wait_for_box();
                          return 0;
                        }
                        return std::nullopt;
                      });
  headless().hold_save_dialog();
  post_message(thread.window(), kAskSave, 0, 0);
  ASSERT_TRUE(headless().wait_for_open_save_dialog(kPatience));

  const std::size_t boxes = headless().message_box_texts().size();
  post_message(thread.window(), kAskBox, 0, 0);
  ASSERT_TRUE(thread.wait_for(kAskBox));
  ASSERT_TRUE(thread.sync());
  EXPECT_EQ(nested, DialogEnd::busy);
  EXPECT_EQ(headless().message_box_texts().size(), boxes) << "a second dialog was shown";

  ASSERT_TRUE(headless().release_save_dialog("/tmp/answer.bmp"));
  auto answer = saved.get_future();
  ASSERT_EQ(answer.wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(answer.get(), "/tmp/answer.bmp");
  // The thread's next dialog is shown again.
  post_message(thread.window(), kAskBox, 0, 0);
  ASSERT_TRUE(thread.wait_for(kAskBox, 2));
  ASSERT_TRUE(thread.sync());
  EXPECT_EQ(nested, DialogEnd::closed);
}

}  // namespace
}  // namespace vesk::desktop
