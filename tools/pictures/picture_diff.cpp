// Compares two picture files pixel by pixel, whatever their encoding: status 0 when they hold the
// same pixels, 1 when they differ (what differs goes to stdout), 2 when one cannot be read.
#include <cstdint>
#include <cstdio>
#include <string>

#include "picture_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s EXPECTED ACTUAL\n", argv[0]);
    return 2;
  }
  std::string error;
  const auto expected = vesk::pictures::read_picture(argv[1], error);
  if (!expected) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 2;
  }
  const auto actual = vesk::pictures::read_picture(argv[2], error);
  if (!actual) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 2;
  }
  if (expected->width != actual->width || expected->height != actual->height) {
    std::printf("%s is %d x %d pixels, %s is %d x %d\n", argv[1], expected->width, expected->height,
                argv[2], actual->width, actual->height);
    return 1;
  }
  long differing = 0;
  int first_x = -1, first_y = -1;
  for (int y = 0; y < expected->height; ++y) {
    for (int x = 0; x < expected->width; ++x) {
      if (expected->at(x, y) == actual->at(x, y)) continue;
      if (differing++ == 0) {
        first_x = x;
        first_y = y;
      }
    }
  }
  if (differing == 0) return 0;
  std::printf(
      "%s and %s differ in %ld pixels; the first, (%d, %d), is #%06X in the first and #%06X "
      "in the second\n",
      argv[1], argv[2], differing, first_x, first_y,
      static_cast<unsigned>(expected->at(first_x, first_y)),
      static_cast<unsigned>(actual->at(first_x, first_y)));
  return 1;
}
