#pragma once

#include <functional>
#include <string>

#include "platform/desktop/clipboard.h"
#include "platform/raster/bitmap.h"

namespace vesk::desktop::gtk {

// The desktop's clipboard (not the primary selection). Toolkit thread only.
// Takes the clipboard with the text (UTF-8) in every text form the toolkit offers.
void set_clipboard_text(const std::string& text);
// Takes the clipboard with the picture in every image form the toolkit can write (PNG among
// them). False, with `error` set, when the picture cannot be made.
bool set_clipboard_image(const raster::Bitmap& picture, std::string& error);
// Asks the clipboard's owner for its text; `answered` runs on this thread when it answers
// (with "" when the clipboard holds no text), which may be never.
void request_clipboard_text(std::function<void(ClipboardAnswer)> answered);

}  // namespace vesk::desktop::gtk
