// Writes a picture file (the BMP a program saved) as a small PNG that keeps every pixel.
#include <cstdio>
#include <string>

#include "picture_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PICTURE.bmp OUTPUT.png\n", argv[0]);
    return 2;
  }
  std::string error;
  const auto picture = vesk::pictures::read_picture(argv[1], error);
  if (!picture) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!vesk::pictures::write_png(argv[2], *picture, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
