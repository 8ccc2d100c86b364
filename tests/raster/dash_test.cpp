// The dash rule of one-pixel pens: a dash of d covers d + 1 pixels, a gap of g leaves g - 1 free,
// positions counted along the major axis from the start of each line.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/raster/page.h"
#include "support/raster/pages.h"

namespace vesk::raster {
namespace {

using test::black_page;
using test::dashed_pen;

constexpr Pixel kInk = 0xFFFFFF;

// `unit` repeated and cut to `length` characters: the expected on/off string of a line.
std::string cycle(const std::string& unit, std::size_t length) {
  std::string out;
  while (out.size() < length) out += unit;
  return out.substr(0, length);
}

// A line of 32 pixels and how to read its pixels back in drawing order ('#' drawn).
struct Direction {
  const char* name;
  Point from;
  Point to;
  std::function<bool(const Bitmap&, int)> pixel;  // i-th pixel along the line is set
};

bool any_in_column(const Bitmap& b, int x) {
  for (int y = 0; y < b.height(); ++y)
    if (b.at(x, y) == kInk) return true;
  return false;
}
bool any_in_row(const Bitmap& b, int y) {
  for (int x = 0; x < b.width(); ++x)
    if (b.at(x, y) == kInk) return true;
  return false;
}

const std::vector<Direction>& directions() {
  static const std::vector<Direction> all = {
      {"right", {0, 3}, {31, 3}, [](const Bitmap& b, int i) { return b.at(i, 3) == kInk; }},
      {"left", {31, 3}, {0, 3}, [](const Bitmap& b, int i) { return b.at(31 - i, 3) == kInk; }},
      {"down", {5, 0}, {5, 31}, [](const Bitmap& b, int i) { return b.at(5, i) == kInk; }},
      {"up", {5, 31}, {5, 0}, [](const Bitmap& b, int i) { return b.at(5, 31 - i) == kInk; }},
      {"diagonal", {0, 0}, {31, 31}, [](const Bitmap& b, int i) { return b.at(i, i) == kInk; }},
      {"anti-diagonal",
       {31, 0},
       {0, 31},
       [](const Bitmap& b, int i) { return b.at(31 - i, i) == kInk; }},
      // Slopes: x-major and y-major lines; each column (row) holds one pixel of the line.
      {"shallow", {0, 2}, {31, 13}, [](const Bitmap& b, int i) { return any_in_column(b, i); }},
      {"steep up-left",
       {12, 31},
       {1, 0},
       [](const Bitmap& b, int i) { return any_in_row(b, 31 - i); }},
  };
  return all;
}

std::string draw_and_read(const Pen& pen, const Direction& d) {
  Page page = black_page(32, 32);
  page.select_pen(pen);
  page.move_to(d.from);
  page.line_to(d.to);
  std::string seen;
  for (int i = 0; i < 32; ++i) seen += d.pixel(page.bitmap(), i) ? '#' : '.';
  return seen;
}

struct DashCase {
  std::vector<int> entries;
  std::string unit;  // one period of the expected line
};

TEST(DashRule, EveryArrayInEveryDirection) {
  const std::vector<DashCase> cases = {
      // The fixed styles.
      {{16, 0}, "#"},
      {{3, 4}, "####..."},
      {{3, 4, 7, 4}, "####...########..."},
      {{7, 4}, "########..."},
      // Arrays made from 16-bit patterns: each bit one pixel.
      {{15, 1}, "#"},                                  // 0xFFFF
      {{14, 2}, "###############."},                   // 0x7FFF
      {{7, 9}, "########........"},                    // 0x00FF
      {{0, 16}, "#..............."},                   // 0x0001
      {{0, 2}, "#."},                                  // 0x5555
      {{3, 5, 3, 5}, "####...."},                      // 0x0F0F
      {{3, 9, 3, 1}, "####........####"},              // 0xF00F
      {{1, 3, 1, 3, 1, 3, 1, 3}, "##.."},              // 0x3333
      {{0, 2, 1, 4, 0, 3, 0, 6}, "#.##...#..#....."},  // 0x1234
      {{0, 15, 0, 1}, "#..............#"},             // 0x8001
  };
  for (const DashCase& c : cases) {
    for (const Direction& d : directions()) {
      SCOPED_TRACE(::testing::Message()
                   << "array " << ::testing::PrintToString(c.entries) << ", " << d.name);
      EXPECT_EQ(draw_and_read(dashed_pen(c.entries), d), cycle(c.unit, 32));
    }
  }
}

// Line lengths 1 to 32: the pattern starts at each line's start and is cut at its end, so the
// end point is drawn exactly when it falls in a dash.
TEST(DashRule, PatternCutAtEveryLength) {
  for (const auto& entries : {std::vector<int>{3, 4}, std::vector<int>{3, 4, 7, 4}}) {
    const std::string unit = entries.size() == 2 ? "####..." : "####...########...";
    for (int n = 1; n <= 32; ++n) {
      SCOPED_TRACE(::testing::Message() << "pixels " << n);
      Page page = black_page(32, 1);
      page.select_pen(dashed_pen(entries));
      page.move_to({0, 0});
      page.line_to({n - 1, 0});
      std::string seen;
      for (int x = 0; x < 32; ++x) seen += page.bitmap().at(x, 0) == kInk ? '#' : '.';
      EXPECT_EQ(seen, cycle(unit, static_cast<std::size_t>(n)) + std::string(32 - n, '.'));
    }
  }
}

TEST(DashRule, RestartsAtEachLine) {
  Page page = black_page(32, 32);
  page.select_pen(dashed_pen({3, 4}));
  page.move_to({0, 0});
  page.line_to({9, 0});  // ends in the second dash
  page.line_to({9, 20});
  std::string down;
  for (int y = 0; y <= 20; ++y) down += page.bitmap().at(9, y) == kInk ? '#' : '.';
  EXPECT_EQ(down, cycle("####...", 21));
}

// Arrays that are not well formed still draw something sensible and never loop forever.
TEST(DashRule, MalformedArrays) {
  struct Case {
    const char* what;
    DashArray dashes;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"count 0: solid", {0, {3, 4}}, cycle("#", 32)},
      {"odd count drops the last entry", {3, {3, 4, 1}}, cycle("####...", 32)},
      {"count above 16 uses 16",
       {40, {0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2}},
       cycle("#.", 32)},
      {"negative count: solid", {-2, {3, 4}}, cycle("#", 32)},
      {"all zero: solid", {2, {0, 0}}, cycle("#", 32)},
      {"negative dash counts as 0", {2, {-5, 4}}, cycle("#...", 32)},
      {"negative gap counts as 0", {2, {1, -4}}, cycle("#", 32)},
      {"huge dash", {2, {INT_MAX, INT_MAX}}, cycle("#", 32)},
      {"huge gap", {2, {1, INT_MAX}}, "##" + std::string(30, '.')},
      {"all sixteen huge",
       {16,
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX,
         INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
       cycle("#", 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pen pen;
    pen.dashes = c.dashes;
    EXPECT_EQ(draw_and_read(pen, directions()[0]), c.expected);
  }
}

// A line that starts far outside the page enters it in the phase of the pixel where it enters.
TEST(DashRule, PhaseOfClippedStart) {
  struct Case {
    int start;
    std::vector<int> entries;
    std::string unit;
  };
  const std::vector<Case> cases = {
      {-100, {3, 4}, "####..."},
      {-101, {3, 4, 7, 4}, "####...########..."},
      {-1000003, {0, 2, 1, 4, 0, 3, 0, 6}, "#.##...#..#....."},
      {INT_MIN, {3, 4}, "####..."},
      {INT_MIN, {0, 2, 1, 4, 0, 3, 0, 6}, "#.##...#..#....."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << c.start);
    for (const bool reversed : {false, true}) {
      // Reversed, the line comes from the right, as far out as an int allows.
      const long long from = reversed ? std::min<long long>(31LL - c.start, INT_MAX) : c.start;
      const long long skipped = reversed ? from - 31 : -from;  // positions before the page
      Page page = black_page(32, 1);
      page.select_pen(dashed_pen(c.entries));
      page.move_to({static_cast<int>(from), 0});
      page.line_to({reversed ? 0 : 31, 0});
      std::string seen;
      for (int i = 0; i < 32; ++i) {
        const int x = reversed ? 31 - i : i;
        seen += page.bitmap().at(x, 0) == kInk ? '#' : '.';
      }
      // Expected: the pattern at positions skipped .. skipped + 31.
      const auto period = static_cast<long long>(c.unit.size());
      std::string expected;
      for (long long p = skipped; p < skipped + 32; ++p) expected += c.unit[p % period];
      EXPECT_EQ(seen, expected) << (reversed ? "reversed" : "forward");
    }
  }
}

}  // namespace
}  // namespace vesk::raster
