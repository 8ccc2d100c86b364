// The Morrow plot: sine and cosine from minus pi to pi, with labelled axes, 640 x 480. Every
// number here, the order of the arithmetic and the odd-looking spots (labels, the top label
// half outside the window, -pi / pi) are the plot as it is defined: its pixels are checked
// exactly, so keep them.
#include "plot.h"

#include <cmath>
#include <cstdio>

namespace {

const double pi = 4 * std::atan(1.0);

// Columns of x in [-pi, pi] and rows of y in [-1, 1]; every value truncated here is positive,
// so adding 0.5 first rounds halves up.
int column_of(double x) {
  return static_cast<int>(x / pi * 319 + 320.5);
}
int tick_row_of(double y) {
  return static_cast<int>(y * 239 + 240 + 0.5);
}
int curve_row_of(double v) {
  return static_cast<int>(-v * 239 + 240 + 0.5);
}

void draw_axes(Color color) {
  set_draw_color(color);

  draw_line(0, 240, 639, 240);
  for (double x = static_cast<int>(-pi * 10) / 10.0; x < pi; x += 0.1) {
    const int col = column_of(x);
    draw_line(col, 240, col, 235);
  }
  for (double x = static_cast<int>(-pi); x < pi; x += 1) {
    const int col = column_of(x);
    draw_line(col, 240, col, 230);
    char text[32];
    std::snprintf(text, sizeof text, "%1.0f", x);
    draw_text_at(x < 0 ? col - 8 : col - 4, 245, text);
  }

  draw_line(320, 0, 320, 479);
  // 1.00001, not 1: the running sum ends slightly above 1 and the last tick must stay.
  for (double y = -1; y < 1.00001; y += 0.05) {
    const int row = tick_row_of(y);
    draw_line(320, row, 325, row);
  }
  for (double y = -1; y < 1.00001; y += 0.25) {
    const int row = tick_row_of(y);
    draw_line(320, row, 330, row);
    char text[32];
    // The labels read -y: the top of the window is 1. A zero is written without its sign.
    std::snprintf(text, sizeof text, "%4.2f", -y == 0 ? 0.0 : -y);
    // The top label, 1.00, lands at row -7 and is cut off by the window's edge, as intended.
    if (y > 0) {
      draw_text_at(284, row - 5, text);
    } else {
      draw_text_at(288, row - 8, text);
    }
  }
}

void plot_function(double (*f)(double), Color color) {
  set_draw_color(color);
  // -pi / pi written out, not -1: the start column (1) is computed as the plot defines it. The
  // curve covers -pi to pi, columns 1 to 639; column 0 stays empty.
  set_position(static_cast<int>(-pi / pi * 319 + 320 + 0.5), curve_row_of(f(-pi)));
  for (int i = -318; i <= 319; ++i) {
    const double x = pi / 319 * i;
    continue_line(i + 320, curve_row_of(f(x)));
  }
}

}  // namespace

void draw_morrow_plot() {
  draw_axes(PALETTE_WHITE);
  // Each label takes the colour of the curve drawn just before it, so "cosine" comes out in the
  // sine's light cyan and "sine" in the cosine's light green. That is how the plot looks; do not
  // swap.
  plot_function([](double x) { return std::sin(x); }, PALETTE_LIGHT_CYAN);
  draw_text_at(202, 40, "cosine");
  plot_function([](double x) { return std::cos(x); }, PALETTE_LIGHT_GREEN);
  draw_text_at(235, 340, "sine");
}
