/*
 * Shapes strings into placed glyphs and turns ranges of them into masks for drawing. A string is
 * decoded, cut into clusters and given a face for each; the itemizer's runs then go through
 * HarfBuzz one by one, and the layout is kept in a cache, most recently used first. Drawing hands
 * out either the glyphs themselves or one coverage bitmap, with colour glyphs beside them. Faces
 * are known by their index in one list that only grows, so the indices in cached layouts stay
 * valid. The working buffers and caches are shared by the calls without a lock, so callers must
 * take turns, and a mask points into them until the next call.
 */
#include "platform/text/machine_font.h"

#include <hb.h>

#include <algorithm>
#include <cassert>
#include <climits>

#include "platform/text/itemize.h"

namespace vesk::text {
namespace {

// Controls never take a fallback face: no font draws them.
bool control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Rounded to the nearest whole pixel, halves up.
std::int64_t whole_pixels(std::int64_t v26_6) {
  // The shift rounds down, so negative values follow the same rule: 96 (1.5 pixels) gives 128 >> 6
  // = 2, and -96 gives -64 >> 6 = -1.
  return (v26_6 + 32) >> 6;
}

}  // namespace

std::shared_ptr<MachineFont> MachineFont::open(std::string_view family, int pixel_height, int style,
                                               std::string& reason) {
  std::optional<FontFile> file = find_font(family, style, reason);
  if (!file) return nullptr;
  std::unique_ptr<Face> face = Face::open(*file, pixel_height, reason);
  if (!face) return nullptr;
  return std::shared_ptr<MachineFont>(
      new MachineFont(std::move(*file), std::string(family), style, std::move(face)));
}

MachineFont::MachineFont(FontFile file, std::string family, int style, std::unique_ptr<Face> face)
    : file_(std::move(file)),
      family_(std::move(family)),
      style_(style),
      buffer_(hb_buffer_create()) {
  // Face 0 is the requested font. It sets the em size of the faces opened later and is the answer
  // when no other face has a character.
  faces_.push_back(std::move(face));
  ascii_faces_.fill(kNoFace);
  // Joiners and variation selectors steer shaping and then leave no glyph behind.
  hb_buffer_set_flags(buffer_, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
}

MachineFont::~MachineFont() {
  hb_buffer_destroy(buffer_);
}

std::uint32_t MachineFont::face_for(char32_t c) {
  if (c < ascii_faces_.size() && ascii_faces_[c] != kNoFace) return ascii_faces_[c];
  const std::uint32_t face = choose_face(c);
  if (c < ascii_faces_.size()) ascii_faces_[c] = face;
  return face;
}

// Tries the requested face, then remembered answers, then the fallback list in its order. Files
// are opened only when a character needs them.
std::uint32_t MachineFont::choose_face(char32_t c) {
  if (faces_[0]->has_char(c) || control(c)) return 0;
  if (const auto it = face_of_char_.find(c); it != face_of_char_.end()) return it->second;
  if (!fallbacks_) {
    // The list is longer than the number of faces that may be opened, since candidates that lack
    // the character or fail to open are passed over.
    fallbacks_ = fallback_fonts(family_, style_, 4 * kFallbackFaces);
    fallback_face_.assign(fallbacks_->size(), std::nullopt);
  }
  std::uint32_t chosen = 0;
  for (std::size_t i = 0; i < fallbacks_->size(); ++i) {
    const FontFile& candidate = (*fallbacks_)[i];
    // The character set comes with the match, so a candidate can be ruled out without opening its
    // file. The opened face is still asked below before it is chosen.
    if (!candidate.covers(c)) continue;
    if (!fallback_face_[i]) {
      // The count includes face 0, and the emoji face once it is open. At the limit the search
      // ends with face 0.
      if (faces_.size() > kFallbackFaces) break;
      std::string ignored;
      std::unique_ptr<Face> face = Face::open_at_em(candidate, faces_[0]->em(), ignored);
      if (!face) continue;
      fallback_face_[i] = static_cast<std::uint32_t>(faces_.size());
      faces_.push_back(std::move(face));
    }
    if (faces_[*fallback_face_[i]]->has_char(c)) {
      chosen = *fallback_face_[i];
      break;
    }
  }
  // Face 0 is remembered as an answer too, so a character that no candidate has is not searched
  // for again until the map is cleared.
  if (face_of_char_.size() >= kCharFaces) face_of_char_.clear();
  face_of_char_.emplace(c, chosen);
  return chosen;
}

std::optional<std::uint32_t> MachineFont::emoji_face() {
  if (!emoji_face_) {
    // The outer optional says that the font was looked for, the inner one whether it was found.
    // Setting the outer one first makes a failure stick, so the search runs once.
    emoji_face_.emplace();
    std::string ignored;
    if (const std::optional<FontFile> file = emoji_font()) {
      if (std::unique_ptr<Face> face = Face::open_at_em(*file, faces_[0]->em(), ignored)) {
        *emoji_face_ = static_cast<std::uint32_t>(faces_.size());
        faces_.push_back(std::move(face));
      }
    }
  }
  return *emoji_face_;
}

std::uint32_t MachineFont::face_for_cluster(std::span<const char32_t> cluster) {
  if (cluster.size() == 1 && cluster[0] < 0x80) return face_for(cluster[0]);  // most text
  if (wants_emoji(cluster)) {
    const std::optional<std::uint32_t> emoji = emoji_face();
    if (emoji && faces_[*emoji]->has_char(cluster[0])) return *emoji;
  }
  const std::uint32_t face = face_for(cluster[0]);
  const auto has_all = [&](std::uint32_t f) {
    return std::all_of(cluster.begin(), cluster.end(), [&](char32_t c) {
      return default_ignorable(c) || control(c) || faces_[f]->has_char(c);
    });
  };
  // A mark the face lacks would be its box beside the letter: a face with the whole cluster.
  if (cluster.size() > 1 && !has_all(face)) {
    // Looks among the faces already open, in order, and opens none. If none has the whole cluster,
    // the face of its first character stays.
    for (std::uint32_t f = 0; f < faces_.size(); ++f) {
      if (has_all(f)) return f;
    }
  }
  return face;
}

void MachineFont::shape(std::string_view text, raster::TextEncoding encoding, Layout& out) {
  chars_.clear();
  raster::for_each_char(text, encoding, [this](char32_t c) { chars_.push_back(c); });
  char_faces_.resize(chars_.size());
  out.color = false;
  for (std::size_t start = 0; start < chars_.size();) {
    const std::size_t end = cluster_end(chars_, start);
    const std::uint32_t face =
        face_for_cluster(std::span<const char32_t>(chars_).subspan(start, end - start));
    std::fill(char_faces_.begin() + static_cast<std::ptrdiff_t>(start),
              char_faces_.begin() + static_cast<std::ptrdiff_t>(end), face);
    out.color = out.color || faces_[face]->has_color();
    start = end;
  }

  // The layout may be a recycled entry or the scratch one, so the glyphs, mask and drawn flag of
  // its former string must go.
  out.glyphs.clear();
  out.mask.clear();
  out.drawn = false;
  std::int64_t pen = 0;  // 26.6
  // Runs come in visual order, so one pen moves left to right through them whatever their
  // direction.
  for (const TextRun& run : itemizer_.itemize(chars_, char_faces_)) {
    // Clearing also drops the direction, script and language of the last run, hence they are set
    // again for each.
    hb_buffer_clear_contents(buffer_);
    // The whole string goes in as context, so that shaping at a run's edges sees its neighbours.
    hb_buffer_add_utf32(buffer_, reinterpret_cast<const std::uint32_t*>(chars_.data()),
                        static_cast<int>(chars_.size()), run.start,
                        static_cast<int>(run.end - run.start));
    hb_buffer_set_direction(buffer_, run.right_to_left() ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, run.script);
    hb_buffer_set_language(buffer_, hb_language_get_default());
    hb_shape(faces_[run.face]->hb_font(), buffer_, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer_, &count);
    // A right-to-left run comes out of HarfBuzz in visual order too, left to right.
    for (unsigned g = 0; g < count; ++g) {
      // The pen stays in 26.6 and only the placed position is rounded, so errors do not add up:
      // after three advances of 666 (10.4 pixels) it is at 1998, pixel 31, where rounding each
      // advance would give 30. The cluster is an index into the whole string, not into the run,
      // because the whole string was passed in.
      out.glyphs.push_back({info[g].codepoint, run.face, whole_pixels(pen + position[g].x_offset),
                            static_cast<int>(whole_pixels(position[g].y_offset)), info[g].cluster});
      pen += position[g].x_advance;
    }
  }
  out.width = std::max<std::int64_t>(0, whole_pixels(pen));
}

std::vector<MachineFont::Placed> MachineFont::placed(std::string_view text,
                                                     raster::TextEncoding encoding) {
  // Returns a copy, since the layout itself may be recycled by the next call.
  return layout(text, encoding).glyphs;
}

// The map's keys view the text inside the list's entries, which do not move when the list is
// reordered. The reference returned holds until the next call, which may recycle or overwrite the
// layout.
MachineFont::Layout& MachineFont::layout(std::string_view text, raster::TextEncoding encoding) {
  // The key is the bytes alone, and the same bytes can mean other characters in another encoding,
  // so a change of encoding empties the cache.
  if (encoding != cached_encoding_) {
    entries_.clear();
    recent_.clear();
    cached_bytes_ = 0;
    cached_encoding_ = encoding;
  }
  if (const auto it = entries_.find(text); it != entries_.end()) {
    recent_.splice(recent_.begin(), recent_, it->second);
    return it->second->layout;
  }
  if (text.size() > kCachedTextBytes) {
    shape(text, encoding, scratch_);
    return scratch_;
  }
  // Reuse the least recent entry's storage when the cache is full: no allocation in the steady
  // state of a program that draws ever new strings.
  if (recent_.size() >= kLayoutStrings) {
    auto last = std::prev(recent_.end());
    // The key must go before the entry's text is overwritten, and its bytes must be taken off
    // while it still has the contents they were counted for.
    entries_.erase(std::string_view(last->text));
    cached_bytes_ -= last->bytes();
    recent_.splice(recent_.begin(), recent_, last);
  } else {
    recent_.emplace_front();
  }
  Entry& entry = recent_.front();
  entry.text.assign(text);
  shape(text, encoding, entry.layout);
  entries_.emplace(std::string_view(entry.text), recent_.begin());
  cached_bytes_ += entry.bytes();
  trim();
  return recent_.front().layout;
}

// Drops the least recent entries until the total fits, but keeps the front one even when it is too
// large alone, because the caller is still using it.
void MachineFont::trim() {
  while (cached_bytes_ > kLayoutBytes && recent_.size() > 1) {
    Entry& last = recent_.back();
    entries_.erase(std::string_view(last.text));
    cached_bytes_ -= last.bytes();
    recent_.pop_back();
  }
}

std::int64_t MachineFont::width(std::string_view text, raster::TextEncoding encoding) {
  // Measuring fills the same cache as drawing, so a short string measured and then drawn is shaped
  // once.
  return layout(text, encoding).width;
}

void MachineFont::draw(const Layout& layout, std::int64_t from, std::int64_t to,
                       std::vector<std::uint8_t>& out) {
  const auto w = static_cast<std::size_t>(to - from);
  const int height = line_height();
  const int baseline = ascent();
  out.assign(w * static_cast<std::size_t>(height), 0);
  for (const Placed& placed : layout.glyphs) {
    const std::int64_t reach = 8 * std::int64_t{height};  // no glyph reaches further from its pen
    if (placed.x > to + reach || placed.x < from - reach) continue;
    const GlyphImage& image = faces_[placed.face]->glyph(placed.glyph);
    if (image.coverage.empty()) continue;  // blank, or in colour
    const std::int64_t left = placed.x + image.left - from;
    // Rows count down from the top of the line, while the glyph's top and y count up from the
    // baseline: baseline 12, top 9 and y 0 start at row 3.
    const std::int64_t top = std::int64_t{baseline} - image.top - placed.y;
    // Clips the glyph to the range. With from 100, a pen at 98 and an image left of 1, left is -1,
    // so column 0 is skipped and column 1 lands on the first pixel.
    const std::int64_t c0 = std::max<std::int64_t>(0, -left);
    const std::int64_t c1 =
        std::min<std::int64_t>(image.width, static_cast<std::int64_t>(w) - left);
    const std::int64_t r0 = std::max<std::int64_t>(0, -top);
    const std::int64_t r1 = std::min<std::int64_t>(image.rows, height - top);
    for (std::int64_t r = r0; r < r1; ++r) {
      const std::uint8_t* in = image.coverage.data() + r * image.width;
      std::uint8_t* row = out.data() + (top + r) * static_cast<std::int64_t>(w) + left;
      // Where glyphs overlap the pixel takes the larger coverage: no pixel is inked more than
      // by one glyph, and the loop is a few vector instructions a row.
      for (std::int64_t c = c0; c < c1; ++c) row[c] = std::max(row[c], in[c]);
    }
  }
}

// Lists the glyphs for drawing one by one, with pointers into the faces' caches. False means the
// list must not be used: two glyphs share columns, where draw() would have merged them, or a cache
// started over.
bool MachineFont::glyphs_apart(const Layout& layout, std::int64_t from, std::int64_t to) {
  glyphs_.clear();
  generations_.clear();
  for (const auto& face : faces_) generations_.push_back(face->generation());
  const int baseline = ascent();
  const std::int64_t reach = 8 * std::int64_t{line_height()};
  std::int64_t end = INT64_MIN;  // the right edge of the ink so far
  for (const Placed& placed : layout.glyphs) {
    if (placed.x > to + reach || placed.x < from - reach) continue;
    const GlyphImage& image = faces_[placed.face]->glyph(placed.glyph);
    if (image.coverage.empty()) continue;  // blank, or in colour
    const std::int64_t left = placed.x + image.left;
    // Glyphs that just touch pass: after ink over columns 10 to 17, end is 18, so a left of 18 is
    // accepted and 17 is not.
    if (left < end) return false;
    end = left + image.width;
    glyphs_.push_back({left, std::int64_t{baseline} - image.top - placed.y, image.width, image.rows,
                       image.coverage.data()});
  }
  // Checked after the loop, because rendering a later glyph can start a cache over and leave the
  // pointers already listed without their pixels.
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i]->generation() != generations_[i]) return false;
  }
  return true;
}

