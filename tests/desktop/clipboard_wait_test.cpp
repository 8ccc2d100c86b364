// The bounded wait for the clipboard's text: answers given at once, from another thread, late
// or never.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "desktop/headless_environment.h"
#include "platform/desktop/clipboard.h"

namespace vesk::desktop {
namespace {

using namespace std::chrono_literals;
using Answered = std::function<void(ClipboardAnswer)>;

TEST(ClipboardWait, AnAnswerGivenAtOnceOrFromAnotherThreadIsReturned) {
  const auto at_once = wait_for_clipboard_text(
      [](const Answered& answered) { answered(ClipboardAnswer::of("now")); }, 20s);
  EXPECT_TRUE(at_once.ok);
  EXPECT_EQ(at_once.text, "now");

  std::thread answerer;
  const auto later = wait_for_clipboard_text(
      [&](Answered answered) {
        answerer = std::thread([answered = std::move(answered)] {
          answered(ClipboardAnswer::of("from elsewhere"));
          // A second answer is dropped: the first one counts.
          answered(ClipboardAnswer::of("again"));
        });
      },
      20s);
  answerer.join();
  EXPECT_TRUE(later.ok);
  EXPECT_EQ(later.text, "from elsewhere");
}

TEST(ClipboardWait, AnOwnerThatNeverAnswersEndsTheWaitWithTheReasonAndALateAnswerIsHarmless) {
  Answered kept;
  const auto answer =
      wait_for_clipboard_text([&](Answered answered) { kept = std::move(answered); }, 30ms);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.error, "the clipboard's owner did not answer within 30 ms");
  ASSERT_TRUE(kept);
  // The owner answers after the reader gave up: nothing waits for it any more, nothing breaks.
  kept(ClipboardAnswer::of("too late"));
  const auto next = read_clipboard_text(20s);
  EXPECT_TRUE(next.ok) << next.error;
}

TEST(ClipboardWait, TheHeadlessClipboardIsTheProcessesOwn) {
  HeadlessBackend& headless = *headless_backend();
  ASSERT_TRUE(headless.set_clipboard_text("kept"));
  EXPECT_EQ(read_clipboard_text(20s).text, "kept");
  raster::Bitmap picture(3, 2);
  picture.set(2, 1, 0x123456);
  ASSERT_TRUE(headless.set_clipboard_image(picture));
  // A picture replaces the text: the clipboard then holds no text.
  const auto answer = read_clipboard_text(20s);
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.text, "");
  ASSERT_TRUE(headless.clipboard_image());
  EXPECT_EQ(headless.clipboard_image()->at(2, 1), 0x123456u);
  EXPECT_FALSE(headless.clipboard_text());
}

}  // namespace
}  // namespace vesk::desktop
