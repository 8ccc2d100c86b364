#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vesk::pictures {

// A picture as rows of 0x00RRGGBB pixels, top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Decodes a picture file (BMP or PNG; any alpha is dropped). nullopt, with the reason in error,
// when the file is missing or cannot be decoded.
std::optional<Picture> read_picture(const std::string& path, std::string& error);

// Writes the picture as an 8-bit PNG: with a palette (1, 2, 4 or 8 bits a pixel) when it has 256
// colours or fewer, as RGB otherwise; both keep every pixel exactly. False, with the reason in
// error, when the file could not be written.
bool write_png(const std::string& path, const Picture& picture, std::string& error);

}  // namespace vesk::pictures
