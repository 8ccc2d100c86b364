#pragma once

#include "vesk/graphics.h"

// Draws the axes with their ticks and labels in colour 15, the sine curve in colour 11 and the
// cosine curve in colour 10, with their labels, on the current 640 x 480 window.
void draw_morrow_plot();
