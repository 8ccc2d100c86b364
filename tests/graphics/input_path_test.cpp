// A backend's input on its way through the one path: the desktop's translation, the window's
// procedure, and what a program reads: events, keys, clicks and what is held.
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <vector>

#include "platform/desktop/input_messages.h"
#include "support/graphics/input_messages.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using namespace desktop;

class InputPathTest : public LibraryTest {
 protected:
  void SetUp() override { ASSERT_GE(open_graph_window(64, 48, "path", 0, 0, false, false), 0); }

  // The next event, waited for: the backend's messages are posted, not sent.
  static std::optional<VeskEvent> next() {
    VeskEvent e;
    if (!read_event(&e, static_cast<int>(kInputPatience.count() * 1000))) return std::nullopt;
    return e;
  }
  static std::optional<VeskEvent> poll() {
    VeskEvent e;
    if (!read_event(&e, 0)) return std::nullopt;
    return e;
  }
};

struct Seen {
  int type, x, y, key, repeat, character, button, clicks, wheel, modifiers, held_buttons;
  friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{type " << s.type << " at " << s.x << "," << s.y << " key " << s.key << " repeat "
      << s.repeat << " char " << s.character << " button " << s.button << " clicks " << s.clicks
      << " wheel " << s.wheel << " modifiers " << s.modifiers << " held " << s.held_buttons << "}";
}

Seen seen(const VeskEvent& e) {
  return {e.type,   e.x,      e.y,     e.key,       e.repeat,      e.character,
          e.button, e.clicks, e.wheel, e.modifiers, e.held_buttons};
}

TEST_F(InputPathTest, ABackendsInputReachesEventsQueuesAndHeldState) {
  // This thread plays the toolkit's: it turns its input into messages as a backend does.
  InputMessages input(*current().window_handle);
  input.pointer_moved({10, 20}, Held{});
  input.key_down(VK_SHIFT, false);
  input.key_down(VK_LEFT, false);
  input.key_down(VK_LEFT, false);  // auto-repeat
  input.key_up(VK_LEFT, false);
  input.button_pressed(kLeftButton, {11, 21}, Held{0, kShiftKey}, true);
  input.typed(U'\u20AC');
  input.wheel_turned(-1, Held{kLeftButton, kShiftKey});
  input.button_released(kLeftButton, {12, 22}, Held{kLeftButton, kShiftKey});
  input.key_up('Z', false);  // pressed elsewhere: no event

  const int shift = MODIFIER_SHIFT;
  const std::vector<Seen> expected = {
      {EVENT_MOUSE_MOVE, 10, 20, 0, 0, 0, 0, 0, 0, 0, 0},
      {EVENT_KEY_DOWN, 10, 20, KEYCODE_SHIFT, 0, 0, 0, 0, 0, shift, 0},
      {EVENT_KEY_DOWN, 10, 20, KEYCODE_LEFT, 0, 0, 0, 0, 0, shift, 0},
      {EVENT_KEY_DOWN, 10, 20, KEYCODE_LEFT, 1, 0, 0, 0, 0, shift, 0},
      {EVENT_KEY_UP, 10, 20, KEYCODE_LEFT, 0, 0, 0, 0, 0, shift, 0},
      {EVENT_BUTTON_DOWN, 11, 21, 0, 0, 0, BUTTON_LEFT, 2, 0, shift, BUTTON_LEFT},
      {EVENT_CHARACTER, 11, 21, 0, 0, 0x20AC, 0, 0, 0, shift, BUTTON_LEFT},
      {EVENT_WHEEL, 11, 21, 0, 0, 0, 0, 0, -1, shift, BUTTON_LEFT},
      {EVENT_BUTTON_UP, 12, 22, 0, 0, 0, BUTTON_LEFT, 0, 0, shift, 0},
  };
  std::vector<Seen> got;
  while (got.size() < expected.size()) {
    const auto e = next();
    ASSERT_TRUE(e) << "only " << got.size() << " events came";
    got.push_back(seen(*e));
  }
  EXPECT_EQ(got, expected);
  // The release of Z went through the window before this marker's event.
  input.typed(U'!');
  const auto marker = next();
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->character, '!') << "the release of a key never pressed here made an event";

