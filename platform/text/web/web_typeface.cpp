/*
 * Turns a family, style and line height into a CSS font string once, in open, and afterwards hands
 * that string with UTF-8 text to the browser functions declared below. Opening first asks whether
 * there is a browser and the family, then measures the font to find its em size and baseline.
 * Measuring and drawing share text_ for the converted string, and mask draws into coverage_, so
 * both buffers are reused from call to call.
 */
#include "platform/text/web/web_typeface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

extern "C" {
// web_typeface.js, on the calling thread. Whether the browser has the family of `css_font` (a
// CSS font list ending in the family, no generic family after it): 1 yes, 0 no, -1 no browser.
int vesk_font_exists(const char* css_font);
// The font's ascent and descent in pixels at `size` pixels to the em.
void vesk_font_extent(const char* css_font, double* ascent_descent);
// `length` counts bytes of UTF-8, not characters, here and in vesk_font_mask.
double vesk_font_width(const char* css_font, const char* utf8, int length);
// Coverage (0..255) of box columns [from, from + width), `height` rows, baseline at `ascent`.
void vesk_font_mask(const char* css_font, const char* utf8, int length, double from, int width,
                    int height, int ascent, std::uint8_t* coverage);
}

namespace vesk::text {
namespace {

// Extents are measured at this many pixels to the em, then scaled in proportion to the size
// wanted.
constexpr double kProbeSize = 100;
// Under node, outside a page.
constexpr const char* kNoBrowser =
    ": machine fonts are not available here (only the built-in font)";
// The style bits, as FontStyle (font_files.h) has them.
constexpr int kBold = 1;
constexpr int kItalic = 2;

// On a match `css` gets the bare keyword, since CSS reads a quoted one as an ordinary family name;
// otherwise it is left untouched.
bool generic(std::string_view family, std::string& css) {
  static constexpr std::pair<std::string_view, std::string_view> kGeneric[] = {
      {"sans", "sans-serif"},
      {"sans-serif", "sans-serif"},
      {"serif", "serif"},
      {"monospace", "monospace"}};
  for (const auto& [name, as] : kGeneric) {
    // Lengths must agree too, so "sans" does not match as a prefix of "sans-serif". Only the
    // family is lowered: names in the table must be lower case.
    if (std::equal(family.begin(), family.end(), name.begin(), name.end(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == b;
        })) {
      css = as;
      return true;
    }
  }
  return false;
}

// A CSS string: quotes and backslashes are escaped so that the name cannot end it early.
std::string quoted(std::string_view family) {
  std::string out = "\"";
  for (char c : family) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// CSS wants style and weight before the size and the family last: style 3 at 20 gives italic bold
// 20.0000px and the family.
std::string font_string(const std::string& family, int style, double size) {
  char pixels[32];
  std::snprintf(pixels, sizeof pixels, "%.4fpx ", size);
  return std::string((style & kItalic) ? "italic " : "") + ((style & kBold) ? "bold " : "") +
         pixels + family;
}

}  // namespace

std::shared_ptr<WebTypeface> WebTypeface::open(std::string_view family, int pixel_height, int style,
                                               std::string& reason) {
  std::string css;
  if (!generic(family, css)) {
    css = quoted(family);
    const int exists = vesk_font_exists(font_string(css, style, kProbeSize).c_str());
    if (exists < 0) {
      reason = std::string(family) + kNoBrowser;
      return nullptr;
    }
    if (exists == 0) {
      reason = "The font family \"" + std::string(family) + "\" is not installed.";
      return nullptr;
    }
  } else if (vesk_font_exists(font_string(css, style, kProbeSize).c_str()) < 0) {
    reason = "Fonts of a browser are not available here.";
    return nullptr;
  }
  // The em that makes the font's line height pixel_height, as on the desktop.
  double extent[2] = {0, 0};
  vesk_font_extent(font_string(css, style, kProbeSize).c_str(), extent);
  const double line = extent[0] + extent[1];
  // Written negated so that a NaN is refused along with zero, before the division below.
  if (!(line > 0)) {
    reason = "The font cannot be sized.";
    return nullptr;
  }
  // With extents 90 and 25 and a pixel_height of 23, size is 100 * 23 / 115 = 20 and the ascent 90
  // * 20 / 100 = 18.
  const double size = kProbeSize * pixel_height / line;
  const int ascent =
      std::clamp(static_cast<int>(std::lround(extent[0] * size / kProbeSize)), 0, pixel_height);
  return std::shared_ptr<WebTypeface>(
      new WebTypeface(font_string(css, style, size), pixel_height, ascent));
}

// The reference is to text_, so the next call overwrites what it shows.
const std::string& WebTypeface::utf8(std::string_view text, raster::TextEncoding encoding) {
  text_ =
      encoding == raster::TextEncoding::utf8 ? std::string(text) : raster::to_utf8(text, encoding);
  return text_;
}

std::int64_t WebTypeface::width(std::string_view text, raster::TextEncoding encoding) {
  const std::string& s = utf8(text, encoding);
  if (s.empty()) return 0;
  return std::llround(vesk_font_width(css_font_.c_str(), s.data(), static_cast<int>(s.size())));
}

raster::TextMask WebTypeface::mask(std::string_view text, raster::TextEncoding encoding,
                                   std::int64_t from, std::int64_t to) {
  const std::string& s = utf8(text, encoding);
  const int width = static_cast<int>(std::max<std::int64_t>(to - from, 0));
  // Zeroed each time, so an empty string yields a blank mask; a reversed range has width 0.
  coverage_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(line_height_), 0);
  if (width > 0 && !s.empty()) {
    vesk_font_mask(css_font_.c_str(), s.data(), static_cast<int>(s.size()),
                   static_cast<double>(from), width, line_height_, ascent_, coverage_.data());
  }
  raster::TextMask mask;
  mask.left = from;
  mask.width = width;
  mask.height = line_height_;
  mask.stride = width;
  // Borrowed from coverage_: valid until the next mask call or the font's end.
  mask.coverage = coverage_.data();
  return mask;
}

}  // namespace vesk::text
