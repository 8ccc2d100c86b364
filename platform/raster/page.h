#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/raster/bitmap.h"
#include "platform/raster/brush.h"
#include "platform/raster/coords.h"
#include "platform/raster/coverage_colors.h"
#include "platform/raster/fill.h"
#include "platform/raster/font.h"
#include "platform/raster/geometry.h"
#include "platform/raster/glyph_cache.h"
#include "platform/raster/pen.h"
#include "platform/raster/text_encoding.h"

namespace vesk::raster {

// Text alignment flags of a page; one horizontal and one vertical value are ORed.
enum TextAlign : unsigned {
  kAlignLeft = 0,
  kAlignRight = 2,
  kAlignCenter = 6,
  kAlignTop = 0,
  kAlignBottom = 8,
  kAlignBaseline = 24,
};

// A drawing surface over a bitmap of its own, with the attributes a drawing call reads: pen,
// brush, text and background colours (the background is opaque), clip rectangle, origin,
// current position, text alignment and font.
//
// Coordinates given to drawing calls are logical: window = logical + origin, no scaling. The clip
// rectangle is in window coordinates. Nothing outside the bitmap or the clip is ever written,
// whatever int coordinates come in.
class Page {
 public:
  Page() = default;
  Page(int width, int height);

  Bitmap& bitmap() { return bitmap_; }
  const Bitmap& bitmap() const { return bitmap_; }
  // Puts `b` under the page and returns the bitmap it replaces (a new page holds an empty one).
  Bitmap select_bitmap(Bitmap b) {
    std::swap(bitmap_, b);
    return b;
  }

  // Selecting an attribute returns the one it replaces, as the caller may want to release it.
  Pen select_pen(Pen pen);
  const Pen& pen() const { return pen_; }
  Brush select_brush(Brush brush);
  const Brush& brush() const { return brush_; }
  Font select_font(Font font);
  const Font& font() const { return font_; }

  ColorRef set_text_color(ColorRef c);
  ColorRef text_color() const { return text_color_; }
  ColorRef set_background_color(ColorRef c);
  ColorRef background_color() const { return background_color_; }
  unsigned set_text_align(unsigned flags);
  unsigned text_align() const { return text_align_; }
  // Whether text_out fills the text's box with the background colour (the default) or draws
  // only the letters over what the page holds.
  bool set_text_boxed(bool boxed) { return std::exchange(text_boxed_, boxed); }
  bool text_boxed() const { return text_boxed_; }

  // nullopt removes the clip (the whole bitmap is drawable).
  void set_clip(std::optional<Rect> window_rect) { clip_ = window_rect; }
  const std::optional<Rect>& clip() const { return clip_; }
  // Returns the previous origin.
  Point set_origin(Point window_point);
  Point origin() const { return origin_; }

  // Returns the previous position.
  Point move_to(Point logical) { return std::exchange(position_, logical); }
  Point current_position() const { return position_; }

