#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/desktop/backend.h"
#include "platform/desktop/window.h"

namespace vesk::desktop {

// Whether the calling thread owns `window` (created it and runs its messages).
bool owned_by_calling_thread(const Window* window);

// How a wait for a dialog ended.
enum class DialogEnd {
  closed,     // the dialog closed and gave its answer
  busy,       // the thread waits for another dialog already: this one was not shown
  abandoned,  // the thread's windows were torn down meanwhile: the dialog was dismissed and the
              // caller must not touch them any more
};

// The one way a thread waits for a dialog. `open(closed)` shows the dialog through the backend,
// which calls `closed()` once, on any thread, when it has closed; `open` returns what dismisses
// it. Meanwhile the calling thread handles its own messages, so its windows repaint and can be
// torn down: a teardown (a quit message) dismisses the dialog, and the quit is posted again for
// the thread's own loop. One dialog per thread at a time.
DialogEnd wait_for_dialog(const std::function<DismissDialog(std::function<void()> closed)>& open);

// wait_for_dialog for a dialog with an answer: the answer, or nullopt when the wait did not end
// with one (busy, abandoned).
template <class Answer>
std::optional<Answer> wait_for_answer(
    const std::function<DismissDialog(std::function<void(Answer)>)>& open) {
  struct Slot {
    std::mutex mutex;
    std::optional<Answer> answer;
  };
  // Shared with the backend, whose answer may come after an abandoned wait has returned.
  auto slot = std::make_shared<Slot>();
  const DialogEnd end = wait_for_dialog([&](std::function<void()> closed) {
    return open([slot, closed = std::move(closed)](Answer answer) {
      {
        std::lock_guard lock(slot->mutex);
        slot->answer = std::move(answer);
      }
      closed();
    });
  });
  if (end != DialogEnd::closed) return std::nullopt;
  std::lock_guard lock(slot->mutex);
  return std::move(slot->answer);
}

// The error box (or any message box) that the calling thread waits for: "caption: text" goes to
// stderr as well, where a console program's user looks, and the box may be out of sight.
void message_box(const std::string& caption, const std::string& text);

// The save dialog, waited for: the path to write, or nullopt when the dialog was cancelled, failed
// or was not shown.
std::optional<std::string> ask_save_file_name(const SaveFileRequest& request);

}  // namespace vesk::desktop
