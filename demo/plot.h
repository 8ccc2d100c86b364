#pragma once

#include "vesk/graphics.h"

// Draws the axes with their ticks and labels in PALETTE_WHITE, the sine curve in
// PALETTE_LIGHT_CYAN and the cosine curve in PALETTE_LIGHT_GREEN, with their labels, on the current
// 640 x 480 window.
void draw_morrow_plot();
