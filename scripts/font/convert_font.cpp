// Converts a scalable font into the built-in 16-row bitmap font of platform/raster: one glyph
// for each of the 256 bytes of Windows-1252, rendered hinted and without antialiasing.
// Usage: convert_font FONT.ttf OUTPUT.cpp "COMMAND LINE" LICENCE-FILE-NAME
// Built and run by scripts/font/convert-font; progress and the chosen metrics go to stderr.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCellHeight = 16;
constexpr int kMaxAdvance = 16;
constexpr int kDigitAdvance = 8;
constexpr int kNarrowLimit = 6;  // '-' and '.' must be narrower than this

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "convert_font: " << message << '\n';
  std::exit(1);
}

// Unicode code point of a Windows-1252 byte, or nullopt for control and undefined bytes.
std::optional<char32_t> cp1252_to_unicode(int byte) {
  // clang-format off
  static constexpr std::array<char32_t, 32> k80to9F = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  // clang-format on
  if (byte < 0x20 || byte == 0x7F) return std::nullopt;
  if (byte >= 0x80 && byte <= 0x9F) {
    char32_t u = k80to9F[byte - 0x80];
    if (u == 0) return std::nullopt;
    return u;
  }
  return static_cast<char32_t>(byte);  // ASCII and Latin-1 map to themselves
}

// A glyph as FreeType rendered it, before it is placed in the cell.
struct Rendered {
  int advance = 0;  // rounded, not yet clipped to kMaxAdvance
  int left = 0;     // bitmap_left: column of the bitmap's first pixel relative to the pen
  int top = 0;      // bitmap_top: rows from the baseline up to the bitmap's first row
  std::vector<std::vector<bool>> ink;  // [row][column]
  bool empty() const { return ink.empty(); }
};

Rendered render(FT_Face face, FT_UInt index) {
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) fail("cannot load a glyph");
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) fail("cannot render a glyph");
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) fail("bitmap is not mono");
  Rendered r;
  r.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  r.left = slot->bitmap_left;
  r.top = slot->bitmap_top;
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    std::vector<bool> row(bitmap.width);
    for (unsigned x = 0; x < bitmap.width; ++x) row[x] = (line[x / 8] >> (7 - x % 8)) & 1;
    r.ink.push_back(std::move(row));
  }
  return r;
}

int advance_of(FT_Face face, char32_t c) {
  FT_UInt index = FT_Get_Char_Index(face, c);
  if (index == 0) fail("the font has no glyph for a digit, '-' or '.'");
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) fail("cannot load a glyph");
  return static_cast<int>((face->glyph->advance.x + 32) >> 6);
}

// The largest pixel size at which every digit advances exactly kDigitAdvance and '-' and '.'
// stay narrow: the demo's axis labels are laid out for those widths.
int choose_pixel_size(FT_Face face) {
  for (int size = 32; size >= 6; --size) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) continue;
    bool digits = true;
    for (char32_t d = U'0'; d <= U'9'; ++d) digits = digits && advance_of(face, d) == kDigitAdvance;
    if (digits && advance_of(face, U'-') < kNarrowLimit && advance_of(face, U'.') < kNarrowLimit) {
      return size;
    }
  }
  fail("no pixel size gives digits 8 pixels wide with a narrow '-' and '.'");
}

// Ink pixels that fall outside rows 0..15 when the baseline is `ascent` rows down the cell.
long vertical_loss(const std::vector<Rendered>& glyphs, int ascent) {
  long lost = 0;
  for (const Rendered& g : glyphs) {
    for (std::size_t y = 0; y < g.ink.size(); ++y) {
      int row = ascent - g.top + static_cast<int>(y);
      if (row >= 0 && row < kCellHeight) continue;
      lost += std::count(g.ink[y].begin(), g.ink[y].end(), true);
    }
  }
  return lost;
}

// The baseline that loses the least ink; among equals, the one that centres the font's own line
// (ascender + descender) in the cell, so text sits where the font's designer put it.
int choose_ascent(FT_Face face, const std::vector<Rendered>& glyphs) {
  const int ascender = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
  const int descender = static_cast<int>((-face->size->metrics.descender + 32) >> 6);
  const int preferred = ascender + (kCellHeight - ascender - descender) / 2;
  int best = 0;
  long best_loss = -1;
  for (int ascent = 1; ascent < kCellHeight; ++ascent) {
    long loss = vertical_loss(glyphs, ascent);
    bool better = best_loss < 0 || loss < best_loss ||
                  (loss == best_loss && std::abs(ascent - preferred) < std::abs(best - preferred));
    if (better) {
      best = ascent;
      best_loss = loss;
    }
  }
  std::cerr << "font line: ascender " << ascender << ", descender " << descender
            << "; preferred ascent " << preferred << ", chosen " << best << " (" << best_loss
            << " ink pixels lost above or below the cell)\n";
  return best;
}

struct Cell {
  int advance = 0;
  std::array<std::uint16_t, kCellHeight> rows{};
};

