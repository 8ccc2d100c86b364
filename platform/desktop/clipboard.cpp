/*
 * Turns the backend's callback-style clipboard request into a blocking call: the calling thread
 * sleeps on a condition variable until the callback stores an answer in the shared state or the
 * patience runs out.
 */
#include "platform/desktop/clipboard.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/desktop/backend.h"

namespace vesk::desktop {

namespace {

// Shared by the waiter and the answer, so that an answer after the waiter gave up finds it.
struct PendingAnswer {
  std::mutex mutex;
  std::condition_variable answered;
  std::optional<ClipboardAnswer> answer;
};

}  // namespace

ClipboardAnswer wait_for_clipboard_text(
    const std::function<void(std::function<void(ClipboardAnswer)>)>& request,
    std::chrono::milliseconds patience) {
  auto pending = std::make_shared<PendingAnswer>();
  request([pending](ClipboardAnswer answer) {
    {
      std::lock_guard lock(pending->mutex);
      // The first answer wins. A second one must not touch the value, since the waiter may already
      // be moving it out.
      if (pending->answer) return;
      pending->answer = std::move(answer);
    }
    pending->answered.notify_all();
  });
  // Locked only after `request` has returned, because the requester may answer on this very
  // thread. Such an early answer is not missed: the predicate is tested before the first sleep.
  std::unique_lock lock(pending->mutex);
  if (!pending->answered.wait_for(lock, patience, [&] { return pending->answer.has_value(); })) {
    return ClipboardAnswer::failed("the clipboard's owner did not answer within " +
                                   std::to_string(patience.count()) + " ms");
  }
  return std::move(*pending->answer);
}

ClipboardAnswer read_clipboard_text(std::chrono::milliseconds patience) {
  return wait_for_clipboard_text(
      [](std::function<void(ClipboardAnswer)> answered) {
        backend().request_clipboard_text(std::move(answered));
      },
      patience);
}

}  // namespace vesk::desktop
