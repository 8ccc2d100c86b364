#pragma once

// Internal: where a pen's dashes fall along a line.

#include <array>
#include <cstdint>

#include "platform/raster/pen.h"

namespace vesk::raster {

// Positions along a line are pixel indexes along its major axis, 0 at its start. A dash of d
// starting at s covers the positions s..s+d (square caps of half a pixel at width 1); the pattern
// repeats every period() positions. Dashes whose gap is at most `join_gap` are merged, since with
// square caps a gap of g leaves g - width positions free. Counts outside 2..16 are cut into that
// range (an odd count drops its last entry), negative entries count as 0, and a pattern that
// leaves nothing free, or adds up to 0, is solid.
class DashPattern {
 public:
  struct Span {
    std::int64_t first;  // inclusive; 0 <= first <= last <= period
    std::int64_t last;
  };

  DashPattern(const DashArray& dashes, std::int64_t join_gap);

  bool solid() const { return solid_; }
  // The gap up to which dashes were merged: what the pattern was built for.
  std::int64_t join_gap() const { return join_gap_; }
  std::int64_t period() const { return period_; }
  // The merged dashes of one period, in order; the first starts at 0.
  const Span* begin() const { return spans_.data(); }
  const Span* end() const { return spans_.data() + count_; }

 private:
  bool solid_ = true;
  std::int64_t join_gap_ = 0;
  std::int64_t period_ = 1;
  std::array<Span, 8> spans_;  // the first count_ are set
  int count_ = 0;
};

// The alternating on and off runs of a one-pixel pen, walked from a given position, so that a
// clipped line starts in the right phase without stepping through the invisible part.
class DashRuns {
 public:
  // `pattern` must not be solid.
  DashRuns(const DashPattern& pattern, std::int64_t position);

  bool on() const { return index_ % 2 == 0; }
  // Positions left in the current run, the current one included.
  std::int64_t left() const { return left_; }
  // Moves to the first position of the next non-empty run.
  void next();

 private:
  std::array<std::int64_t, 16> lengths_{};  // on, off, on, off, ...
  int count_ = 0;
  int index_ = 0;
  std::int64_t left_ = 0;
};

}  // namespace vesk::raster
