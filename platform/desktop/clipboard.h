#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>

namespace vesk::desktop {

// What a request for the clipboard's text gives: the text (UTF-8; empty when the clipboard
// holds none), or a failure and why.
struct ClipboardAnswer {
  bool ok = false;
  std::string text;
  std::string error;

  static ClipboardAnswer of(std::string text) { return {true, std::move(text), {}}; }
  static ClipboardAnswer failed(std::string why) { return {false, {}, std::move(why)}; }
};

// How long a reader waits for the clipboard's owner, as for the print server.
inline constexpr std::chrono::milliseconds kClipboardPatience{5000};

// Asks the backend for the clipboard's text and waits for the answer at most `patience`: an
// owner that never answers gives a failure saying so. An answer that comes after the time is
// up is dropped harmlessly. Any thread but the toolkit's.
ClipboardAnswer read_clipboard_text(std::chrono::milliseconds patience = kClipboardPatience);
// The same with any requester (tests): `request` must call its argument once, at any time, from
// any thread, or never.
ClipboardAnswer wait_for_clipboard_text(
    const std::function<void(std::function<void(ClipboardAnswer)>)>& request,
    std::chrono::milliseconds patience);

}  // namespace vesk::desktop
