#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vesk {

// The longest name the save dialog gives, in bytes.
inline constexpr std::size_t kMaxSaveNameBytes = 260;

// The name a bitmap is saved under when the user chose `name` in the save dialog: ".BMP" is
// appended unless the name has a three-letter suffix (a dot four bytes from its end), or is
// 256 bytes or longer.
std::string with_bmp_suffix(std::string name);

// Asks the user for a file name in the save dialog, waited for the one way a thread waits for a
// dialog (desktop::wait_for_answer): one filter "Bitmap files (*.bmp)", an empty name, the suffix
// rule applied to the chosen name, and a confirmation before a file of the resulting name is
// replaced. Nullopt when the dialog was cancelled or failed, or the calling thread's windows were
// torn down meanwhile (its caller must then leave them alone).
std::optional<std::string> ask_bmp_file_name();

}  // namespace vesk
