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
 *   - draw_text_at puts the top-left corner of the text's box at the point; the box (the font's
 *     line height high, 16 pixels for the default font) is filled with the background colour
 *     behind the characters, and nothing is drawn outside it.
 *   - Nothing is drawn outside the window or the viewport when it clips; any int is accepted.
 *
 * Colours: 0 to 15 pick an entry of the 16-colour palette; any other value is 0x00BBGGRR (see
 * Color and COLOR_RGB below).
 *
 * Threads: every call may be made from any thread at any time, click handlers included; calls
 * on one window from several threads are done one after the other, whole. Each thread has its
 * own current window: the one it last opened or selected. A thread that has opened or selected
 * none uses the process's current window, the one most recently opened or selected by any
 * thread, so a worker thread draws into the program's window. Threads that each open their own
 * window never draw into each other's. A click handler runs on its window's own thread, whose
 * current window is that window until the handler selects another. A window closed by another
 * thread is gone for every thread: a call already under way finishes harmlessly (drawing
 * nothing), and later calls of a thread whose current window it was act as with no current
 * window. A drawing or input call with no current window reports "Drawing operation was
 * attempted when there was no current window." and ends the process with a non-zero status.
 * The first window opened on a desktop sets three environment variables that keep the window
 * toolkit quiet (no accessibility bus, settings in memory, no GL probe) where the program has
 * not, for the toolkit's start only, and removes them before it returns; the library's own
 * threads never read the environment meanwhile, but a program thread calling getenv or setenv at
 * that moment races with it (as beside any setenv): open the first window before starting
 * threads that use the environment.
 *
 * Names: the library's own calls always reach its own functions, so a program may define
 * functions of the same names as calls of this header (a draw_line of its own, say) for its own
 * use without changing what the library draws; it then cannot call the library's function of
 * that name, since its own takes the name for the whole program.
 *
 * The web build (WebAssembly, built with emcc; the library is libvesk.a, linked whole into each
 * program, main running on a worker thread): the same calls. Run by node, outside a browser
 * page, windows are in memory (is_headless is true; the one line on stderr says so) and:
 *   - set_font with a family fails: "set_font: <family>: machine fonts are not available here
 *     (only the built-in font)"; the built-in font draws the same pixels as on Linux;
 *   - load_image and image_file_size read BMP files only: PNG, JPEG and GIF files are refused
 *     ("load_image: <file>: PNG pictures are not read here (only BMP)");
 *   - print_picture fails: "print_picture: printing is not available here (no printers, no PDF
 *     files)";
 *   - getenv sees node's environment (VESK_BACKEND among it) only when the program is built to
 *     pass it on (as the library's tests are); files are those of the program's file system. */
#ifndef VESK_GRAPHICS_H
#define VESK_GRAPHICS_H

#include <stddef.h>
#include <stdint.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

/* Marks the calls the shared library exports; everything else in it stays hidden. */
#if defined(__GNUC__) || defined(__clang__)
#define VESK_API __attribute__((visibility("default")))
#else
#define VESK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this header; get_library_version gives the library's, which a program may
 * compare with it when the library it runs with was built apart from the header. */
#define VESK_VERSION_MAJOR 2
#define VESK_VERSION_MINOR 0
#define VESK_VERSION_PATCH 0
/* "major.minor.patch" of the library in use, e.g. "2.0.0". Needs no window. */
VESK_API const char* get_library_version(void);

/* A colour: 0 to 15 pick an entry of the 16-colour palette shared by all windows (0 black,
 * 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 olive, 7 light grey, 8 dark grey, 9 light blue,
 * 10 light green, 11 light cyan, 12 light red, 13 light magenta, 14 yellow, 15 white). Any other
 * value, negative ones included, is an RGB value laid out as 0x00BBGGRR: red in bits 0 to 7,
 * green in bits 8 to 15, blue in bits 16 to 23; bits 24 to 31 are ignored. */
typedef int32_t Color;
/* The RGB Color of red, green and blue, each 0 to 255 (higher bits are dropped); a constant
 * expression when its arguments are, so it serves in initializers and case labels. It is the
 * value get_pixel returns for such a pixel. The reds COLOR_RGB(1, 0, 0) to COLOR_RGB(15, 0, 0)
 * equal 1 to 15 and so pick palette entries; for those near-black reds pass
 * COLOR_RGB(r, 0, 0) | 0x1000000 (the ignored bit 24 keeps the value out of the palette). */
#define COLOR_RGB(red, green, blue)                                     \
  ((Color)(((uint32_t)(red)&0xFFu) | (((uint32_t)(green)&0xFFu) << 8) | \
           (((uint32_t)(blue)&0xFFu) << 16)))
/* A window of the window system; null means the current window where a call accepts it. */
typedef struct VeskWindow* WindowHandle;

/* ---- Opening and closing windows ------------------------------------------------------------
 * Every call of this header acts on the current window and needs one, except get_library_version,
 * open_graph_window, close_graph_window, get_current_window, select_window, set_text_encoding,
 * get_ticks_ms, delay_ms, wait_frame, get_last_error, get_error_text,
 * is_headless and image_file_size, and save_image and print_picture when given a window handle.
 * Without one (none was opened, or the current window was closed) the call shows "Drawing
 * operation was attempted when there was no current window." (an error box when a display is open,
 * and stderr) and ends the process with a non-zero status: it never returns. */

/* Opens a window with a client area of width x height pixels, its outer top-left corner at
 * (left, top) on the screen, or in memory only (see is_headless). An empty title gives a window
 * without caption that is dragged by its frame. back_buffered: draw on a page that is not
 * shown. close_exits: the window's close button ends the process with status 0 (otherwise it is
 * ignored). Returns the window id (0, 1, 2 ... in opening order), or -1 (get_error_text says
 * why; the last error is ERROR_BAD_ARGUMENT for a side below 1, ERROR_FAILED for anything else).
 * The new window is the current window (the calling thread's and the process's), cleared
 * to black, with drawing colour 15 and a solid fill in colour 15.
 * Sizes: width and height from 1 to 32767 pixels, and the window's five bitmaps (four pages and
 * the screen, 4 bytes a pixel: 20 bytes a pixel in all) within 4 GiB and within half of the
 * machine's memory. A side out of range is refused at once: -1, get_error_text says which limit
 * ("a side is below 1 pixel", "a side is over 32767 pixels"). A window whose bitmaps do not fit
 * is refused before anything is allocated: -1, after an error box with the system's text
 * ("Cannot allocate memory"), as for any window that cannot be made.
 * The title is text in the text encoding (set_text_encoding) of this call; null counts as empty.
 * The caption shows as much of it as fits, ending in an ellipsis, and never changes the window's
 * size or place.
 * Displays: the X11 display of DISPLAY, else the Wayland display of WAYLAND_DISPLAY. A display
 * that takes the connection but does not answer within about 5 seconds counts as one that cannot
 * be opened (see is_headless); it is asked once per process. On Wayland the compositor places
 * each window where it likes ((left, top) is ignored), and F10 opens no system menu (the menu
 * button and a right click on the caption do). In a web page (the web build) each window is a
 * canvas of exactly its size in a frame of the page (class vesk-window) at (left, top) of the
 * page; a titled window cannot be dragged elsewhere there. */
VESK_API int open_graph_window(int width, int height, const char* title, int left, int top,
                               bool back_buffered, bool close_exits);
/* Closes a window by id (the one open_graph_window returned): -1 the current window, -2 all
 * windows. Returns once the window is gone; closing the current window leaves no current window
 * (other open windows stay open; select_window picks one), for every thread whose it was.
 * Unknown or already closed ids are ignored without a message; ids are never reused. */
VESK_API void close_graph_window(int id);

/* ---- Drawing state ---------------------------------------------------------------------------
 * Colours, viewport, pens and text alignment apply to all four pages of the current window; the
 * fill brush only to the drawing page. None of these calls changes a pixel already drawn. */

/* Puts the current window back into the state a new window starts in: the palette, background
 * colour 0 (black), drawing colour 15 (white), solid fill in colour 15, solid one-pixel lines,
 * text at left, top, the viewport the whole window without clipping, the current position
 * (0, 0), last error 0, the drawing page 0 (1 when opened back_buffered) and shown page 0. The
 * pages' pixels stay as they are. */
VESK_API void reset_drawing_state(void);
/* The background colour: what fill style 0 paints, the spaces of hatched and pattern fills and
 * the box behind text. Takes effect for later drawing only. */
VESK_API void set_back_color(Color color);
/* Viewport in window coordinates: (left, top) becomes the logical origin of every later call,
 * and the current position moves to it (logical (0, 0)) on every page. clip != 0 clips drawing
 * to left <= x < right, top <= y < bottom; clip 0 draws anywhere in the window. The corners are
 * taken as given, never relative to an earlier viewport nor checked against the window (a
 * reversed or empty clipping viewport lets nothing through). */
VESK_API void set_view_area(int left, int top, int right, int bottom, int clip);

/* The colour of lines, outlines and text from now on. */
VESK_API void set_draw_color(Color color);
/* The brush of fill_bar and of the shapes' insides: pattern 0 solid in the background colour (as
 * it is at this call), 1 solid in color, 2 horizontal lines, 3 thin lines rising to the right,
 * 4 thick rising lines, 5 thick falling lines, 6 thin falling lines, 7 a grid, 8 a diagonal grid,
 * 9 interleaved pairs of pixels, 10 sparse dots, 11 close dots; the lines and dots in color, the
 * spaces in the background colour. 12 changes nothing (keeps the brush set_fill_pattern made).
 * Any other number, negative ones included, is refused: nothing changes and the window's last
 * error becomes ERROR_BAD_ARGUMENT, -11 (see get_last_error). */
VESK_API void select_fill(int pattern, Color color);
/* Fills with the drawing page's brush the rectangle with corner pixels (left, top) and (right,
 * bottom), both included, in logical coordinates; with right < left or bottom < top nothing is
 * filled. No outline is drawn. The current position stays where it is. */
VESK_API void fill_bar(int left, int top, int right, int bottom);

/* ---- Lines -----------------------------------------------------------------------------------
 * Lines take the drawing colour and the line style (set_line_style), cover both end points and
 * are clipped to the window (and to the viewport when it clips); end points may be any int,
 * far outside the window included. Each page keeps its own current position. */

/* Draws from (x1, y1) to (x2, y2); the current position stays where it was before the call. */
VESK_API void draw_line(int x1, int y1, int x2, int y2);
/* Draws from the current position to (x, y), which becomes the current position: a series of
 * continue_line calls draws a connected polyline. */
VESK_API void continue_line(int x, int y);
/* Makes (x, y) the current position; draws nothing. */
VESK_API void set_position(int x, int y);

/* Draws text, read in the text encoding (set_text_encoding) up to its terminating NUL, in the
 * current font (set_font) and the drawing colour on a box filled with the background colour; the
 * text's alignment point (set_text_align, the top-left corner by default) goes at (x, y). The
 * box is the text's advance wide and the font's line height high; ink of a glyph that reaches
 * past it is cut off. The current position is neither read nor moved. A null text draws
 * nothing. */
VESK_API void draw_text_at(int x, int y, const char* text);

/* ---- Windows and pages ----------------------------------------------------------------------
 * Calls below that get an argument out of range (a page outside 0..3, a style outside 0..4, a
 * width below 1, an alignment outside 0..2, a negative radius or count, a null pointer, an image
 * area with reversed corners, an unknown put operation or mouse event kind) change and draw
 * nothing and set the current window's last error to ERROR_BAD_ARGUMENT (see get_last_error;
 * get_error_text says which argument); calls that return a value then return 0 or false.
 * Coordinates themselves are never refused: anything outside the window (or a clipping viewport) is
 * simply not drawn. None of these calls reads or moves the current position, except where one says
 * so. */

/* The id of the calling thread's current window, or -3 when there is none. */
VESK_API int get_current_window(void);
/* Makes an open window the calling thread's current window and the process's; false (nothing
 * changed) for an unknown or closed id. */
VESK_API bool select_window(int id);
/* The client size of the current window in pixels. */
VESK_API int get_window_width(void);
VESK_API int get_window_height(void);
/* Each window has four pages, 0 to 3. Drawing goes to the drawing page; the window shows the
 * shown page. Drawing on a page that is not shown asks for no repaint; set_shown_page repaints
 * the whole window once, so drawing a frame on a hidden page and then showing it animates
 * without flicker. The fill brush belongs to each page (select_fill sets the drawing page's). */
VESK_API void set_drawing_page(int page);
VESK_API void set_shown_page(int page);
VESK_API int get_drawing_page(void);
VESK_API int get_shown_page(void);
/* True when the current window's close button was pressed since the last call. A flag, not a
 * count: presses between two calls read as one true (read_event gives each press as its own
 * EVENT_CLOSE). A window opened with close_exits ends the process instead. */
VESK_API bool close_requested(void);
/* Fill the whole drawing page, or the viewport of it, with the background colour. The current
 * position stays where it is. */
VESK_API void clear_window(void);
VESK_API void clear_view_area(void);

/* ---- Pens and text -------------------------------------------------------------------------- */

/* Line style for lines, rectangles and polygon outlines: 0 solid, 1 dotted, 2 dash-dot,
 * 3 dashed, 4 the 16-bit pattern in bits (bit 0 first, a set bit is a drawn pixel); width in
 * pixels, at least 1. Takes effect at once on all four pages in the drawing colour. Ellipse and
 * arc outlines stay solid and one pixel wide. */
VESK_API void set_line_style(int style, int bits, int width);
/* Where draw_text_at puts the text against its point: horizontal 0 left, 1 centre, 2 right;
 * vertical 0 bottom, 1 baseline, 2 top (the default is left, top). */
VESK_API void set_text_align(int horizontal, int vertical);
/* The width and height of the box draw_text_at fills for the text in the current font and text
 * encoding (0 for an empty text); a null text is refused and measures 0. The height is the
 * font's line height: the pixel_height given to set_font (16 for the default font, 16 x scale
 * for the built-in font scaled). */
VESK_API int text_width(const char* text);
VESK_API int text_height(const char* text);

/* ---- Fonts and text encoding -----------------------------------------------------------------
 * Text starts in the built-in font: 16 pixels high, proportional and bold, each pixel of it
 * either the drawing colour or the background colour. */
enum { FONT_REGULAR = 0, FONT_BOLD = 1, FONT_ITALIC = 2 };
/* Sets the current window's font for draw_text_at, text_width and text_height, on all four
 * pages; reset_drawing_state puts back the built-in font 16 pixels high.
 * family null or "": the built-in font scaled by whole pixels, pixel_height / 16 times (at least
 * once: 32 draws it at twice its size, every pixel a sharp 2 x 2 square); style is ignored.
 * Otherwise a font installed on the machine, found by fontconfig: "sans", "sans-serif", "serif"
 * and "monospace" take the machine's choice for them, any other name must be one of the matched
 * font's family names (ignoring case): a font standing in for another family (Arial matched by a
 * look-alike) is refused. pixel_height is its line height (the em is chosen so that the font's
 * line height rounds to it); style is FONT_REGULAR or FONT_BOLD, FONT_ITALIC or both ORed.
 * Its glyphs are drawn antialiased: each pixel blends from the background colour to the drawing
 * colour by how much of it the glyph covers, on the opaque box. Strings are shaped (kerning,
 * ligatures, the forms scripts need) in runs of one script and direction, placed by the Unicode
 * bidirectional algorithm: the line's direction is that of its first letter (left to right when
 * it has none), so "X: " followed by an Arabic or Hebrew word is a left-to-right line with the
 * word read right to left, and a right-to-left line keeps its Latin words and numbers left to
 * right inside it; alignment and text_width are of the whole line's box as before. A character
 * the font lacks comes from a font fontconfig picks for it, or shows as a box. Emoji (and
 * characters followed by the emoji variation selector U+FE0F) come from the machine's colour
 * emoji font, a sequence (skin tone, flag, keycap, people joined by U+200D) as one glyph, in
 * its own colours blended over the box by their alpha, whatever the drawing colour; without a
 * colour emoji font installed (Debian: fonts-noto-color-emoji) they come from whatever font has
 * them, in the drawing colour, or show as boxes. The built-in font draws every character left
 * to right, in logical order, whatever its direction.
 * False, the font unchanged and the window's last error ERROR_BAD_ARGUMENT (get_error_text says
 * why), for a family the machine does not have, a pixel_height outside 1 to 1024 or a style with
 * other bits.
 * Fonts used before are kept, so that switching between a few (a score in one font, labels in
 * another, every frame) costs a fraction of a microsecond: asking a window for the font it has
 * changes nothing, each window keeps the last 4 fonts it switched away from ready to go back on
 * its pages, a font no window holds any more waits for its next request with its files open and
 * its strings and glyphs ready, and what fontconfig answered is remembered. Besides the
 * windows' own, at most 16 fonts are kept, the one let go longest ago closed first: a program
 * that asks for thousands gets every one of them, opened anew (about a millisecond) once it has
 * been closed. A font stays open while a window holds it; two windows using the same font at
 * once each have their own. */
VESK_API bool set_font(const char* family, int pixel_height, int style);
enum { TEXT_WINDOWS_1252 = 0, TEXT_UTF8 = 1 };
/* How every later string passed to the library is read, in every window and thread: text,
 * titles (of windows opened later, and printed ones) and font names. TEXT_WINDOWS_1252, the
 * default, reads one byte a character; TEXT_UTF8 reads UTF-8, drawing a malformed sequence as
 * U+FFFD and never reading past the terminating NUL. The built-in font draws a character outside
 * Windows-1252 as a box. Set it before the first open_graph_window so that titles follow it;
 * needs no window. Any other value changes nothing and is refused with ERROR_BAD_ARGUMENT (see
 * get_last_error; get_error_text says why). File names are
 * passed to the system as their bytes whatever the encoding, and read_key stays Windows-1252. */
VESK_API void set_text_encoding(int encoding);

/* ---- Pixels, shapes and fills ----------------------------------------------------------------
 * Outlines take the drawing colour, insides the fill brush (select_fill or set_fill_pattern).
 * Every corner and end point is included; nothing is drawn outside the window or a clipping
 * viewport. Circles and ellipses follow the integer midpoint rule: pixel (x, y) from the centre
 * lies inside when the midpoint between it and its neighbour toward the centre does; the outline
 * is the inside pixels with a neighbour (up, down, left or right) outside, one pixel thick and
 * symmetric, and a filled ellipse covers exactly its outline and what it encloses. Angles are
 * whole degrees counter-clockwise from 3 o'clock; an arc runs counter-clockwise from the outline
 * pixel nearest the start angle to the one nearest the end angle (equal angles: that pixel; a
 * difference that is a multiple of 360: the whole circle). */
/* Sets the pixel at (x, y) to color; nothing happens outside the window or a clipping viewport. */
VESK_API void put_pixel(int x, int y, Color color);
/* The drawing page's pixel as an RGB Color (0x00BBGGRR); 0 outside the window. Note that RGB
 * values 0 to 15 read back this way mean palette entries when passed to a drawing call. */
VESK_API Color get_pixel(int x, int y);
/* The outline of the rectangle with corner pixels (left, top) and (right, bottom), in the line
 * style; the corners may come in either order. Nothing is filled. */
VESK_API void draw_rectangle(int left, int top, int right, int bottom);
/* Outlines of the circle and the ellipse centred on (x, y), and the arc of the circle from
 * start_degrees to end_degrees. */
VESK_API void draw_circle(int x, int y, int radius);
VESK_API void draw_ellipse(int x, int y, int x_radius, int y_radius);
VESK_API void draw_arc(int x, int y, int start_degrees, int end_degrees, int radius);
/* The ellipse centred on (x, y): its inside in the fill brush, then its outline. */
VESK_API void fill_ellipse(int x, int y, int x_radius, int y_radius);
/* The sector of the circle between the two angles, outlined by its arc and two radii. */
VESK_API void fill_pie_slice(int x, int y, int start_degrees, int end_degrees, int radius);
/* count points as x, y pairs; the outline is closed (the last point joins the first). */
VESK_API void draw_polygon(int count, const int* points);
/* The inside by the even-odd rule (a self-crossing polygon leaves the parts enclosed twice
 * empty), then the outline. */
VESK_API void fill_polygon(int count, const int* points);
/* Fills with the brush the area around (x, y) bounded by pixels of the border colour, spreading
 * only up, down, left and right: a border closed by pixels touching at corners holds. */
VESK_API void flood_fill(int x, int y, Color border);
/* A fill pattern of eight rows, top to bottom, most significant bit leftmost: a set bit is
 * painted in color, a clear bit in the background colour. It becomes fill style 12 of the
 * drawing page and repeats on the window's 8-pixel grid. */
VESK_API void set_fill_pattern(const unsigned char rows[8], Color color);

/* ---- Blocks of pixels ------------------------------------------------------------------------
 * An image is two 32-bit ints, width and height, then width x height 32-bit colours 0x00BBGGRR,
 * rows top to bottom. Corners are included and must be given left <= right, top <= bottom. */
enum { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };
/* Bytes get_image needs for the area; 0 (refused) for reversed corners or more than an unsigned
 * holds. */
VESK_API unsigned image_size(int left, int top, int right, int bottom);
/* Copies the drawing page's area into buffer; pixels outside the window read as 0. */
VESK_API void get_image(int left, int top, int right, int bottom, void* buffer);
/* Puts an image with its top-left corner at (left, top): COPY_PUT copies, XOR_PUT, OR_PUT and
 * AND_PUT combine bitwise with the page, NOT_PUT copies the inverted image. put_image trusts the
 * image's header: it reads as many pixels as the header claims, so the buffer must hold them all
 * (an image from get_image does). An image read from a file or the network goes through
 * put_image_checked. */
VESK_API void put_image(int left, int top, const void* buffer, int operation);
/* put_image for a buffer of size bytes: true when it put the image; false, changing nothing and
 * setting the last error to ERROR_BAD_ARGUMENT (get_error_text says why), unless size holds the
 * 8-byte header and every pixel it claims (a width or height of 0 claims none) and put_image would
 * accept the image and operation. A negative width or height, or an image of more than 4 GiB (see
 * image_size), is refused. */
VESK_API bool put_image_checked(int left, int top, const void* buffer, size_t size, int operation);

/* ---- Pictures from files ---------------------------------------------------------------------
 * BMP (every depth, so every file save_image writes), PNG, JPEG and the first frame of a GIF.
 * Other formats are refused even where the machine could read them, so that a program reads the
 * same files on every machine. A file name is passed to the system as its bytes; only regular
 * files are read: a pipe, device or socket is refused at once, without waiting for a writer
 * ("not a regular file"). Pictures are drawn as stored: a JPEG's orientation tag is not applied.
 * A file is read up to where its picture ends (a PNG's end chunk, a JPEG's end marker after its
 * last scan, the end of a GIF's first frame, a BMP's last row) and no further: whatever follows
 * is ignored, so a call's time and memory depend on the picture alone. A file that ends early is
 * refused even where the data left would decode into a whole picture (a PNG without its end
 * chunk, a JPEG without its end marker); so is a JPEG whose data the decoder finds corrupt,
 * even where it could draw something. A GIF's first frame lies on a screen of the size its
 * header declares; pixels outside the frame, and those of its transparent colour, are
 * transparent. */
/* Draws the picture in the file with its top-left corner at (left, top), logical, on the
 * drawing page, cut to the window and to a clipping viewport as put_image with COPY_PUT is.
 * Pixels with alpha are blended over what the page holds: each channel becomes
 * (picture * alpha + page * (255 - alpha)) / 255, rounded. The whole file is decoded and
 * checked before anything is drawn, keeping only the pixels that land on the page: memory
 * follows the window, not the picture (except while a progressive JPEG is decoded, which needs
 * its coefficients, up to 6 bytes a pixel of the picture). A picture larger than
 * open_graph_window allows for a window is refused before it is decoded. False, with nothing
 * drawn, for a missing, unreadable, truncated or corrupt file, another format or a picture too
 * large: the last error becomes ERROR_FAILED and get_error_text names the file and says why
 * ("load_image: sky.png: No such file or directory"). A null file_name is refused (last error
 * ERROR_BAD_ARGUMENT). */
VESK_API bool load_image(const char* file_name, int left, int top);
/* The width and height in pixels of the picture in the file, read from its header alone, also
 * when load_image would refuse it as too large. False, with 0 and 0 stored, the last error
 * ERROR_FAILED and the reason in get_error_text, for a file that is missing or unreadable, not in
 * one of the four formats, or whose header is damaged; a null file_name is refused with
 * ERROR_BAD_ARGUMENT. Either pointer may be null. Needs no window (without one, see
 * get_last_error for where the code goes). */
VESK_API bool image_file_size(const char* file_name, int* width, int* height);

/* Saves the area with corners (x1, y1) and (x2, y2), both included, in either order and clamped
 * to the window, of the shown page (or of the drawing page) as a 24-bit BMP file. The corners
 * are client pixels: the file holds what the window shows there, whatever the viewport. window
 * is the window's handle, or null for the current window. True when the file was written.
 *
 * With a file name, that name is used as it is. An existing file of that name is replaced, only
 * when the new one was written completely, and only when it is a regular file that the caller
 * may write (a file without write permission is refused, even for root); a symbolic link is
 * followed and the file it names replaced, the link kept; the new file keeps the old one's
 * permissions (and its owner and group where the caller may set them). A folder, device, pipe
 * or socket of that name is refused. Failure gives false and leaves any existing file as it was;
 * the last error is then ERROR_FAILED and get_error_text names the file and gives the system's
 * reason.
 *
 * With a null file_name the user is asked in the save dialog (one filter "Bitmap files (*.bmp)",
 * an empty name, names up to 260 bytes in an existing folder) before any lock is taken, so
 * drawing goes on while the dialog is open; ".BMP" is appended to the chosen name unless it has a
 * three-letter suffix (a dot four bytes from its end) or is 256 bytes or longer, and the dialog
 * asks before a file of the resulting name is replaced. A name it cannot use keeps the dialog
 * open with the reason. A cancelled dialog gives false at once and touches nothing. Without a
 * display no dialog can be shown: the call says so on stderr and gives false. Either way the last
 * error is ERROR_FAILED ("save_image: no file name was chosen"). While a dialog
 * opened from a window's menu is open (this one, the print dialog, an error box), the window goes
 * on repainting, and closing the window closes the dialog. */
VESK_API bool save_image(const char* file_name, int x1, int y1, int x2, int y2,
                         bool use_drawing_page, WindowHandle window);

/* Keyboard: every byte typed into the current window, oldest first. A character is one byte in
 * Windows-1252 whatever the text encoding (Enter 13, Backspace 8, Escape 27, Ctrl+C 3, e acute
 * 0xE9); a special key is two bytes, 0 and then its code (SPECIAL_KEY_HOME and the rest). F10 opens
 * the window's menu and, like F11, F12 and the modifier keys, queues nothing. The names avoid the
 * KEY_ macros of curses, which console programs often include. Keys are kept until read, for as
 * long as the window is open. */
/* True when a byte is queued; never waits. */
VESK_API bool key_waiting(void);
/* Takes the oldest byte (0 to 255), waiting for one if none is queued; -1 once the window has
 * been closed, also when it closes while the call waits. It never waits where no key can ever
 * come: with nothing queued it returns -1 at once on a headless window (is_headless: windows kept
 * in memory, where nothing can be typed), and -1 with the window's last error ERROR_BAD_ARGUMENT
 * when called on the window's own thread (from a click handler), which is the thread that would
 * queue the key. Called from another window's handler it waits as usual. */
VESK_API int read_key(void);
enum {
  SPECIAL_KEY_F1 = 59,
  SPECIAL_KEY_F2,
  SPECIAL_KEY_F3,
  SPECIAL_KEY_F4,
  SPECIAL_KEY_F5,
  SPECIAL_KEY_F6,
  SPECIAL_KEY_F7,
  SPECIAL_KEY_F8,
  SPECIAL_KEY_F9,
  SPECIAL_KEY_HOME = 71,
  SPECIAL_KEY_UP = 72,
  SPECIAL_KEY_PAGE_UP = 73,
  SPECIAL_KEY_LEFT = 75,
  SPECIAL_KEY_CLEAR = 76, /* keypad 5 with Num Lock off */
  SPECIAL_KEY_RIGHT = 77,
  SPECIAL_KEY_END = 79,
  SPECIAL_KEY_DOWN = 80,
  SPECIAL_KEY_PAGE_DOWN = 81,
  SPECIAL_KEY_INSERT = 82,
  SPECIAL_KEY_DELETE = 83
};

/* Mouse: ten kinds of event, each with its own queue of positions in client pixels of the
 * current window (not moved by the viewport), (0, 0) at its top-left corner. A second press of a
 * button within the double-click time is CLICK_..._DOUBLE instead of CLICK_..._DOWN. */
enum {
  CLICK_MOVE,
  CLICK_LEFT_DOWN,
  CLICK_LEFT_UP,
  CLICK_LEFT_DOUBLE,
  CLICK_RIGHT_DOWN,
  CLICK_RIGHT_UP,
  CLICK_RIGHT_DOUBLE,
  CLICK_MIDDLE_DOWN,
  CLICK_MIDDLE_UP,
  CLICK_MIDDLE_DOUBLE
};
/* Takes the oldest position of that kind into *x and *y (either may be null); false, with x and
 * y untouched, when none is queued. A kind outside CLICK_MOVE to CLICK_MIDDLE_DOUBLE is refused
 * by each call that takes one: it does nothing (read_click returns false) and the window's last
 * error becomes ERROR_BAD_ARGUMENT (see get_last_error). */
VESK_API bool read_click(int kind, int* x, int* y);
/* keep true: every new position of that kind goes behind those queued, in order. keep false
 * (the default): a new position replaces those queued, so the queue holds only the latest. */
VESK_API void keep_clicks(int kind, bool keep);
/* Calls handler(x, y) for every new position of that kind, once it is queued and stored as the
 * mouse position (and its event is in the event stream); null removes the handler. The handler
 * runs on the window's own thread while that window's messages wait: keep it short (the window
 * does not repaint meanwhile). It may call anything: its calls reach its own window unless it
 * selects another, and its drawing shows once it returns. read_key and read_event never wait on
 * that thread for input of its own window (they take what is queued, or give up at once). A
 * handler just removed may still be finishing a call it had begun. */
VESK_API void set_click_handler(int kind, void (*handler)(int x, int y));
/* Where the last mouse event of any kind was, in client pixels; (0, 0) before the first one and
 * after reset_drawing_state. Either pointer may be null. */
VESK_API void get_mouse_position(int* x, int* y);

/* ---- Events, in order ------------------------------------------------------------------------
 * Beside the key and click queues above (which stay as they are), each window keeps one stream
 * of everything that happens in it, oldest first: keys going down and up, the characters they
 * type, mouse moves, buttons, the wheel and the close button. A program that must know what came
 * first (a release before a move), which keys are held or which modifiers were held reads it. */
enum {
  EVENT_KEY_DOWN = 1, /* a key went down, or repeats while held (repeat 1) */
  EVENT_KEY_UP,       /* a key came up */
  EVENT_CHARACTER,    /* a character was typed (after its key's EVENT_KEY_DOWN) */
  EVENT_MOUSE_MOVE,   /* the mouse moved over the client area */
  EVENT_BUTTON_DOWN,  /* a mouse button went down in the client area */
  EVENT_BUTTON_UP,    /* it came up (in the client area) */
  EVENT_WHEEL,        /* the wheel turned over the client area */
  EVENT_CLOSE         /* the close button was pressed (window opened without close_exits) */
};
/* Mouse buttons, as bits in held_buttons and get_mouse_buttons. */
enum { BUTTON_LEFT = 1, BUTTON_RIGHT = 2, BUTTON_MIDDLE = 4 };
/* Modifier keys, as bits in modifiers and get_modifiers. */
enum { MODIFIER_SHIFT = 1, MODIFIER_CONTROL = 2, MODIFIER_ALT = 4 };
/* Key codes of key events and key_is_down. A key is known by its place, not by what it types
 * (Shift+1 is still '1'). A code below 256 is the character its key types on a US keyboard
 * without Shift, and no other character names a key:
 *   - the letters 'A' to 'Z'. Events carry these capitals (as on the keys' caps, and as programs
 *     written for the first versions compare them); key_is_down takes 'a' to 'z' for the same
 *     keys, so key_is_down('s') and key_is_down('S') both tell whether S is held;
 *   - the digits of the main row '0' to '9', and Space ' ';
 *   - the punctuation keys ';' '=' ',' '-' '.' '/' '`' '[' '\\' ']' '\'' (by their place on a US
 *     keyboard, whatever the layout types there);
 *   - Backspace 8, Tab 9, Enter 13 (both Enter keys) and Escape 27, the control characters they
 *     type.
 * Every other key has a code from 256 to 511, named here; a key this list leaves out (one a
 * keyboard seldom has) still gets a code in that range, distinct from all of these. */
enum {
  KEYCODE_BACKSPACE = 8,
  KEYCODE_TAB = 9,
  KEYCODE_ENTER = 13,
  KEYCODE_ESCAPE = 27,
  KEYCODE_SPACE = 32,
  KEYCODE_CLEAR = 0x10C, /* keypad 5 with Num Lock off */
  KEYCODE_SHIFT = 0x110, /* either Shift key */
  KEYCODE_CONTROL = 0x111,
  KEYCODE_ALT = 0x112,
  KEYCODE_PAUSE = 0x113,
  KEYCODE_CAPS_LOCK = 0x114,
  KEYCODE_PAGE_UP = 0x121, /* the cursor keys, also the keypad's with Num Lock off */
  KEYCODE_PAGE_DOWN = 0x122,
  KEYCODE_END = 0x123,
  KEYCODE_HOME = 0x124,
  KEYCODE_LEFT = 0x125,
  KEYCODE_UP = 0x126,
  KEYCODE_RIGHT = 0x127,
  KEYCODE_DOWN = 0x128,
  KEYCODE_PRINT_SCREEN = 0x12C,
  KEYCODE_INSERT = 0x12D,
  KEYCODE_DELETE = 0x12E,
  KEYCODE_HELP = 0x12F,
  KEYCODE_LEFT_LOGO = 0x15B,
  KEYCODE_RIGHT_LOGO = 0x15C,
  KEYCODE_MENU = 0x15D,
  KEYCODE_KEYPAD_0 = 0x160, /* the keypad's digits with Num Lock on */
  KEYCODE_KEYPAD_1,
  KEYCODE_KEYPAD_2,
  KEYCODE_KEYPAD_3,
  KEYCODE_KEYPAD_4,
  KEYCODE_KEYPAD_5,
  KEYCODE_KEYPAD_6,
  KEYCODE_KEYPAD_7,
  KEYCODE_KEYPAD_8,
  KEYCODE_KEYPAD_9,
  KEYCODE_KEYPAD_MULTIPLY = 0x16A,
  KEYCODE_KEYPAD_ADD = 0x16B,
  KEYCODE_KEYPAD_SEPARATOR = 0x16C,
  KEYCODE_KEYPAD_SUBTRACT = 0x16D,
  KEYCODE_KEYPAD_DECIMAL = 0x16E,
  KEYCODE_KEYPAD_DIVIDE = 0x16F, /* keypad Enter is KEYCODE_ENTER */
  KEYCODE_F1 = 0x170,
  KEYCODE_F2,
  KEYCODE_F3,
  KEYCODE_F4,
  KEYCODE_F5,
  KEYCODE_F6,
  KEYCODE_F7,
  KEYCODE_F8,
  KEYCODE_F9,
  KEYCODE_F10,
  KEYCODE_F11,
  KEYCODE_F12,
  KEYCODE_F13,
  KEYCODE_F14,
  KEYCODE_F15,
  KEYCODE_F16,
  KEYCODE_F17,
  KEYCODE_F18,
  KEYCODE_F19,
  KEYCODE_F20,
  KEYCODE_F21,
  KEYCODE_F22,
  KEYCODE_F23,
  KEYCODE_F24 = 0x187,
  KEYCODE_NUM_LOCK = 0x190,
  KEYCODE_SCROLL_LOCK = 0x191,
  KEYCODE_NON_US_BACKSLASH = 0x1E2 /* the extra key beside the left Shift of ISO keyboards */
};
typedef struct VeskEvent {
  int type;         /* EVENT_... */
  int x, y;         /* mouse position in client pixels when it happened (every type) */
  int key;          /* KEY_DOWN/UP: the key code (KEYCODE_..., 'A'..'Z', '0'..'9', ... above) */
  int repeat;       /* KEY_DOWN: 1 when sent by auto-repeat */
  int character;    /* CHARACTER: the Unicode code point typed */
  int button;       /* BUTTON_DOWN/UP: BUTTON_LEFT, _RIGHT or _MIDDLE */
  int clicks;       /* BUTTON_DOWN: 1, or 2 for the second press of a double click */
  int wheel;        /* WHEEL: notches, positive away from the user */
  int modifiers;    /* MODIFIER_ bits held when it happened (every type) */
  int held_buttons; /* BUTTON_ bits held when it happened (every type) */
  uint32_t time_ms; /* get_ticks_ms() when it happened */
  int lost;         /* events dropped just before this one because the queue was full */
  int reserved[8];  /* always 0: later fields take these, so the size never changes */
} VeskEvent;
/* Takes the current window's oldest event into *event. timeout_ms 0 polls, > 0 waits at most
 * that long, < 0 waits until one comes. False, with *event zeroed, on time-out and when the
 * window is or becomes closed. It never waits where no event can ever come: on a headless window
 * (is_headless) a timeout < 0 with nothing queued returns false at once (a
 * positive timeout still waits it out, so a paced loop stays paced), and on the window's own
 * thread (a click handler) every timeout acts as 0. A null event: false, last error
 * ERROR_BAD_ARGUMENT.
 *
 * What comes, and how:
 *   - Keys: EVENT_KEY_DOWN and EVENT_KEY_UP for every key pressed in the window, Alt and Ctrl
 *     combinations included, except the keys that open the window's menu (F10, Shift+F10, the
 *     Menu key, Alt+Space). A held key repeats EVENT_KEY_DOWN with repeat 1.
 *   - EVENT_CHARACTER for every character read_key would queue, control characters included
 *     (Enter 13, Backspace 8, Tab 9, Escape 27, Ctrl+C 3), and for any other Unicode character
 *     typed (read_key gets nothing for those). Characters are composed by the desktop's input
 *     method: dead keys, Compose sequences and input methods of other scripts give the finished
 *     character (dead acute then e: U+00E9, and 0xE9 to read_key). Ctrl combinations are never
 *     taken by the input method (Ctrl+Shift+U types nothing special): they reach the program.
 *   - The mouse events come from the same input as the click queues: moves over the client
 *     area, buttons pressed in it and released in it, the wheel turned over it (wheel +1 for a
 *     notch away from the user, -1 toward). x and y of events other than moves and buttons are
 *     the last position the mouse was seen at.
 *   - modifiers, held_buttons: what was held just after the event took effect (a BUTTON_DOWN of
 *     the left button holds BUTTON_LEFT, its BUTTON_UP no longer). Alt on a mouse event is
 *     known from the key events.
 *   - At most 4096 events are kept per window. Moves not yet read merge: a move queued right
 *     behind another replaces it. When the stream is full the oldest events go, and the next
 *     event read counts them in lost.
 *   - After the window loses the keyboard focus, every key, modifier and button counts as up
 *     (the releases made elsewhere are never seen). */
VESK_API bool read_event(VeskEvent* event, int timeout_ms);
/* Whether the key (a key code above; 'a' to 'z' as 'A' to 'Z') is held in the current window
 * now, from the events seen. A value that names no key (a character no key is named by, such as '!'
 * or 0xE9; 256; anything outside 0 to 511): false, last error ERROR_BAD_ARGUMENT. */
VESK_API bool key_is_down(int key);
/* The MODIFIER_ bits held in the current window now, from the events seen. */
VESK_API int get_modifiers(void);
/* The BUTTON_ bits held in the current window now, from the events seen. */
VESK_API int get_mouse_buttons(void);

/* Prints the same area, page and window as save_image on one page, in a job named
 * "Windows Vesk". The printer is chosen in the print dialog, which the first time starts from the
 * default printer and later from the last printer, settings and page setup chosen; without a
 * display there is no dialog and the default printer is used with its default settings, on its
 * default paper. The page is drawn for the chosen paper and sent unscaled.
 * Positions count from the top-left corner of the printable area: the title line (title_text, read
 * in the text encoding; null for the window's title, empty for none) at (left_inches, top_inches),
 * in a 12-point sans font; the picture width_inches wide with its proportions kept, at left_inches
 * and top_inches, or 0.25 inch lower when there is a title line. In printer pixels every position
 * and size is truncated: x = trunc(dpi_x * inches), width = trunc(w * dpi_x * width_inches / w),
 * and so on. Each window pixel becomes a sharp block (no smoothing). The page is locked only while
 * the area is copied. True when the job was handed to the printing system; false, printing
 * nothing, when width_inches is not a positive finite number, the dialog was cancelled, no printer
 * was found, the print server did not answer within about 5 seconds at any step, or the job failed
 * (get_error_text says which, with the printing system's own text); the last error is then
 * ERROR_BAD_ARGUMENT for the width, ERROR_FAILED for the rest. */
VESK_API bool print_picture(const char* title_text, double width_inches, double left_inches,
                            double top_inches, int x1, int y1, int x2, int y2,
                            bool use_drawing_page, WindowHandle window);

/* ---- Time ------------------------------------------------------------------------------------
 * These calls need no window. On a window's own thread (a click handler) they sleep there too,
 * and that window does not repaint meanwhile. */

/* Milliseconds of a monotonic clock (never set back) since the library was loaded; wraps to 0
 * after 2^32 ms (49.7 days), so compare times by subtraction: (uint32_t)(now - then). */
VESK_API uint32_t get_ticks_ms(void);
/* Sleeps for that many milliseconds; 0 or less returns at once. */
VESK_API void delay_ms(int milliseconds);
/* Paces a loop at frames_per_second: sleeps until the next tick of a steady grid of ticks
 * 1/frames_per_second s apart, started by the first call, and returns the seconds since the
 * previous call returned (0 the first time, which returns at once). A frame that ran late goes
 * to the first tick after it: the grid never drifts and late frames are not made up by a burst
 * of quick ones. Each thread has its own grid; a call with another rate than the previous one
 * starts a new grid at that call, returning at once. frames_per_second 0 or less returns 0 at
 * once and leaves the grid as it was.
 *   for (;;) { double dt = wait_frame(60); move_everything(dt); draw_the_frame(); } */
VESK_API double wait_frame(int frames_per_second);

/* ---- Errors and the display -------------------------------------------------------------------
 * These calls need no window and never end the process. */

/* The codes of get_last_error. */
enum {
  ERROR_BAD_ARGUMENT = -11, /* an argument was refused: the call did nothing */
  ERROR_FAILED = -12        /* the call failed for something other than its arguments */
};
/* The last error, and clears it: 0 when no call failed since the last reading (or
 * reset_drawing_state); calls that succeed leave it as it is.
 *   ERROR_BAD_ARGUMENT: a call refused an argument, as each call above says (a page outside 0..3,
 *     a null pointer, a fill pattern, a text encoding, a key that is no key code, a window side
 *     below 1, a print width that is no positive number, ...).
 *   ERROR_FAILED: open_graph_window gave -1 for anything else (too little memory, no display);
 *     load_image or image_file_size could not read the file (missing, unreadable, cut short,
 *     damaged, another format) or the picture is too large; save_image wrote nothing (the file
 *     or its folder, a window closed meanwhile, no name chosen in the dialog); print_picture
 *     printed nothing (the dialog cancelled, no printer, the print server, the job).
 * Where the code is kept: in the calling thread's current window, shared by every thread drawing
 * into it (one thread may read and clear another's); while the thread has no current window
 * (before the first open_graph_window, after its window was closed), in the thread itself, so
 * that image_file_size or open_graph_window failing then is seen too. A failure's code goes where
 * the failing thread's next get_last_error reads it: read on that thread right after the call,
 * it is that call's code unless another thread of the same window failed or read meanwhile. */
VESK_API int get_last_error(void);
/* Why the calling thread's last failing call failed, "" when none has; reading does not clear
 * it. The call's name comes first: "select_fill: pattern 99 is not 0 to 12" for a call refused
 * with ERROR_BAD_ARGUMENT (which argument, and why), "save_image: out.bmp: Permission denied"
 * (the file and the system's text), "print_picture: " and the printing system's text,
 * "open_graph_window: a window of 0 x 10 pixels cannot be made: " and why (its size, or the
 * display that could not be opened). Each thread has its own. The text returned stays as it is,
 * at the same address, until the same thread calls get_error_text again (or ends), however many
 * calls fail meanwhile: a program may keep it while it tries something else; the next
 * get_error_text gives the newest failure's text. */
VESK_API const char* get_error_text(void);
/* True when windows live in memory only: nothing is shown and no key or click can arrive. May be
 * called before any window: the choice is made then, as the first open_graph_window would make
 * it, and never changes for the process. The environment variable VESK_BACKEND, read once when
 * the choice is made, decides it: unset, a window on the display when one can be opened, else in
 * memory (after one line on stderr); "headless", in memory even with a display; "desktop", on the
 * display, or when none opens no window at all: open_graph_window returns -1 and get_error_text
 * names the display that could not be opened. Any other value, an empty one included, is
 * ignored, with one line on stderr. A display that does not answer makes the first call wait
 * about 5 seconds, then counts as one that cannot be opened; no later call waits for it. In the
 * web build a web page is the display (its windows are the page's); under node there is none. */
VESK_API bool is_headless(void);

#ifdef __cplusplus
}
#endif

#endif
