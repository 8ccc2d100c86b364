#pragma once

// Reference answers for one-pixel lines, from the definitions rather than from stepping:
// pixel i of a line sits at major coordinate start + i and at the minor coordinate nearest the
// ideal line, an exact half going to the smaller coordinate. Exact for any int64 window points
// whose differences fit in 62 bits.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace vesk::test {

__extension__ typedef __int128 RefInt128;

struct RefPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

// The index along the line a->b of window pixel (x, y), or nullopt when the line misses it.
inline std::optional<std::int64_t> line_index(RefPoint a, RefPoint b, std::int64_t x,
                                              std::int64_t y) {
  const bool x_major = std::llabs(b.x - a.x) >= std::llabs(b.y - a.y);
  // Swap roles so that u is the major axis and v the minor one.
  const std::int64_t u0 = x_major ? a.x : a.y, v0 = x_major ? a.y : a.x;
  const std::int64_t du = x_major ? b.x - a.x : b.y - a.y;
  const std::int64_t dv = x_major ? b.y - a.y : b.x - a.x;
  const std::int64_t u = x_major ? x : y, v = x_major ? y : x;
  if (du == 0) return (u == u0 && v == v0) ? std::optional<std::int64_t>(0) : std::nullopt;
  const std::int64_t i = du > 0 ? u - u0 : u0 - u;
  if (i < 0 || i > std::llabs(du)) return std::nullopt;
  // Ideal minor coordinate v* = v0 + dv (u - u0) / du = n / d with d > 0. Pixel v owns v* when
  // v - 1/2 < v* <= v + 1/2.
  const RefInt128 d = du > 0 ? du : -du;
  const RefInt128 n = (RefInt128{v0} * du + RefInt128{dv} * (u - u0)) * (du > 0 ? 1 : -1);
  const bool owns = (RefInt128{2} * v - 1) * d < 2 * n && 2 * n <= (RefInt128{2} * v + 1) * d;
  return owns ? std::optional<std::int64_t>(i) : std::nullopt;
}

// The pixel with index i along the line a->b (0 <= i <= the major length).
inline RefPoint line_pixel(RefPoint a, RefPoint b, std::int64_t i) {
  const bool x_major = std::llabs(b.x - a.x) >= std::llabs(b.y - a.y);
  const std::int64_t u0 = x_major ? a.x : a.y, v0 = x_major ? a.y : a.x;
  const std::int64_t du = x_major ? b.x - a.x : b.y - a.y;
  const std::int64_t dv = x_major ? b.y - a.y : b.x - a.x;
  const std::int64_t u = u0 + (du < 0 ? -i : i);
  std::int64_t v = v0;
  if (du != 0) {
    // v = ceil(v* - 1/2) with v* = v0 + dv i / |du|: the nearest, a half going down.
    const RefInt128 d = 2 * RefInt128{std::llabs(du)};
    const RefInt128 n = RefInt128{2} * v0 * std::llabs(du) + RefInt128{2} * dv * i - std::llabs(du);
    RefInt128 q = n / d;
    if (n % d != 0 && n > 0) ++q;
    v = static_cast<std::int64_t>(q);
  }
  return x_major ? RefPoint{u, v} : RefPoint{v, u};
}

// Whether a dash array (well formed: even count, entries >= 0, sum > 0) covers position i:
// dash j starting at s covers s..s+d, repeating every sum of entries.
inline bool dash_covers(const std::vector<int>& entries, std::int64_t i) {
  std::int64_t period = 0;
  for (int e : entries) period += e;
  const std::int64_t r = i % period;
  std::int64_t start = 0;
  for (std::size_t j = 0; j + 1 < entries.size(); j += 2) {
    if (r >= start && r <= start + entries[j]) return true;
    start += entries[j] + entries[j + 1];
  }
  return false;
}

}  // namespace vesk::test
