#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::text {

// Style bits of a font request, the public values.
enum FontStyle : int { kRegular = 0, kBold = 1, kItalic = 2 };

// One face of a font file on the machine.
struct FontFile {
  std::string path;
  int index = 0;  // the face in a collection
  std::string family;

  // True when the file has a glyph for `c` (as fontconfig read it from the file).
  bool covers(char32_t c) const;

  std::shared_ptr<void> charset;  // the file's characters, fontconfig's own set
};

// Both calls below remember their answers, for any thread: the last kRememberedMatches matches
// (failures too) and kRememberedFallbacks fallback lists, the oldest forgotten first: a family
// installed or removed while the program runs may keep its earlier answer until then.
constexpr std::size_t kRememberedMatches = 256;
constexpr std::size_t kRememberedFallbacks = 32;

// The face fontconfig matches for a family and style, when it is that family: one of the
// matched face's family names equals `family` ignoring case, or `family` is one of the generic
// names sans, sans-serif, serif and monospace. Any other match (fontconfig falls back to some
// family when it has none of that name, or stands a metric alias in for it) is nullopt, with
// why in `reason`.
std::optional<FontFile> find_font(std::string_view family, int style, std::string& reason);

// The faces fontconfig orders after the match for the same request, for characters the matched
// face lacks: at most `limit`, best first, without the matched face itself.
std::vector<FontFile> fallback_fonts(std::string_view family, int style, std::size_t limit);

// The machine's colour emoji font: the face fontconfig matches for "emoji" in colour, nullopt
// when what it matches has no colour glyphs (no such font is installed).
std::optional<FontFile> emoji_font();

}  // namespace vesk::text
