// What the user does in a library window reaches the program's event stream in order, with the
// keys, modifiers and buttons held: read back through read_event, key_is_down, get_modifiers and
// get_mouse_buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "e2e/support/helpers.h"
#include "vesk/graphics.h"

namespace vesk::e2e {
namespace {

struct Event {
  int type = 0, x = 0, y = 0, key = 0, repeat = 0, character = 0, button = 0, clicks = 0, wheel = 0,
      modifiers = 0, held = 0, lost = 0;
};

std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << "{type " << e.type << " at " << e.x << "," << e.y << " key " << e.key << " repeat "
            << e.repeat << " char " << e.character << " button " << e.button << " clicks "
            << e.clicks << " wheel " << e.wheel << " mods " << e.modifiers << " held " << e.held
            << " lost " << e.lost << "}";
}

Helper start_reader(const std::string& title, const std::vector<std::string>& env = {}) {
  return Helper({built("tests/e2e_reader"), title, "40", "40", "0"}, {}, env);
}

class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    VESK_REQUIRE_DISPLAY();
    ASSERT_TRUE(ready_window(reader_, "^Events$"));
    const auto corner = reader_.point("point client");
    ASSERT_TRUE(corner);
    client_ = *corner;
  }

  // The next event, waiting up to `timeout_ms` for it.
  std::optional<Event> next(int timeout_ms) {
    std::istringstream in(reader_.ask("event " + std::to_string(timeout_ms), true));
    std::string word;
    Event e;
    if (in >> word >> e.type >> e.x >> e.y >> e.key >> e.repeat >> e.character >> e.button >>
        e.clicks >> e.wheel >> e.modifiers >> e.held >> e.lost)
      return e;
    return std::nullopt;
  }
  // Events up to and including the first that satisfies `last`, waiting up to kPatience for it;
  // auto-repeated key presses are left out.
  std::vector<Event> events_until(const std::function<bool(const Event&)>& last) {
    std::vector<Event> events;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto e = next(200);
      if (!e) continue;
      if (e->type == EVENT_KEY_DOWN && e->repeat) continue;
      events.push_back(*e);
      if (last(*e)) return events;
    }
    ADD_FAILURE() << "the awaited event never came";
    return events;
  }
  // Reads whatever is queued (entering the window, activating it). Events of the setup that
  // come later still may follow: the checks start from the first event of their own.
  void drain() {
    while (next(300)) {
    }
  }
  std::string x(int v) const { return std::to_string(client_.x + v); }
  std::string y(int v) const { return std::to_string(client_.y + v); }

  DoubleClickTime double_click_;
  Helper reader_ = start_reader("Events", {double_click_.environment()});
  raster::Point client_;
};

TEST_F(Events, APressADragAReleaseAndAMoveComeInThatOrderWithTheButtonsHeld) {
  ASSERT_TRUE(xdotool({"mousemove", x(100), y(100)}));
  drain();
  // One xdotool run a step: the server may apply a pointer move of a run before a button of the
  // same run that came first.
  for (const std::vector<std::string>& step :
       std::vector<std::vector<std::string>>{{"mousedown", "1"},
                                             {"mousemove", "--sync", x(150), y(120)},
                                             {"mouseup", "1"},
                                             {"mousemove", "--sync", x(200), y(140)}})
    ASSERT_TRUE(xdotool(step));
  auto events =
      events_until([](const Event& e) { return e.type == EVENT_MOUSE_MOVE && e.x == 200; });
  // The move before the press may come after the drain on a loaded machine, never after the
  // press: the sequence starts with the press.
  events.erase(events.begin(), std::find_if(events.begin(), events.end(), [](const Event& e) {
                 return e.type == EVENT_BUTTON_DOWN;
               }));
  ASSERT_EQ(events.size(), 4u) << ::testing::PrintToString(events);
  EXPECT_EQ(events[0].type, EVENT_BUTTON_DOWN);
  EXPECT_EQ(events[0].button, BUTTON_LEFT);
  EXPECT_EQ(events[0].clicks, 1);
  EXPECT_EQ(events[0].held, BUTTON_LEFT);
  EXPECT_EQ(events[0].x, 100);
  EXPECT_EQ(events[0].y, 100);
  EXPECT_EQ(events[1].type, EVENT_MOUSE_MOVE);
  EXPECT_EQ(events[1].x, 150);
  EXPECT_EQ(events[1].y, 120);
  EXPECT_EQ(events[1].held, BUTTON_LEFT);
  EXPECT_EQ(events[2].type, EVENT_BUTTON_UP);
  EXPECT_EQ(events[2].button, BUTTON_LEFT);
  EXPECT_EQ(events[2].held, 0);
  EXPECT_EQ(events[2].x, 150);
  EXPECT_EQ(events[3].type, EVENT_MOUSE_MOVE);
  EXPECT_EQ(events[3].y, 140);
  EXPECT_EQ(events[3].held, 0);
  EXPECT_EQ(reader_.ask("held", true), "held 0 0");
}

