#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/raster/typeface.h"
#include "platform/text/face.h"
#include "platform/text/font_files.h"
#include "platform/text/itemize.h"

struct hb_buffer_t;

namespace vesk::text {

// A font of the machine at one line height: its face, the faces fontconfig orders after it for
// characters it lacks, the machine's colour emoji face, and the strings laid out in it. A string
// is split into runs of one face, script and direction (itemize.h), each shaped by HarfBuzz, the
// runs placed in the order the bidirectional algorithm gives, on whole pixels, and drawn as the
// union of their glyphs' coverage, glyphs in colour over it.
//
// Memory is bounded: at most kLayoutStrings laid-out strings of up to kCachedTextBytes bytes
// each, kLayoutBytes in all (their glyph lists and the coverage of their boxes, itself cached
// only up to kMaskBytes a string); the least recently drawn go first. Each face keeps at most
// Face::kGlyphCacheBytes of glyphs, and at most kFallbackFaces faces are opened (and the emoji
// face).
class MachineFont final : public raster::Typeface {
 public:
  static constexpr std::size_t kLayoutStrings = 1024;
  static constexpr std::size_t kLayoutBytes = 4u << 20;
  static constexpr std::size_t kCachedTextBytes = 256;
  static constexpr std::size_t kMaskBytes = 256u << 10;
  static constexpr std::size_t kFallbackFaces = 8;

  // The family as find_font matches it, in `style`, `pixel_height` high. Null, with why in
  // `reason`, when the machine does not have it or it cannot be used.
  static std::shared_ptr<MachineFont> open(std::string_view family, int pixel_height, int style,
                                           std::string& reason);
  ~MachineFont() override;

  int line_height() const override { return faces_[0]->line_height(); }
  int ascent() const override { return faces_[0]->ascent(); }
  std::int64_t width(std::string_view text, raster::TextEncoding encoding) override;
  raster::TextMask mask(std::string_view text, raster::TextEncoding encoding, std::int64_t from,
                        std::int64_t to) override;

  // For tests and benchmarks: the matched file and the em size (26.6 pixels) of its face.
  const FontFile& file() const { return file_; }
  long em() const { return faces_[0]->em(); }

  struct Placed {
    std::uint32_t glyph = 0;
    std::uint32_t face = 0;     // index into faces_
    std::int64_t x = 0;         // the pen's box column
    int y = 0;                  // rows the glyph is raised
    std::uint32_t cluster = 0;  // the string's character the glyph's cluster starts at
  };
  // For tests: the glyphs of `text`, left to right as drawn; and whether a face has colours.
  std::vector<Placed> placed(std::string_view text, raster::TextEncoding encoding);
  bool face_has_color(std::uint32_t face) const { return faces_.at(face)->has_color(); }

 private:
  struct Layout {
    std::vector<Placed> glyphs;
    std::int64_t width = 0;
    std::vector<std::uint8_t> mask;  // the whole box, from its second drawing, when small
    bool drawn = false;
    bool color = false;  // some glyph comes from a face with colours
  };
  struct Entry {
    std::string text;
    Layout layout;
    std::size_t bytes() const {
      return text.size() + layout.glyphs.size() * sizeof(Placed) + layout.mask.size();
    }
  };

  MachineFont(FontFile file, std::string family, int style, std::unique_ptr<Face> face);
  // The layout of `text`: from the cache, or made (and kept, when short enough).
  Layout& layout(std::string_view text, raster::TextEncoding encoding);
  void shape(std::string_view text, raster::TextEncoding encoding, Layout& out);
  // Drops the least recently drawn strings until the cache is within kLayoutBytes.
  void trim();
  // The face to draw `c` with: this font's when it has the character, else the first fallback
  // face that has it, else this font's (its missing-glyph box).
  std::uint32_t face_for(char32_t c);
  std::uint32_t choose_face(char32_t c);  // the same, without the table of ASCII's faces
  // The face to draw a cluster with: the emoji face when the cluster is an emoji it has, else
  // its first character's, unless that face lacks a mark of it that an open face has with the
  // rest.
  std::uint32_t face_for_cluster(std::span<const char32_t> cluster);
  // The machine's colour emoji face, opened on first need; nullopt when it has none.
  std::optional<std::uint32_t> emoji_face();
  // Copies of the colour glyphs near box columns [from, to) into color_glyphs_: they stay valid
  // whatever the glyph caches do afterwards.
  void collect_color_glyphs(const Layout& layout, std::int64_t from, std::int64_t to);
  // Coverage of box columns [from, to) into `out`, (to - from) x line_height bytes.
  void draw(const Layout& layout, std::int64_t from, std::int64_t to,
            std::vector<std::uint8_t>& out);
  // The glyphs near box columns [from, to) into glyphs_; false when some overlap (or the glyph
  // caches started over on the way, leaving glyphs_ pointing at freed coverage).
  bool glyphs_apart(const Layout& layout, std::int64_t from, std::int64_t to);

  FontFile file_;
  std::string family_;
  int style_;
  std::vector<std::unique_ptr<Face>> faces_;

  std::optional<std::vector<FontFile>> fallbacks_;            // asked of fontconfig on first need
  std::vector<std::optional<std::uint32_t>> fallback_face_;   // face index, when opened
  std::unordered_map<char32_t, std::uint32_t> face_of_char_;  // cleared past kCharFaces
  static constexpr std::size_t kCharFaces = 4096;
  // The faces of ASCII characters once chosen, the most common by far: no lookup at all.
  static constexpr std::uint32_t kNoFace = UINT32_MAX;
  std::array<std::uint32_t, 128> ascii_faces_;
  std::optional<std::optional<std::uint32_t>> emoji_face_;  // once looked for

  std::list<Entry> recent_;  // most recently drawn first
  std::unordered_map<std::string_view, std::list<Entry>::iterator> entries_;
  std::size_t cached_bytes_ = 0;
  raster::TextEncoding cached_encoding_ = raster::TextEncoding::windows_1252;

  Layout scratch_;                      // a long string's layout, not kept
  std::vector<std::uint8_t> coverage_;  // a mask not kept
  std::vector<raster::TextGlyph> glyphs_;
  std::vector<raster::ColorGlyph> color_glyphs_;
  std::vector<std::uint32_t> color_pixels_;  // theirs, one after the other
  std::vector<std::uint64_t> generations_;
  std::vector<char32_t> chars_;
  std::vector<std::uint32_t> char_faces_;
  Itemizer itemizer_;
  hb_buffer_t* buffer_ = nullptr;
};

}  // namespace vesk::text
