#pragma once

// A font of the browser for the pages of a program in a web page: laid out and drawn by the
// browser's own text engine (shaping, fallback fonts) on an offscreen canvas of the drawing
// thread, antialiased; the page blends its coverage as it does a machine font's.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster/typeface.h"

namespace vesk::text {

class WebTypeface final : public raster::Typeface {
 public:
  // The family in `style` (bold 1, italic 2 or both), `pixel_height` high: "sans", "sans-serif",
  // "serif" and "monospace" are the browser's choice for them; any other family must be one the
  // browser has. Null, with why in `reason`, otherwise or where there is no browser.
  static std::shared_ptr<WebTypeface> open(std::string_view family, int pixel_height, int style,
                                           std::string& reason);

  int line_height() const override { return line_height_; }
  int ascent() const override { return ascent_; }
  std::int64_t width(std::string_view text, raster::TextEncoding encoding) override;
  raster::TextMask mask(std::string_view text, raster::TextEncoding encoding, std::int64_t from,
                        std::int64_t to) override;

  // The CSS font it draws with (for tests).
  const std::string& css_font() const { return css_font_; }

 private:
  WebTypeface(std::string css_font, int line_height, int ascent)
      : css_font_(std::move(css_font)), line_height_(line_height), ascent_(ascent) {}
  const std::string& utf8(std::string_view text, raster::TextEncoding encoding);

  std::string css_font_;
  int line_height_;
  int ascent_;
  std::string text_;  // the last string asked about, in UTF-8
  std::vector<std::uint8_t> coverage_;
};

}  // namespace vesk::text
