#include "platform/text/font_files.h"

#include <fontconfig/fontconfig.h>

#include <deque>
#include <mutex>
#include <unordered_map>

namespace vesk::text {
namespace {

// Our calls into fontconfig one at a time: matching is rare (a font choice), and this keeps the
// library's use of the shared configuration simple whatever fontconfig's own locking does.
std::mutex& fontconfig_mutex() {
  static std::mutex m;
  return m;
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool generic_family(std::string_view family) {
  for (const char* name : {"sans", "sans-serif", "serif", "monospace"}) {
    if (equal_ignoring_case(family, name)) return true;
  }
  return false;
}

// The request, with the configuration's substitutions and defaults applied, as matching needs.
Pattern request(std::string_view family, int style) {
  Pattern p(FcPatternCreate());
  const std::string name(family);
  FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(p.get(), FC_WEIGHT, style & kBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p.get(), FC_SLANT, style & kItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, p.get(), FcMatchPattern);
  FcDefaultSubstitute(p.get());
  return p;
}

std::optional<FontFile> file_of(const FcPattern* font) {
  FcChar8* path = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) return std::nullopt;
  FontFile file;
  file.path = reinterpret_cast<const char*>(path);
  int index = 0;
  if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) file.index = index;
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
    file.family = reinterpret_cast<const char*>(family);
  }
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch) {
    file.charset.reset(FcCharSetCopy(charset),
                       [](void* c) { FcCharSetDestroy(static_cast<FcCharSet*>(c)); });
  }
  return file;
}

// fontconfig's own answers, asked anew.
std::optional<FontFile> match_font(std::string_view family, int style, std::string& reason) {
  const std::string name(family);
  std::lock_guard lock(fontconfig_mutex());
  Pattern pattern = request(family, style);
  FcResult result = FcResultNoMatch;
  Pattern font(FcFontMatch(nullptr, pattern.get(), &result));
  if (!font) {
    reason = "No font is installed on this machine.";
    return std::nullopt;
  }
  bool found = generic_family(family);
  FcChar8* each = nullptr;
  for (int i = 0; !found && FcPatternGetString(font.get(), FC_FAMILY, i, &each) == FcResultMatch;
       ++i) {
    found = equal_ignoring_case(reinterpret_cast<const char*>(each), family);
  }
  if (!found) {
    reason = "The font family \"" + name + "\" is not installed.";
    return std::nullopt;
  }
  std::optional<FontFile> file = file_of(font.get());
  if (!file) reason = "The font family \"" + name + "\" has no font file.";
  return file;
}

std::vector<FontFile> sort_fonts(std::string_view family, int style, std::size_t limit) {
  std::vector<FontFile> out;
  std::lock_guard lock(fontconfig_mutex());
  Pattern pattern = request(family, style);
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
      FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result));
  if (!fonts) return out;
  // The first is the match itself.
  for (int i = 1; i < fonts->nfont && out.size() < limit; ++i) {
    Pattern font(FcFontRenderPrepare(nullptr, pattern.get(), fonts->fonts[i]));
    if (!font) continue;
    if (std::optional<FontFile> file = file_of(font.get())) out.push_back(std::move(*file));
  }
  return out;
}

// What fontconfig answered, kept for the next time the same question is asked: matching takes a
// good part of a millisecond, and a program may switch fonts every frame. At most `limit`
// answers are kept, the oldest forgotten first. Under a lock of its own, so that a question
// answered before never waits for another thread's matching.
template <class Answer>
class Answers {
 public:
  explicit Answers(std::size_t limit) : limit_(limit) {}

  std::optional<Answer> find(const std::string& question) {
    std::lock_guard lock(mutex_);
    const auto it = answers_.find(question);
    if (it == answers_.end()) return std::nullopt;
    return it->second;
  }

  void keep(const std::string& question, const Answer& answer) {
    std::lock_guard lock(mutex_);
    if (!answers_.try_emplace(question, answer).second) return;  // another thread asked too
    order_.push_back(question);
    if (order_.size() > limit_) {
      answers_.erase(order_.front());
      order_.pop_front();
    }
  }

 private:
  std::mutex mutex_;
  std::size_t limit_;
  std::unordered_map<std::string, Answer> answers_;
  std::deque<std::string> order_;  // oldest first
};

// The key of a question about a family in a style.
std::string question(std::string_view family, int style, std::size_t limit = 0) {
  std::string key = std::to_string(style) + ' ' + std::to_string(limit) + ' ';
  key.append(family);
  return key;
}

// A match, or why there is none.
struct Match {
  std::optional<FontFile> file;
  std::string reason;
};

// Never destroyed: fonts are chosen from any thread until the process ends.
Answers<Match>& matches() {
  static auto* answers = new Answers<Match>(kRememberedMatches);
  return *answers;
}
Answers<std::vector<FontFile>>& fallbacks() {
  static auto* answers = new Answers<std::vector<FontFile>>(kRememberedFallbacks);
  return *answers;
}

}  // namespace

bool FontFile::covers(char32_t c) const {
  return charset && FcCharSetHasChar(static_cast<const FcCharSet*>(charset.get()), c);
}

std::optional<FontFile> find_font(std::string_view family, int style, std::string& reason) {
  const std::string key = question(family, style);
  if (std::optional<Match> known = matches().find(key)) {
    reason = std::move(known->reason);
    return std::move(known->file);
  }
  Match match;
  match.file = match_font(family, style, match.reason);
  matches().keep(key, match);
  reason = std::move(match.reason);
  return std::move(match.file);
}

std::vector<FontFile> fallback_fonts(std::string_view family, int style, std::size_t limit) {
  const std::string key = question(family, style, limit);
  if (std::optional<std::vector<FontFile>> known = fallbacks().find(key)) return std::move(*known);
  std::vector<FontFile> out = sort_fonts(family, style, limit);
  fallbacks().keep(key, out);
  return out;
}

std::optional<FontFile> emoji_font() {
  std::lock_guard lock(fontconfig_mutex());
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("emoji"));
  FcPatternAddBool(pattern.get(), FC_COLOR, FcTrue);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern font(FcFontMatch(nullptr, pattern.get(), &result));
  FcBool color = FcFalse;
  if (!font || FcPatternGetBool(font.get(), FC_COLOR, 0, &color) != FcResultMatch || !color) {
    return std::nullopt;
  }
  return file_of(font.get());
}

}  // namespace vesk::text