  EXPECT_EQ(queued_keys(current()), (std::vector<int>{0, 75, 0, 75, 0x80, '!'}));
  EXPECT_EQ(queued_clicks(current(), CLICK_LEFT_DOUBLE), (std::deque<ClickPoint>{{11, 21}}));
  EXPECT_EQ(queued_clicks(current(), CLICK_LEFT_UP), (std::deque<ClickPoint>{{12, 22}}));
  int x = 0, y = 0;
  get_mouse_position(&x, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 22);
  EXPECT_TRUE(key_is_down(KEYCODE_SHIFT));
  EXPECT_FALSE(key_is_down(KEYCODE_LEFT));
  EXPECT_EQ(get_modifiers(), MODIFIER_SHIFT);
  EXPECT_EQ(get_mouse_buttons(), 0);

  // The focus goes: the window's one record of held keys is empty, and the release of Shift,
  // made elsewhere and posted once the focus is back, makes no event.
  input.focus_lost();
  input.key_up(VK_SHIFT, false);
  input.typed(U'.');
  const auto lost = next();
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->type, EVENT_FOCUS_LOST);
  const auto after = next();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->type, EVENT_CHARACTER);
  EXPECT_EQ(after->modifiers, 0);
  EXPECT_FALSE(key_is_down(KEYCODE_SHIFT));
  EXPECT_EQ(get_modifiers(), 0);
  EXPECT_FALSE(poll());
}

TEST_F(InputPathTest, EventsCarryTheOneMousePositionWhichResetDrawingStatePutsAtZero) {
  send_input(WM_MOUSEMOVE, 0, make_point_param(30, 40));
  send_input(WM_KEYDOWN, 'K', 1);
  send_input(WM_CLOSE, 0, 0);
  reset_drawing_state();
  send_input(WM_KEYUP, 'K', static_cast<LParam>(key_param(true, true)));
  send_input(WM_CHAR, 'k', 1);
  const std::vector<std::vector<int>> expected = {{EVENT_MOUSE_MOVE, 30, 40},
                                                  {EVENT_KEY_DOWN, 30, 40},
                                                  {EVENT_CLOSE, 30, 40},
                                                  {EVENT_KEY_UP, 0, 0},
                                                  {EVENT_CHARACTER, 0, 0}};
  std::vector<std::vector<int>> got;
  while (auto e = poll()) got.push_back({e->type, e->x, e->y});
  EXPECT_EQ(got, expected);
  int x = -1, y = -1;
  get_mouse_position(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

// A message's event and its key bytes are queued under one hold of the input lock: a reader
// woken by the event finds the byte already there.
TEST_F(InputPathTest, AKeysEventAndItsBytesAreQueuedTogether) {
  constexpr int kKeys = 300;
  auto reader = std::async(std::launch::async, [] {
    int without_byte = 0;
    for (int i = 0; i < kKeys; ++i) {
      const auto e = next();
      if (!e) return -1;
      if (!key_waiting()) ++without_byte;
      if (e->type == EVENT_KEY_DOWN) {
        if (read_key() != 0) ++without_byte;
        if (read_key() != 72) ++without_byte;
      } else if (read_key() != e->character) {
        ++without_byte;
      }
    }
    return without_byte;
  });
  Window* w = current().window_handle;
  for (int i = 0; i < kKeys; ++i) {
    if (i % 2 == 0) {
      headless().inject(w, WM_CHAR, 'a' + i % 26, 1);
    } else {
      headless().inject(w, WM_KEYDOWN, VK_UP, 1);
    }
  }
  ASSERT_EQ(reader.wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(reader.get(), 0) << "an event was read before its key's bytes were queued";
}

}  // namespace
}  // namespace vesk::test
