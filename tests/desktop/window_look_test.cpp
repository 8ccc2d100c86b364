// A window's title and pointer, changed from any thread through the window's owner, and what a
// backend without them says.
#include "platform/desktop/window_look.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <thread>

#include "desktop/headless_environment.h"
#include "desktop/window_thread.h"
#include "platform/desktop/backend.h"
#include "platform/desktop/messages.h"

namespace vesk::desktop {
namespace {

using testing::headless;
using testing::WindowThread;
using Cursor = HeadlessBackend::Cursor;

TEST(WindowLook, ChangesFromOtherThreadsAreMadeByTheOwnerAndPersist) {
  WindowThread t;
  Window* w = t.window();
  // The async policy forces a thread that is neither the test's nor the owner's; a deferred call
  // would run on the test thread inside get(). The title is checked right after, so the call must
  // not return before the owner has made the change.
  ASSERT_TRUE(
      std::async(std::launch::async, [w] { return set_window_title(w, "Score 10"); }).get());
  // Made through the owner's procedure (the only thread that may touch the backend's window).
  EXPECT_EQ(t.count(WM_SETTEXT), 1u);
  EXPECT_EQ(headless().title(*w), "Score 10");

  struct Step {
    // In either field nullopt means leave that part as it is, which lets a row change one without
    // naming the other.
    std::optional<CursorShape> shape;
    std::optional<bool> visible;
    Cursor expected;
  };
  // Shape and visibility are kept apart: hiding keeps the shape, a shape keeps it hidden.
  const Step steps[] = {
      {CursorShape::crosshair, std::nullopt, {CursorShape::crosshair, true}},
      {std::nullopt, false, {CursorShape::crosshair, false}},
      {CursorShape::wait, std::nullopt, {CursorShape::wait, false}},
      {std::nullopt, true, {CursorShape::wait, true}},
      {CursorShape::arrow, true, {CursorShape::arrow, true}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(static_cast<int>(s.expected.shape));
    EXPECT_TRUE(set_window_cursor(w, s.shape, s.visible));
    EXPECT_EQ(headless().cursor(*w), s.expected);
  }
  // One message for each call, even for the last row, which sets shape and visibility together:
  // five rows, five messages.
  EXPECT_EQ(t.count(WM_SETCURSORSHAPE), std::size(steps));
  EXPECT_EQ(headless().title(*w), "Score 10") << "the pointer changed the title";
}

TEST(WindowLook, OnTheOwnerThreadTheChangeIsMadeAtOnce) {
  // Declared before the window thread because the handler refers to it and still runs while that
  // thread's destructor sends WM_DESTROY.
  std::optional<bool> done;
  WindowThread t(
      testing::test_params(), [&](Window* w, unsigned m, WParam, LParam) -> std::optional<Result> {
        if (m != testing::kTestMessage) return std::nullopt;
        // This runs inside the owner's own handler, so its message loop cannot turn until the
        // handler returns. A change that was queued and then waited for would hang here. The
        // pointer is tried only if the title succeeded.
        done = set_window_title(w, "own thread") && set_window_cursor(w, CursorShape::hand, false);
        return 0;
      });
  // Sending, unlike posting, returns after the handler has run, so the result can be read straight
  // away.
  send_message(t.window(), testing::kTestMessage, 0, 0);
  ASSERT_TRUE(done.has_value());
  EXPECT_TRUE(*done);
  EXPECT_EQ(headless().title(*t.window()), "own thread");
  EXPECT_EQ(headless().cursor(*t.window()), (Cursor{CursorShape::hand, false}));
}

TEST(WindowLook, AClosedWindowIsRefusedWithTheReason) {
  Window* w = nullptr;
  {
    // Leaving this scope sends WM_DESTROY and joins the thread, so the window is closed before the
    // calls below; only the pointer is kept.
    WindowThread t;
    w = t.window();
  }
  // Window objects outlive their windows: the handle stays safe to pass.
  EXPECT_FALSE(set_window_title(w, "late"));
  EXPECT_EQ(last_error_text(), "The window has been closed.");
  EXPECT_FALSE(set_window_cursor(w, CursorShape::text, std::nullopt));
  EXPECT_EQ(last_error_text(), "The window has been closed.");
}

// A backend that implements only what every backend must: the rest is the defaults'.
class BareBackend final : public Backend {
 public:
  // The name opens each refusal text checked below, as in "bare backend: ...".
  const char* name() const override { return "bare"; }
  bool create_window(Window&) override { return true; }
  void show_window(Window&) override {}
  void present(Window&, const Rect&) override {}
  void destroy_window(Window&) override {}
  void minimize_window(Window&) override {}
  void open_system_menu(Window&) override {}
  int hit_test(Window&, Point) override { return HTNOWHERE; }
  void begin_move_drag(Window&, Point, WParam) override {}
  // The dialogs answer before they return, so the function handed back for dismissing them has
  // nothing left to do.
  DismissDialog open_message_box(const std::string&, const std::string&,
                                 std::function<void()> closed) override {
    closed();
    return [] {};
  }
  DismissDialog open_save_dialog(
      const SaveFileRequest&, std::function<void(std::optional<std::string>)> answered) override {
    answered(std::nullopt);
    return [] {};
  }
  DismissDialog open_print_dialog(std::function<void(printing::Choice)> answered) override {
    answered(printing::Choice{});
    return [] {};
  }
};

TEST(WindowLook, ABackendWithoutThemRefusesWithAClearReason) {
  BareBackend bare;
  WindowThread t;
  // Serves only as an argument for the calls; it was created by the library's own backend, not by
  // the bare one.
  Window& w = *t.window();
  struct Case {
    const char* what;
    std::function<bool()> call;
    const char* reason;
  };
  const Case cases[] = {
      {"title", [&] { return bare.set_title(w, "x"); },
       "bare backend: changing a window's title is not available on this backend"},
      {"cursor", [&] { return bare.set_cursor(w, CursorShape::crosshair, true); },
       "bare backend: changing the pointer is not available on this backend"},
      {"text", [&] { return bare.set_clipboard_text("x"); },
       "bare backend: the clipboard is not available on this backend"},
      {"image", [&] { return bare.set_clipboard_image(raster::Bitmap(2, 2)); },
       "bare backend: the clipboard is not available on this backend"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the reason of the case before. The text and image rows expect the same words, so
    // without this the image row could pass on a reason left over from the text row.
    set_last_error_text("");
    EXPECT_FALSE(c.call());
    EXPECT_EQ(last_error_text(), c.reason);
  }
  // Empty until the callback runs, which tells a refusal apart from no answer at all. Nothing
  // waits below, so the default has to answer before the request returns.
  std::optional<ClipboardAnswer> answer;
  bare.request_clipboard_text([&](ClipboardAnswer a) { answer = std::move(a); });
  ASSERT_TRUE(answer.has_value()) << "the default never answered";
  EXPECT_FALSE(answer->ok);
  EXPECT_EQ(answer->error, "bare backend: the clipboard is not available on this backend");
}

}  // namespace
}  // namespace vesk::desktop
