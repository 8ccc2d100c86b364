/* Vesk: graphics windows for console programs.
 *
 * A program opens windows, each known by a small integer id; the most recently opened one is the
 * current window, and every drawing call acts on it. Each window runs its own message loop on a
 * thread of its own, so the program never handles window events. Drawing goes to off-screen
 * pages; the window repaints itself from the page it shows.
 *
 * Pixel contract:
 *   - Coordinates are logical: window pixel = logical point + the viewport's top-left corner.
 *   - draw_line and continue_line cover both end points; one-pixel lines are exact.
 *   - fill_bar(l, t, r, b) paints l <= x <= r and t <= y <= b, both corners included.
 *   - draw_text_at puts the top-left corner of the text's box at the point; the box (16 pixels
 *     high) is filled with the background colour behind the characters.
 *   - Nothing is drawn outside the window or the viewport when it clips; any int is accepted.
 *
 * Colours: 0 to 15 pick an entry of the 16-colour palette; any other value is 0x00BBGGRR.
 *
 * All calls are made from one thread, the program's. A drawing call with no current window
 * reports "Drawing operation was attempted when there was no current window." and ends the
 * process with a non-zero status. */
#ifndef VESK_GRAPHICS_H
#define VESK_GRAPHICS_H

#include <stdint.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t Color;
/* A window of the window system; null means the current window where a call accepts it. */
typedef struct VeskWindow* WindowHandle;

/* Opens a window with a client area of width x height pixels, its outer top-left corner at
 * (left, top) on the screen. An empty title gives a window without caption that is dragged by
 * its frame. back_buffered: draw on a page that is not shown. close_exits: the window's close
 * button ends the process with status 0 (otherwise it is ignored). Returns the window id (0, 1,
 * 2 ... in opening order), or -1. The new window is the current window, cleared to black, with
 * drawing colour 15 and a solid fill in colour 15.
 * Sizes: width and height from 1 to 32767 pixels, and the window's five bitmaps (four pages and
 * the screen, 4 bytes a pixel: 20 bytes a pixel in all) within 4 GiB and within half of the
 * machine's memory. A larger window is refused before anything is allocated: -1, after an error
 * box with the system's text ("Cannot allocate memory"), as for any window that cannot be made.
 * The title is Windows-1252 text; the caption shows as much of it as fits, ending in an
 * ellipsis, and never changes the window's size or place. */
int open_graph_window(int width, int height, const char* title, int left, int top,
                      bool back_buffered, bool close_exits);
/* Closes a window by id: -1 the current window, -2 all windows. Unknown ids are ignored. */
void close_graph_window(int id);

void reset_drawing_state(void);
void set_back_color(Color color);
/* Viewport in window coordinates: (left, top) becomes the logical origin; clip != 0 clips
 * drawing to left <= x < right, top <= y < bottom. */
void set_view_area(int left, int top, int right, int bottom, int clip);

void set_draw_color(Color color);
/* Fill patterns: 0 background colour, 1 solid, 2 to 11 hatches and 8x8 patterns, 12 no change.
 * Other numbers are refused. */
void select_fill(int pattern, Color color);
void fill_bar(int left, int top, int right, int bottom);

void draw_line(int x1, int y1, int x2, int y2);
void continue_line(int x, int y);
void set_position(int x, int y);

void draw_text_at(int x, int y, const char* text);

/* Saves the area with corners (x1, y1) and (x2, y2), both included, in either order and clamped
 * to the window, of the shown page (or of the drawing page) as a 24-bit BMP file. An existing
 * file is replaced only when the new one was written completely. True when the file was written.
 * A null file_name is not supported yet: nothing is written and the result is false. */
bool save_image(const char* file_name, int x1, int y1, int x2, int y2, bool use_drawing_page,
                WindowHandle window);

#ifdef __cplusplus
}
#endif

#endif
