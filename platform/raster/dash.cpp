#include "platform/raster/dash.h"

#include <algorithm>
#include <cassert>

namespace vesk::raster {

DashPattern::DashPattern(const DashArray& dashes, std::int64_t join_gap) : join_gap_(join_gap) {
  const int count = std::clamp(dashes.count, 0, 16) / 2 * 2;
  // Lines are drawn one by one, each building its pattern: settle the common solid pens (every
  // gap closed by the caps) before anything else.
  bool gaps_closed = true;
  for (int j = 1; j < count; j += 2) gaps_closed &= dashes.entries[j] <= join_gap;
  if (gaps_closed) return;
  std::int64_t position = 0;
  for (int j = 0; j < count; j += 2) {
    const std::int64_t dash = std::max(dashes.entries[j], 0);
    const std::int64_t gap = std::max(dashes.entries[j + 1], 0);
    const Span span{position, position + dash};
    if (count_ > 0 && span.first - spans_[count_ - 1].last <= join_gap) {
      spans_[count_ - 1].last = std::max(spans_[count_ - 1].last, span.last);
    } else {
      spans_[count_++] = span;
    }
    position += dash + gap;
  }
  if (count_ == 0 || position == 0) return;  // no entries, or a cycle of length 0: solid
  period_ = position;
  // One dash whose closing gap reaches the next period's first dash leaves nothing free.
  solid_ = count_ == 1 && period_ - spans_[0].last <= join_gap;
}

DashRuns::DashRuns(const DashPattern& pattern, std::int64_t position) {
  assert(!pattern.solid());
  const std::int64_t period = pattern.period();
  std::int64_t done = 0;  // positions of the period given to runs so far
  for (const DashPattern::Span& span : pattern) {
    if (count_ > 0) lengths_[count_++] = span.first - done;  // gap before this dash
    const std::int64_t last = std::min(span.last, period - 1);
    lengths_[count_++] = last - span.first + 1;
    done = last + 1;
  }
  lengths_[count_++] = period - done;  // closing gap, possibly empty
  std::int64_t start = 0;
  while (position >= start + lengths_[index_]) start += lengths_[index_++];
  left_ = start + lengths_[index_] - position;
}

void DashRuns::next() {
  do {
    index_ = (index_ + 1) % count_;
  } while (lengths_[index_] == 0);
  left_ = lengths_[index_];
}

}  // namespace vesk::raster
