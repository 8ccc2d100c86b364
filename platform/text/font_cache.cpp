#include "platform/text/font_cache.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/text/open_font.h"

namespace vesk::text {
namespace {

struct Request {
  std::string family;
  int pixel_height = 0;
  int style = 0;

  bool is(std::string_view f, int h, int s) const {
    return pixel_height == h && style == s && family == f;
  }
};

}  // namespace

struct FontCache::State {
  struct Idle {
    Request request;
    std::shared_ptr<raster::Typeface> font;
  };

  std::mutex mutex;        // a leaf: nothing is opened or closed under it
  std::vector<Idle> idle;  // the one let go longest ago first
  std::size_t in_use = 0;
  std::uint64_t opened = 0;
  std::uint64_t reused = 0;

  State() { idle.reserve(kIdleFonts + 1); }  // taking a font back never allocates

  void take_back(Request request, std::shared_ptr<raster::Typeface> font) noexcept {
    std::shared_ptr<raster::Typeface> closed;  // closed once the lock is let go
    std::lock_guard lock(mutex);
    --in_use;
    idle.push_back({std::move(request), std::move(font)});
    if (idle.size() > kIdleFonts) {
      closed = std::move(idle.front().font);
      idle.erase(idle.begin());
    }
  }
};

// The deleter of a font given out: its last holder gives it back. Holds the font itself, so that
// the font outlives the pointer its holders share.
struct FontCache::GiveBack {
  std::shared_ptr<State> state;
  Request request;
  std::shared_ptr<raster::Typeface> font;

  void operator()(raster::Typeface*) noexcept {
    state->take_back(std::move(request), std::move(font));
  }
};

FontCache::FontCache() : state_(std::make_shared<State>()) {}

FontCache& FontCache::process() {
  static auto* cache = new FontCache();
  return *cache;
}

std::shared_ptr<raster::Typeface> FontCache::open(std::string_view family, int pixel_height,
                                                  int style, std::string& reason) {
  GiveBack back{state_, {}, nullptr};
  {
    std::lock_guard lock(state_->mutex);
    auto& idle = state_->idle;
    // The most recently let go first: with a font in several windows, the one warmest in cache.
    for (auto it = idle.end(); it != idle.begin();) {
      --it;
      if (!it->request.is(family, pixel_height, style)) continue;
      back.request = std::move(it->request);
      back.font = std::move(it->font);
      idle.erase(it);
      ++state_->reused;
      ++state_->in_use;
      break;
    }
  }
  if (!back.font) {
    back.font = open_font(family, pixel_height, style, reason);
    if (!back.font) return nullptr;
    back.request = {std::string(family), pixel_height, style};
    std::lock_guard lock(state_->mutex);
    ++state_->opened;
    ++state_->in_use;
  }
  raster::Typeface* font = back.font.get();
  return std::shared_ptr<raster::Typeface>(font, std::move(back));
}

bool FontCache::gave_out(const std::shared_ptr<raster::Typeface>& font, std::string_view family,
                         int pixel_height, int style) {
  // The request a font was given out for stays with it until its last holder lets it go.
  const GiveBack* back = std::get_deleter<GiveBack>(font);
  return back != nullptr && back->request.is(family, pixel_height, style);
}

FontCache::Counts FontCache::counts() const {
  std::lock_guard lock(state_->mutex);
  return {state_->idle.size(), state_->in_use, state_->opened, state_->reused};
}

}  // namespace vesk::text
