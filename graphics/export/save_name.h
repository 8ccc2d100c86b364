#pragma once

#include <optional>
#include <string>

#include "platform/desktop/window.h"

namespace vesk {

// The longest name the save dialog gives, in bytes.
inline constexpr std::size_t kMaxSaveNameBytes = 260;

// The name a bitmap is saved under when the user chose `name` in the save dialog: ".BMP" is
// appended unless the name has a three-letter suffix (a dot four bytes from its end), or is
// 256 bytes or longer.
std::string with_bmp_suffix(std::string name);

// Asks the user for a file name in the save dialog: one filter "Bitmap files (*.bmp)", an empty
// name, a confirmation before a file is replaced. Nullopt when the dialog was cancelled or
// failed. `owner` is the window whose thread asks (null for the program's thread): closing that
// window closes the dialog.
std::optional<std::string> ask_bmp_file_name(desktop::Window* owner);

}  // namespace vesk