TEST_F(Events, AButtonHeldIsAskedFor) {
  ASSERT_TRUE(xdotool({"mousemove", x(50), y(60), "mousedown", "3"}));
  EXPECT_TRUE(eventually([&] { return reader_.ask("held", true) == "held 0 2"; }, kPatience));
  ASSERT_TRUE(xdotool({"mouseup", "3"}));
  EXPECT_TRUE(eventually([&] { return reader_.ask("held", true) == "held 0 0"; }, kPatience));
}

TEST_F(Events, ArrowsWithCtrlShiftAndAltCarryTheirModifiers) {
  drain();
  ASSERT_TRUE(xdotool({"key", "ctrl+Left", "shift+Left", "Left", "alt+x"}));
  const auto events =
      events_until([](const Event& e) { return e.type == EVENT_KEY_UP && e.key == 'X'; });
  std::vector<std::pair<int, int>> lefts;  // key down events of Left and X: modifiers
  for (const Event& e : events)
    if (e.type == EVENT_KEY_DOWN && (e.key == KEYCODE_LEFT || e.key == 'X'))
      lefts.emplace_back(e.key, e.modifiers);
  const std::vector<std::pair<int, int>> expected = {{KEYCODE_LEFT, MODIFIER_CONTROL},
                                                     {KEYCODE_LEFT, MODIFIER_SHIFT},
                                                     {KEYCODE_LEFT, 0},
                                                     {'X', MODIFIER_ALT}};
  EXPECT_EQ(lefts, expected) << ::testing::PrintToString(events);
  // The modifier keys themselves come as keys, down before and up after. (What the drain left,
  // a move or a click of the setup, may come before them.)
  const auto first_key = std::find_if(events.begin(), events.end(), [](const Event& e) {
    return e.type == EVENT_KEY_DOWN || e.type == EVENT_KEY_UP;
  });
  ASSERT_NE(first_key, events.end());
  EXPECT_EQ(first_key->type, EVENT_KEY_DOWN);
  EXPECT_EQ(first_key->key, KEYCODE_CONTROL);
  // The byte queue is as it was: three Lefts alike, nothing for Alt+X.
  EXPECT_EQ(reader_.ask("keys 6", true), "keys 0 75 0 75 0 75");
  EXPECT_EQ(reader_.ask("waiting", true), "waiting 0");
}

TEST_F(Events, TwoKeysHeldTogetherAreDownUntilReleased) {
  const auto down = [](int key) { return "down " + std::to_string(key); };
  ASSERT_TRUE(xdotool({"keydown", "Left", "keydown", "Up"}));
  EXPECT_TRUE(eventually(
      [&] {
        return reader_.ask(down(KEYCODE_LEFT), true) == "down 1" &&
               reader_.ask(down(KEYCODE_UP), true) == "down 1";
      },
      kPatience));
  EXPECT_EQ(reader_.ask(down(KEYCODE_RIGHT), true), "down 0");
  ASSERT_TRUE(xdotool({"keyup", "Left"}));
  EXPECT_TRUE(
      eventually([&] { return reader_.ask(down(KEYCODE_LEFT), true) == "down 0"; }, kPatience));
  EXPECT_EQ(reader_.ask(down(KEYCODE_UP), true), "down 1");
  ASSERT_TRUE(xdotool({"keyup", "Up"}));
  EXPECT_TRUE(
      eventually([&] { return reader_.ask(down(KEYCODE_UP), true) == "down 0"; }, kPatience));
  const auto events =
      events_until([](const Event& e) { return e.type == EVENT_KEY_UP && e.key == KEYCODE_UP; });
  std::vector<std::pair<int, int>> keys;
  for (const Event& e : events)
    if (e.type == EVENT_KEY_DOWN || e.type == EVENT_KEY_UP) keys.emplace_back(e.type, e.key);
  const std::vector<std::pair<int, int>> expected = {{EVENT_KEY_DOWN, KEYCODE_LEFT},
                                                     {EVENT_KEY_DOWN, KEYCODE_UP},
                                                     {EVENT_KEY_UP, KEYCODE_LEFT},
                                                     {EVENT_KEY_UP, KEYCODE_UP}};
  EXPECT_EQ(keys, expected);
}

