#include "platform/text/face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/text/color_bitmap.h"

namespace vesk::text {

struct Face::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Handles() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

namespace {

// Glyphs are drawn hinted, as FreeType renders them by default.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT;

// A font of bitmap strikes only, which FreeType cannot size freely: its metrics are a strike's,
// scaled; its glyphs too.
bool strikes_only(FT_Face face) {
  return !FT_IS_SCALABLE(face);
}

// The strike nearest above the em size (26.6 pixels), else the largest.
int strike_for(FT_Face face, long em) {
  int best = 0;
  for (int i = 1; i < face->num_fixed_sizes; ++i) {
    const long size = face->available_sizes[i].y_ppem;
    const long chosen = face->available_sizes[best].y_ppem;
    if (chosen < em ? size > chosen : size >= em && size < chosen) best = i;
  }
  return best;
}

// A metric of the selected strike (26.6 pixels) at the em size (26.6 pixels).
long strike_metric(FT_Face face, long value, long em) {
  const long ppem = 64L * std::max<long>(face->size->metrics.y_ppem, 1);
  return static_cast<long>(static_cast<long long>(value) * em / ppem);
}

bool set_size(FT_Face face, long em) {
  if (strikes_only(face)) return FT_Select_Size(face, strike_for(face, em)) == 0;
  return FT_Set_Char_Size(face, 0, em, 72, 72) == 0;
}

int rounded_height(FT_Face face, long em) {
  if (strikes_only(face)) {
    return static_cast<int>((strike_metric(face, face->size->metrics.height, em) + 32) >> 6);
  }
  if (FT_Set_Char_Size(face, 0, em, 72, 72) != 0) return -1;
  return static_cast<int>((face->size->metrics.height + 32) >> 6);
}

std::unique_ptr<Face::Handles> load(const FontFile& file, std::string& reason) {
  auto handles = std::make_unique<Face::Handles>();
  if (FT_Init_FreeType(&handles->library) != 0) {
    reason = "FreeType cannot be started.";
    return nullptr;
  }
  if (FT_New_Face(handles->library, file.path.c_str(), file.index, &handles->face) != 0) {
    reason = "The font file " + file.path + " cannot be read.";
    return nullptr;
  }
  // Strikes are scaled only for colour glyphs: grey bitmap fonts stay unused.
  const bool colour_strikes = FT_HAS_FIXED_SIZES(handles->face) && FT_HAS_COLOR(handles->face);
  if (!FT_IS_SCALABLE(handles->face) && !colour_strikes) {
    reason = "The font file " + file.path + " holds no outlines.";
    return nullptr;
  }
  return handles;
}

}  // namespace

std::unique_ptr<Face> Face::open(const FontFile& file, int pixel_height, std::string& reason) {
  std::unique_ptr<Handles> handles = load(file, reason);
  if (!handles) return nullptr;
  FT_Face face = handles->face;
  // The em at which the unrounded line height is exactly pixel_height, then the nearest em that
  // meets the rule should rounding inside FreeType move it.
  long first = 0;
  if (strikes_only(face)) {
    if (FT_Select_Size(face, strike_for(face, LONG_MAX)) != 0) {
      reason = "The font cannot be sized.";
      return nullptr;
    }
    const long height = std::max<long>(face->size->metrics.height, 1);
    first = std::max<long>(
        1, (64L * pixel_height * 64L * face->size->metrics.y_ppem + height / 2) / height);
  } else {
    const long units_height = std::max<long>(face->height, 1);
    first = std::max<long>(
        1, (64L * pixel_height * face->units_per_EM + units_height / 2) / units_height);
  }
  long em = first;
  for (long step = 0; step < 64; ++step) {
    if (rounded_height(face, first + step) == pixel_height) {
      em = first + step;
      break;
    }
    if (first - step >= 1 && rounded_height(face, first - step) == pixel_height) {
      em = first - step;
      break;
    }
    if (step == 63) {
      reason = "The font cannot be set " + std::to_string(pixel_height) + " pixels high.";
      return nullptr;
    }
  }
  if (!set_size(face, em)) {
    reason = "The font cannot be sized.";
    return nullptr;
  }
  return std::unique_ptr<Face>(new Face(std::move(handles), em));
}

std::unique_ptr<Face> Face::open_at_em(const FontFile& file, long em, std::string& reason) {
  std::unique_ptr<Handles> handles = load(file, reason);
  if (!handles) return nullptr;
  if (!set_size(handles->face, em)) {
    reason = "The font cannot be sized.";
    return nullptr;
  }
  return std::unique_ptr<Face>(new Face(std::move(handles), em));
}

Face::Face(std::unique_ptr<Handles> handles, long em) : handles_(std::move(handles)), em_(em) {
  FT_Face face = handles_->face;
  has_color_ = FT_HAS_COLOR(face);
  if (strikes_only(face)) {
    line_height_ =
        static_cast<int>((strike_metric(face, face->size->metrics.height, em) + 32) >> 6);
    ascent_ = static_cast<int>((strike_metric(face, face->size->metrics.ascender, em) + 63) >> 6);
    bitmap_scale_ = static_cast<double>(em) / (64.0 * face->size->metrics.y_ppem);
  } else {
    line_height_ = static_cast<int>((face->size->metrics.height + 32) >> 6);
    ascent_ = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  }
  // HarfBuzz reads the font's own tables for shaping and advances (its OpenType functions,
  // several times faster than asking FreeType for each advance), scaled to the em in 26.6
  // pixels: positions come out in 64ths of a pixel.
  hb_face_t* hb_face = hb_ft_face_create_referenced(face);
  hb_font_ = hb_font_create(hb_face);
  hb_face_destroy(hb_face);
  hb_ot_font_set_funcs(hb_font_);
  hb_font_set_scale(hb_font_, static_cast<int>(em), static_cast<int>(em));
}

Face::~Face() {
  hb_font_destroy(hb_font_);
}

bool Face::has_char(char32_t c) const {
  hb_codepoint_t glyph = 0;  // HarfBuzz keeps the font's character map at hand
  return hb_font_get_nominal_glyph(hb_font_, c, &glyph) != 0 && glyph != 0;
}

const GlyphImage& Face::glyph(std::uint32_t id) {
  if (const auto it = glyphs_.find(id); it != glyphs_.end()) return it->second;
  GlyphImage image;
  FT_Face face = handles_->face;
  const bool loaded =
      FT_Load_Glyph(face, id, has_color_ ? kLoadFlags | FT_LOAD_COLOR : kLoadFlags) == 0 &&
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  if (loaded && bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
    ColorBitmap color = scale_color_bitmap(
        bitmap.buffer, bitmap.pitch, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
        face->glyph->bitmap_left, face->glyph->bitmap_top, bitmap_scale_ > 0 ? bitmap_scale_ : 1.0);
    image.left = color.left;
    image.top = color.top;
    image.width = color.width;
    image.rows = color.rows;
    image.color = std::move(color.pixels);
  } else if (loaded && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap_scale_ == 0) {
    image.left = face->glyph->bitmap_left;
    image.top = face->glyph->bitmap_top;
    image.width = static_cast<int>(bitmap.width);
    image.rows = static_cast<int>(bitmap.rows);
    image.coverage.resize(static_cast<std::size_t>(image.width) * bitmap.rows);
    for (int r = 0; r < image.rows; ++r) {
      std::memcpy(image.coverage.data() + static_cast<std::size_t>(r) * bitmap.width,
                  bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch, bitmap.width);
    }
  }
  // A glyph that cannot be drawn stays blank (and is not asked for again).
  const std::size_t bytes = image.coverage.size() + image.color.size() * sizeof(std::uint32_t);
  if (glyphs_.size() >= kGlyphCacheCount || glyph_bytes_ + bytes > kGlyphCacheBytes) {
    glyphs_.clear();
    glyph_bytes_ = 0;
    ++generation_;
  }
  glyph_bytes_ += bytes;
  return glyphs_.emplace(id, std::move(image)).first->second;
}

}  // namespace vesk::text