  // Draws with the pen from the current position to `to`, which becomes the current position.
  // A one-pixel pen covers both end points; dashes restart at the start of every line.
  void line_to(Point to) { line(std::exchange(position_, to), to); }
  // The same line between two logical points, leaving the current position alone: a caller that
  // has both ends need not store one in the page for the line to read it back.
  void line(Point from, Point to);
  // Fills a logical rectangle with `brush`, its right column and bottom row excluded. A solid
  // brush fills inline: a small bar is bound by its stores, and every call on the way adds its
  // saved registers and return address to them.
  [[gnu::always_inline]] void fill_rect(Rect logical, const Brush& brush) {
    const Rect area = fill_area(logical);
    if (!area.empty()) fill_cut(area, brush);
  }
  // The bitmap pixels fill_rect(logical, ...) writes: the rectangle in window pixels, cut to the
  // bitmap and the clip; empty when none.
  [[gnu::always_inline]] Rect fill_area(Rect logical) const {
    const Rect64 visible = offset(logical, origin_).intersected(widen(drawable()));
    return visible.empty() ? Rect{} : narrow(visible);  // only a non-empty cut fits in int
  }
  // Fills a non-empty area that fill_area gave: for a caller that also wants to know the area.
  [[gnu::always_inline]] void fill_cut(const Rect& area, const Brush& brush) {
    if (brush.kind == Brush::Kind::solid) {
      fill_solid(bitmap_, area, pixel_from_colorref(brush.color));
    } else {
      fill_tiled_area(area, brush);
    }
  }
  // The same with the page's own solid brush, whose pixel is worked out when it is selected,
  // not per fill.
  [[gnu::always_inline]] void fill_cut_solid(const Rect& area) {
    assert(brush_.kind == Brush::Kind::solid);
    fill_solid(bitmap_, area, brush_pixel_);
  }
  // Draws text, read in `encoding`, at a logical point placed by the alignment flags, the
  // string's box (its advance x the font's line height) filled with the background colour. The
  // built-in font draws its cells, a character Windows-1252 lacks as the missing-glyph box; a
  // typeface blends its coverage from the background to the text colour. Without the box
  // (set_text_boxed(false)) only the built-in font's ink pixels are written, and a typeface's
  // coverage blends the text colour over the page. Nothing outside the box is drawn. Returns the
  // bitmap pixels it wrote (the visible part of the box), empty when none.
  Rect text_out(Point logical, std::string_view text,
                TextEncoding encoding = TextEncoding::windows_1252);
  // The width of the box text_out fills for `text`.
  std::int64_t text_width(std::string_view text,
                          TextEncoding encoding = TextEncoding::windows_1252);

  // Inline: every drawing call converts its repaint area.
  Point to_window(Point logical) const {
    return {saturate(std::int64_t{logical.x} + origin_.x),
            saturate(std::int64_t{logical.y} + origin_.y)};
  }
  Point to_logical(Point window) const {
    return {saturate(std::int64_t{window.x} - origin_.x),
            saturate(std::int64_t{window.y} - origin_.y)};
  }
  Rect to_window(Rect logical) const {
    const Point top_left = to_window(Point{logical.left, logical.top});
    const Point bottom_right = to_window(Point{logical.right, logical.bottom});
    return {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
  }
  Rect to_logical(Rect window) const {
    const Point top_left = to_logical(Point{window.left, window.top});
    const Point bottom_right = to_logical(Point{window.right, window.bottom});
    return {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
  }

 private:
  // The window rectangle that may be written: the bitmap, cut by the clip. Inline: every
  // drawing asks for it.
  Rect drawable() const { return clip_ ? bitmap_.bounds().intersected(*clip_) : bitmap_.bounds(); }
  // fill_rect with a hatch or a pattern, of `area` in bitmap pixels.
  // By value: a caller's area then need not be stored for the way that does not come here.
  void fill_tiled_area(Rect area, const Brush& brush);
  // The window position of the top-left corner of a text box at a logical point.
  Point64 place_box(Point logical, std::int64_t width, int height, int ascent) const;
  // `text` as bytes of the built-in font.
  std::string_view builtin_bytes(std::string_view text, TextEncoding encoding);
  Rect typeface_text_out(Point logical, std::string_view text, TextEncoding encoding,
                         const Rect& clip);
  // The ink alone, for text without its box: the built-in font's at scale 1, and a typeface's
  // coverage blended over the page.
  void builtin_letters_out(std::string_view text, Point64 at, const Rect64& visible);
  void typeface_letters_out(const TextMask& mask, Point64 at, const Rect64& visible);

  Bitmap bitmap_;
  Pen pen_ = white_pen();
  // pen_ draws one-pixel lines without gaps: worked out when the pen is selected, not per line.
  bool thin_solid_pen_ = true;
  Brush brush_ = white_brush();
  Pixel brush_pixel_ = pixel_from_colorref(brush_.color);  // brush_'s colour as a pixel
  Font font_ = Font::system();
  ColorRef text_color_ = 0x000000;
  ColorRef background_color_ = 0xFFFFFF;
  unsigned text_align_ = 0;
  bool text_boxed_ = true;
  std::optional<Rect> clip_;
  Point origin_;
  Point position_;
  GlyphCache glyph_cache_;          // glyphs in the current font and colours, made by text_out
  CoverageColors coverage_colors_;  // a typeface's blend of the current colours
  std::string converted_;           // text read as the built-in font's bytes
};

}  // namespace vesk::raster