TEST_F(Events, AWheelNotchEachWay) {
  ASSERT_TRUE(xdotool({"mousemove", x(30), y(40)}));
  drain();
  ASSERT_TRUE(xdotool({"click", "4", "click", "5"}));
  std::vector<int> turns;
  for (const Event& e :
       events_until([&](const Event& e) { return e.type == EVENT_WHEEL && e.wheel < 0; }))
    if (e.type == EVENT_WHEEL) {
      turns.push_back(e.wheel);
      EXPECT_EQ(e.x, 30);
      EXPECT_EQ(e.y, 40);
    }
  EXPECT_EQ(turns, (std::vector<int>{1, -1}));
}

TEST_F(Events, ADoubleClickIsTheSecondPressWithTwoClicks) {
  ASSERT_TRUE(xdotool({"mousemove", x(320), y(240)}));
  drain();
  ASSERT_TRUE(xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
  std::vector<std::pair<int, int>> presses;  // type, clicks
  for (const Event& e : events_until([&, ups = 0](const Event& e) mutable {
         return e.type == EVENT_BUTTON_UP && ++ups == 2;
       }))
    if (e.type == EVENT_BUTTON_DOWN || e.type == EVENT_BUTTON_UP)
      presses.emplace_back(e.type, e.clicks);
  const std::vector<std::pair<int, int>> expected = {
      {EVENT_BUTTON_DOWN, 1}, {EVENT_BUTTON_UP, 0}, {EVENT_BUTTON_DOWN, 2}, {EVENT_BUTTON_UP, 0}};
  EXPECT_EQ(presses, expected);
}

TEST_F(Events, TheCloseButtonOfAWindowThatStaysOpenIsAnEvent) {
  const auto button = reader_.point("point close");
  ASSERT_TRUE(button);
  ASSERT_TRUE(click_at(*button));
  const auto events = events_until([](const Event& e) { return e.type == EVENT_CLOSE; });
  EXPECT_EQ(events.back().type, EVENT_CLOSE);
  EXPECT_EQ(reader_.ask("waiting", true), "waiting 0") << "the window is open and answers";
}

TEST_F(Events, CtrlShiftUReachesTheProgram) {
  drain();
  // An input method taking Ctrl+Shift+U would swallow what follows as a hexadecimal code.
  ASSERT_TRUE(xdotool({"key", "ctrl+shift+u", "e", "9", "space"}));
  EXPECT_EQ(reader_.ask("keys 4", true), "keys 21 101 57 32");
}

// A keyboard layout with dead keys for the whole display while it lives, then the one before.
class Layout {
 public:
  explicit Layout(const std::vector<std::string>& args) {
    const CommandResult query = run_command({"setxkbmap", "-query"});
    std::istringstream in(query.output);
    for (std::string name, value; in >> name >> value;) {
      if (name == "layout:") layout_ = value;
      if (name == "variant:") variant_ = value;
    }
    std::vector<std::string> argv = {"setxkbmap"};
    argv.insert(argv.end(), args.begin(), args.end());
    set_ = run_command(argv).status == 0;
  }
  ~Layout() {
    run_command({"setxkbmap", "-layout", layout_.empty() ? "us" : layout_, "-variant", variant_});
  }
  bool set() const { return set_; }

 private:
  std::string layout_, variant_;
  bool set_ = false;
};

TEST(EventsDeadKeys, ADeadAcuteThenEIsOneComposedCharacter) {
  VESK_REQUIRE_DISPLAY();
  const Layout international({"-layout", "us", "-variant", "intl"});
  ASSERT_TRUE(international.set());
  Helper reader = start_reader("Accents");
  ASSERT_TRUE(ready_window(reader, "^Accents$"));
  ASSERT_TRUE(xdotool({"key", "dead_acute", "e", "z"}));
  EXPECT_EQ(reader.ask("keys 2", true), "keys 233 122");
  std::vector<int> characters;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (characters.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::istringstream in(reader.ask("event 200", true));
    std::string word;
    int type = 0, x = 0, y = 0, key = 0, repeat = 0, character = 0;
    if (in >> word >> type >> x >> y >> key >> repeat >> character && type == EVENT_CHARACTER)
      characters.push_back(character);
  }
  EXPECT_EQ(characters, (std::vector<int>{0xE9, 'z'}));
}

}  // namespace
}  // namespace vesk::e2e
