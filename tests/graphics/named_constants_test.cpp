// The header's names for the numbers programs pass: each has the number documented for it (the
// numbers stay valid), the names cover exactly what the calls accept, and each does what its
// name says.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

// Adds no set-up of its own, so a test opens whatever windows it needs, in the size it needs. The
// window id test relies on this: it expects none to be open when it starts.
class NamedConstantsTest : public LibraryTest {};

// Pairs the value the header gives a name with the number typed by hand in the table, so that a
// changed header constant makes the two differ.
struct Named {
  const char* name;
  int value;
  int documented;
};
// The # operator takes the name as written, before any expansion, so a failure prints the
// constant's name. NAMED(FILL_GRID, 7) becomes { "FILL_GRID", FILL_GRID, 7 }.
#define NAMED(name, number) \
  { #name, name, number }

TEST_F(NamedConstantsTest, EveryNameHasItsDocumentedNumber) {
  const Named names[] = {
      NAMED(PALETTE_BLACK, 0),
      NAMED(PALETTE_BLUE, 1),
      NAMED(PALETTE_GREEN, 2),
      NAMED(PALETTE_CYAN, 3),
      NAMED(PALETTE_RED, 4),
      NAMED(PALETTE_MAGENTA, 5),
      NAMED(PALETTE_OLIVE, 6),
      NAMED(PALETTE_LIGHT_GRAY, 7),
      NAMED(PALETTE_DARK_GRAY, 8),
      NAMED(PALETTE_LIGHT_BLUE, 9),
      NAMED(PALETTE_LIGHT_GREEN, 10),
      NAMED(PALETTE_LIGHT_CYAN, 11),
      NAMED(PALETTE_LIGHT_RED, 12),
      NAMED(PALETTE_LIGHT_MAGENTA, 13),
      NAMED(PALETTE_YELLOW, 14),
      NAMED(PALETTE_WHITE, 15),
      NAMED(WINDOW_CURRENT, -1),
      NAMED(WINDOW_ALL, -2),
      NAMED(WINDOW_NONE, -3),
      NAMED(FILL_BACKGROUND, 0),
      NAMED(FILL_SOLID, 1),
      NAMED(FILL_HORIZONTAL, 2),
      NAMED(FILL_THIN_RISING, 3),
      NAMED(FILL_THICK_RISING, 4),
      NAMED(FILL_THICK_FALLING, 5),
      NAMED(FILL_THIN_FALLING, 6),
      NAMED(FILL_GRID, 7),
      NAMED(FILL_DIAGONAL_GRID, 8),
      NAMED(FILL_INTERLEAVED, 9),
      NAMED(FILL_SPARSE_DOTS, 10),
      NAMED(FILL_CLOSE_DOTS, 11),
      NAMED(FILL_CUSTOM, 12),
      NAMED(LINE_SOLID, 0),
      NAMED(LINE_DOTTED, 1),
      NAMED(LINE_DASH_DOT, 2),
      NAMED(LINE_DASHED, 3),
      NAMED(LINE_CUSTOM, 4),
      NAMED(ALIGN_LEFT, 0),
      NAMED(ALIGN_CENTER, 1),
      NAMED(ALIGN_RIGHT, 2),
      NAMED(ALIGN_BOTTOM, 0),
      NAMED(ALIGN_BASELINE, 1),
      NAMED(ALIGN_TOP, 2),
      NAMED(ERROR_BAD_ARGUMENT, -11),
      NAMED(ERROR_FAILED, -12),
  };
  for (const Named& n : names) EXPECT_EQ(n.value, n.documented) << n.name;
}

// Each palette name draws the colour the header gives it.
TEST_F(NamedConstantsTest, PaletteNamesDrawTheirColours) {
  // One row of 16 pixels, one for each palette entry.
  open_graph_window(16, 1, "palette", 0, 0, false, false);
  const struct {
    const char* name;
    Color color;
    int red, green, blue;
  } colours[] = {
      {"black", PALETTE_BLACK, 0, 0, 0},
      {"blue", PALETTE_BLUE, 0, 0, 128},
      {"green", PALETTE_GREEN, 0, 128, 0},
      {"cyan", PALETTE_CYAN, 0, 128, 128},
      {"red", PALETTE_RED, 128, 0, 0},
      {"magenta", PALETTE_MAGENTA, 128, 0, 128},
      {"olive", PALETTE_OLIVE, 128, 128, 0},
      {"light gray", PALETTE_LIGHT_GRAY, 192, 192, 192},
      {"dark gray", PALETTE_DARK_GRAY, 128, 128, 128},
      {"light blue", PALETTE_LIGHT_BLUE, 128, 128, 255},
      {"light green", PALETTE_LIGHT_GREEN, 128, 255, 128},
      {"light cyan", PALETTE_LIGHT_CYAN, 128, 255, 255},
      {"light red", PALETTE_LIGHT_RED, 255, 128, 128},
      {"light magenta", PALETTE_LIGHT_MAGENTA, 255, 128, 255},
      {"yellow", PALETTE_YELLOW, 255, 255, 0},
      {"white", PALETTE_WHITE, 255, 255, 255},
  };
  int x = 0;
  // The column is the entry's index in the table, so the loop that reads back must start again at
  // 0 and go in the same order.
  for (const auto& c : colours) put_pixel(x++, 0, c.color);
  x = 0;
  for (const auto& c : colours) {
    // The pixel is written as a palette number but read back as a full colour: PALETTE_LIGHT_BLUE
    // goes in as 9 and must come out as COLOR_RGB(128, 128, 255).
    EXPECT_EQ(get_pixel(x++, 0), COLOR_RGB(c.red, c.green, c.blue)) << c.name;
  }
}

// From the first name of each kind to the last every number is taken, and one past either end
// is refused: the names leave out nothing a call accepts.
TEST_F(NamedConstantsTest, NamesSpanWhatTheCallsAccept) {
  open_graph_window(40, 30, "ranges", 0, 0, false, false);
  // Each lambda varies one argument and holds the others at accepted values, so an error can only
  // come from n.
  const struct {
    const char* call;
    int first, last;
    void (*set)(int);
  } kinds[] = {
      {"select_fill", FILL_BACKGROUND, FILL_CUSTOM, [](int n) { select_fill(n, PALETTE_RED); }},
      {"set_line_style", LINE_SOLID, LINE_CUSTOM, [](int n) { set_line_style(n, 0xF0F0, 1); }},
      {"set_text_align across", ALIGN_LEFT, ALIGN_RIGHT,
       [](int n) { set_text_align(n, ALIGN_TOP); }},
      {"set_text_align down", ALIGN_BOTTOM, ALIGN_TOP,
       [](int n) { set_text_align(ALIGN_LEFT, n); }},
  };
  for (const auto& k : kinds) {
    // The result is dropped on purpose: an error still pending from earlier must not count against
    // the first accepted number.
    get_last_error();
    for (int n = k.first; n <= k.last; ++n) {
      k.set(n);
      EXPECT_EQ(get_last_error(), 0) << k.call << " " << n;
    }
    // For select_fill these are -1 and 13, for set_line_style -1 and 5. A style added after the
    // last name would be accepted here and fail the test until the table's end moves too.
    for (int n : {k.first - 1, k.last + 1}) {
      k.set(n);
      EXPECT_EQ(get_last_error(), ERROR_BAD_ARGUMENT) << k.call << " " << n;
    }
  }
}

TEST_F(NamedConstantsTest, WindowIdNamesCloseAndReportWindows) {
  EXPECT_EQ(get_current_window(), WINDOW_NONE);
  const int kept = open_graph_window(20, 20, "kept", 0, 0, false, false);
  const int current = open_graph_window(20, 20, "current", 0, 0, false, false);
  ASSERT_GE(kept, 0);
  ASSERT_EQ(get_current_window(), current);

  // Closing the current window does not make another one current: kept is still open, yet it has
  // to be selected by its id.
  close_graph_window(WINDOW_CURRENT);
  EXPECT_EQ(get_current_window(), WINDOW_NONE);
  EXPECT_FALSE(select_window(current));
  ASSERT_TRUE(select_window(kept));

  // With other current and kept not, WINDOW_ALL has to reach beyond the current window.
  const int other = open_graph_window(20, 20, "other", 0, 0, false, false);
  close_graph_window(WINDOW_ALL);
  EXPECT_EQ(get_current_window(), WINDOW_NONE);
  EXPECT_FALSE(select_window(kept));
  EXPECT_FALSE(select_window(other));
}

// The baseline lies inside the text's box: below its top, above its bottom.
TEST_F(NamedConstantsTest, BaselineAlignmentPutsThePointInsideTheBox) {
  open_graph_window(120, 60, "baseline", 0, 0, false, false);
  set_back_color(PALETTE_BLUE);
  set_text_align(ALIGN_LEFT, ALIGN_BASELINE);
  draw_text_at(10, 30, "Hg");
  // The rows of the box: those with a pixel of it (blue behind the letters) anywhere.
  int top = -1, bottom = -1;
  for (int y = 0; y < 60; ++y) {
    bool in_box = false;
    // The whole row is searched because letters cover part of the box; a single background pixel
    // is enough to count the row.
    for (int x = 0; x < 120; ++x) in_box = in_box || get_pixel(x, y) == COLOR_RGB(0, 0, 128);
    if (!in_box) continue;
    // The top is set once, at the first row found, while the bottom moves on with every later one.
    // Both rows belong to the box, hence the + 1 in the height.
    if (top < 0) top = y;
    bottom = y;
  }
  ASSERT_GE(top, 0) << "no box drawn";
  EXPECT_EQ(bottom - top + 1, text_height("Hg"));
  EXPECT_LT(top, 30);
  EXPECT_GT(bottom, 30);
}

}  // namespace
}  // namespace vesk::test