// Places a rendering in its advance x 16 cell; ink outside the cell is dropped and counted.
Cell place(const Rendered& g, int ascent, long& lost) {
  Cell cell;
  cell.advance = std::min(g.advance, kMaxAdvance);
  for (std::size_t y = 0; y < g.ink.size(); ++y) {
    for (std::size_t x = 0; x < g.ink[y].size(); ++x) {
      if (!g.ink[y][x]) continue;
      int row = ascent - g.top + static_cast<int>(y);
      int col = g.left + static_cast<int>(x);
      if (row < 0 || row >= kCellHeight || col < 0 || col >= cell.advance) {
        ++lost;
        continue;
      }
      cell.rows[row] |= static_cast<std::uint16_t>(1u << col);
    }
  }
  return cell;
}

std::string name_entry(FT_Face face, FT_UShort id) {
  FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != id) continue;
    // Windows names are UTF-16BE; Macintosh Roman names are single bytes. Keep the ASCII.
    bool utf16 = name.platform_id == TT_PLATFORM_MICROSOFT;
    std::string text;
    for (FT_UInt j = utf16 ? 1 : 0; j < name.string_len; j += utf16 ? 2 : 1) {
      unsigned char c = name.string[j];
      if (c >= 0x20 && c < 0x7F) text += static_cast<char>(c);
    }
    if (!text.empty()) return text;
  }
  return "unknown";
}

std::string describe(int byte, std::optional<char32_t> u) {
  char text[32];
  if (!u) {
    std::snprintf(text, sizeof text, "0x%02X no character", byte);
  } else if (*u >= 0x21 && *u < 0x7F && *u != '\\') {
    std::snprintf(text, sizeof text, "0x%02X '%c'", byte, static_cast<char>(*u));
  } else {
    std::snprintf(text, sizeof text, "0x%02X U+%04X", byte, static_cast<unsigned>(*u));
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) fail("usage: convert_font FONT OUTPUT COMMAND LICENCE-NAME");
  const std::string font_path = argv[1], output = argv[2], command = argv[3], licence = argv[4];

  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) fail("cannot start FreeType");
  FT_Face face;
  if (FT_New_Face(library, font_path.c_str(), 0, &face) != 0) fail("cannot open " + font_path);
  FT_Int major, minor, patch;
  FT_Library_Version(library, &major, &minor, &patch);

  const int size = choose_pixel_size(face);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) fail("cannot set the size");
  std::cerr << "pixel size " << size << '\n';

  // Bytes without a character share the font's missing-glyph box, so stray control characters
  // in drawn text stay visible instead of vanishing.
  std::vector<Rendered> rendered;
  std::array<std::optional<char32_t>, 256> chars;
  for (int byte = 0; byte < 256; ++byte) {
    chars[byte] = cp1252_to_unicode(byte);
    FT_UInt index = chars[byte] ? FT_Get_Char_Index(face, *chars[byte]) : 0;
    if (chars[byte] && index == 0) {
      std::cerr << "warning: no glyph for " << describe(byte, chars[byte]) << ", using the box\n";
    }
    rendered.push_back(render(face, index));
  }

  const int ascent = choose_ascent(face, rendered);
  std::array<Cell, 256> cells;
  for (int byte = 0; byte < 256; ++byte) {
    const Rendered& g = rendered[byte];
    long lost = 0;
    cells[byte] = place(g, ascent, lost);
    if (g.advance > kMaxAdvance) {
      std::cerr << "clipped " << describe(byte, chars[byte]) << ": advance " << g.advance << " -> "
                << kMaxAdvance << '\n';
    }
    if (lost > 0) {
      std::cerr << "clipped " << describe(byte, chars[byte]) << ": " << lost
                << " ink pixels outside the cell\n";
    }
  }

  std::ostringstream out;
  out << "// Generated by scripts/font/convert-font; do not edit.\n"
      << "// Command: " << command << "\n"
      << "// Font: " << face->family_name << ' ' << face->style_name << ", "
      << name_entry(face, TT_NAME_ID_VERSION_STRING) << ".\n"
      << "// Rendered at " << size << " pixels per em, hinted, without antialiasing, by FreeType "
      << major << '.' << minor << '.' << patch << ".\n"
      << "// Licence of the font: " << licence << " (beside this file).\n"
      << "// Bytes 0x00-0x1F, 0x7F and the undefined 0x81, 0x8D, 0x8F, 0x90, 0x9D show the\n"
      << "// font's missing-glyph box. Each entry: advance, then 16 rows, top first; bit x of a\n"
      << "// row is column x, bit 0 leftmost.\n\n"
      << "#include \"platform/raster/font.h\"\n\n"
      << "namespace vesk::raster {\n\n"
      << "const int kSystemFontAscent = " << ascent << ";\n\n"
      << "// clang-format off\n"
      << "const std::array<Glyph, 256> kSystemFontGlyphs = {{\n";
  char hex[16];
  for (int byte = 0; byte < 256; ++byte) {
    const Cell& c = cells[byte];
    std::snprintf(hex, sizeof hex, "  {%2d, {", c.advance);
    out << hex;
    for (int y = 0; y < kCellHeight; ++y) {
      std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(c.rows[y]));
      out << hex << (y + 1 < kCellHeight ? "," : "}},\n");
      if (y == 7) out << "  // " << describe(byte, chars[byte]) << "\n         ";
    }
  }
  out << "}};\n// clang-format on\n\n}  // namespace vesk::raster\n";

  std::ofstream file(output, std::ios::binary);
  file << out.str();
  file.close();
  if (!file) fail("cannot write " + output);

  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