void MachineFont::collect_color_glyphs(const Layout& layout, std::int64_t from, std::int64_t to) {
  color_glyphs_.clear();
  color_pixels_.clear();
  const int baseline = ascent();
  const std::int64_t reach = 8 * std::int64_t{line_height()};
  for (const Placed& placed : layout.glyphs) {
    if (placed.x > to + reach || placed.x < from - reach) continue;
    if (!faces_[placed.face]->has_color()) continue;
    const GlyphImage& image = faces_[placed.face]->glyph(placed.glyph);
    const std::int64_t left = placed.x + image.left;
    if (image.color.empty() || left >= to || left + image.width <= from) continue;
    color_glyphs_.push_back(
        {left, std::int64_t{baseline} - image.top - placed.y, image.width, image.rows, nullptr});
    color_pixels_.insert(color_pixels_.end(), image.color.begin(), image.color.end());
  }
  // Pointers only now that the pixels have stopped moving.
  const std::uint32_t* pixels = color_pixels_.data();
  // The pixels lie in the order of the glyphs, width times rows each: after a glyph of 20 x 20 the
  // next one starts at 400.
  for (raster::ColorGlyph& glyph : color_glyphs_) {
    glyph.pixels = pixels;
    pixels += static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows);
  }
}

raster::TextMask MachineFont::mask(std::string_view text, raster::TextEncoding encoding,
                                   std::int64_t from, std::int64_t to) {
  Layout& laid = layout(text, encoding);
  // The caller clips the range to the string first; an empty range is not accepted.
  assert(0 <= from && from < to && to <= laid.width);
  const int height = line_height();
  raster::TextMask mask;
  mask.height = height;
  if (laid.color) {
    // First: what follows may start a glyph cache over, which these copies do not mind.
    collect_color_glyphs(laid, from, to);
    mask.color_glyphs = color_glyphs_.data();
    mask.color_glyph_count = color_glyphs_.size();
  }
  // The scratch layout is overwritten by the next long string, so a mask kept there would gain
  // nothing; very large masks are not kept either.
  const bool kept =
      &laid != &scratch_ &&
      static_cast<std::uint64_t>(laid.width) * static_cast<std::uint64_t>(height) <= kMaskBytes;
  // A string drawn once is most likely drawn once only: its glyphs go straight to the page.
  const bool first = !laid.drawn;
  laid.drawn = true;
  // From its second drawing a cached string takes the mask path below, and so does a first drawing
  // whose glyphs overlap. Strings that are not kept try this path each time.
  if ((!kept || first) && laid.mask.empty() && glyphs_apart(laid, from, to)) {
    mask.left = from;
    mask.width = static_cast<int>(to - from);
    mask.glyphs = glyphs_.data();
    mask.glyph_count = glyphs_.size();
    return mask;
  }
  if (kept) {
    if (laid.mask.empty()) {
      // Draws the whole string rather than the range asked for, so that later calls with other
      // ranges reuse the mask. It therefore starts at 0, not at from.
      draw(laid, 0, laid.width, laid.mask);
      cached_bytes_ += laid.mask.size();
      trim();  // the string is the most recent: it stays
    }
    mask.left = 0;
    mask.width = static_cast<int>(laid.width);
    mask.coverage = laid.mask.data();
  } else {
    // Nothing is kept here, so just the range is drawn, into a buffer the next such call
    // overwrites.
    draw(laid, from, to, coverage_);
    mask.left = from;
    mask.width = static_cast<int>(to - from);
    mask.coverage = coverage_.data();
  }
  mask.stride = mask.width;
  return mask;
}

}  // namespace vesk::text
