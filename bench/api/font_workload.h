#pragma once

// The text of the font benchmarks: DejaVu Sans with a 16-pixel line on every side, at the em
// size the library chooses for that line, the same strings at the same places.

#include <cstddef>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "api_workload.h"
#include "platform/text/machine_font.h"

namespace vesk::bench::api {

constexpr const char* kFontFamily = "DejaVu Sans";
// The second font of the benchmark that switches between two, in bold.
constexpr const char* kOtherFontFamily = "DejaVu Serif";
constexpr int kFontHeight = 16;
// Distinct strings per timed iteration: none repeats within it, and far more than the library
// keeps laid out, so every call shapes and draws anew.
constexpr int kDistinct = 10000;

struct FontWorkload {
  std::string path;  // the file the library matched
  int index = 0;
  double em = 0;  // pixels
  std::vector<std::string> distinct;
};

inline const FontWorkload& font_workload() {
  static const FontWorkload w = [] {
    FontWorkload out;
    std::string reason;
    const auto font = text::MachineFont::open(kFontFamily, kFontHeight, text::kRegular, reason);
    if (!font) std::abort();
    out.path = font->file().path;
    out.index = font->file().index;
    out.em = static_cast<double>(font->em()) / 64.0;
    std::mt19937 rng(2718);
    std::uniform_int_distribution<int> letter('a', 'z');
    for (int i = 0; i < kDistinct; ++i) {
      std::string s(6, ' ');
      for (char& c : s) c = static_cast<char>(letter(rng));
      out.distinct.push_back(std::move(s));
    }
    return out;
  }();
  return w;
}

}  // namespace vesk::bench::api
