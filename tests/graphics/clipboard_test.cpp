// The clipboard calls on the headless backend (the process's own clipboard): text both ways in
// each encoding, pictures of any area of a page, the menu's "Copy image", and a clipboard owner
// that never answers.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "graphics/control/window_open.h"
#include "platform/desktop/messages.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

class ClipboardTest : public LibraryTest {
 protected:
  void SetUp() override { ASSERT_GE(open_graph_window(40, 30, "clip", 0, 0, false, false), 0); }
  void TearDown() override {
    headless().hold_clipboard_answers(false);
    set_text_encoding(TEXT_WINDOWS_1252);
    LibraryTest::TearDown();
  }
  // A picture with every pixel different, on the drawing page, with the viewport moved so that
  // client and logical coordinates differ.
  static void draw_pattern() {
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) put_pixel(x, y, COLOR_RGB(x * 6, y * 8, 200));
    set_view_area(7, 5, 40, 30, 1);
  }
  // Pixels (left..right, top..bottom) of a page, as a bitmap.
  static raster::Bitmap area_of(int page_index, int left, int top, int right, int bottom) {
    raster::Bitmap out(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x)
        out.set(x - left, y - top, page(page_index).bitmap().at(x, y));
    return out;
  }
  static ::testing::AssertionResult clipboard_holds(const raster::Bitmap& expected) {
    const auto got = headless().clipboard_image();
    if (!got) return ::testing::AssertionFailure() << "the clipboard holds no picture";
    if (got->width() != expected.width() || got->height() != expected.height())
      return ::testing::AssertionFailure()
             << "a picture of " << got->width() << " x " << got->height() << ", not "
             << expected.width() << " x " << expected.height();
    for (int y = 0; y < expected.height(); ++y)
      for (int x = 0; x < expected.width(); ++x)
        if (got->at(x, y) != expected.at(x, y))
          return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(ClipboardTest, TextGoesOnAsUtf8AndComesBackInTheTextEncoding) {
  struct Case {
    int encoding;
    const char* copied;
    std::string on_clipboard;
    std::string read_back;
  };
  const Case cases[] = {
      {TEXT_WINDOWS_1252, "Caf\xe9 \x80 5", "Caf\xc3\xa9 \xe2\x82\xac 5", "Caf\xe9 \x80 5"},
      {TEXT_UTF8, "\xe6\x97\xa5\xe6\x9c\xac \xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac \xc3\xa9",
       "\xe6\x97\xa5\xe6\x9c\xac \xc3\xa9"},
      {TEXT_UTF8, "line 1\nline 2\ttab", "line 1\nline 2\ttab", "line 1\nline 2\ttab"},
      {TEXT_WINDOWS_1252, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on_clipboard);
    set_text_encoding(c.encoding);
    ASSERT_TRUE(copy_text_to_clipboard(c.copied));
    EXPECT_EQ(headless().clipboard_text(), c.on_clipboard);
    const char* read = get_clipboard_text();
    ASSERT_NE(read, nullptr) << get_error_text();
    EXPECT_EQ(std::string(read), c.read_back);
  }
  EXPECT_EQ(get_last_error(), 0);
}

TEST_F(ClipboardTest, TextFromAnotherProgramIsReadInTheTextEncoding) {
  // Characters Windows-1252 lacks become '?', one each, whatever their UTF-8 length.
  headless().put_clipboard_text("\xe6\x97\xa5 \xc3\xa9 \xf0\x9f\x98\x80 \xe2\x82\xac");
  const char* text = get_clipboard_text();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), "? \xe9 ? \x80");
  set_text_encoding(TEXT_UTF8);
  const char* again = get_clipboard_text();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(std::string(again), "\xe6\x97\xa5 \xc3\xa9 \xf0\x9f\x98\x80 \xe2\x82\xac");
  // Each call gives this thread's text anew: the earlier one was the same thread's.
  EXPECT_EQ(text, again) << "the text does not stay at one address per thread";
}

TEST_F(ClipboardTest, AClipboardWithoutTextReadsAsEmptyAndANullTextIsRefused) {
  ASSERT_TRUE(copy_image_to_clipboard(0, 0, 3, 3, false));
  const char* text = get_clipboard_text();
  ASSERT_NE(text, nullptr) << get_error_text();
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(copy_text_to_clipboard(nullptr));
  EXPECT_EQ(get_last_error(), ERROR_BAD_ARGUMENT);
  EXPECT_STREQ(get_error_text(), "copy_text_to_clipboard: text is null");
  EXPECT_TRUE(headless().clipboard_image()) << "a refused text replaced the picture";
}

TEST_F(ClipboardTest, AnyAreaOfEitherPageIsCopiedInClientPixels) {
  draw_pattern();
  // The shown page differs from the drawing page once drawing goes elsewhere.
  set_drawing_page(1);
  select_fill(1, COLOR_RGB(1, 2, 3) | 0x1000000);
  fill_bar(-100, -100, 100, 100);
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    bool drawing_page;
    int page, left, top, right, bottom;  // what must be on the clipboard
  };
  const Case cases[] = {
      {"whole shown page", 0, 0, INT_MAX, INT_MAX, false, 0, 0, 0, 39, 29},
      {"corners in either order", 20, 15, 3, 2, false, 0, 3, 2, 20, 15},
      {"one pixel", 39, 29, 39, 29, false, 0, 39, 29, 39, 29},
      {"clamped to the window", -50, -50, 5, 4, false, 0, 0, 0, 5, 4},
      {"the drawing page", 10, 10, 12, 11, true, 1, 10, 10, 12, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(copy_image_to_clipboard(c.x1, c.y1, c.x2, c.y2, c.drawing_page));
    EXPECT_TRUE(clipboard_holds(area_of(c.page, c.left, c.top, c.right, c.bottom)));
  }
}

TEST_F(ClipboardTest, TheMenusCopyImagePutsTheWholeShownPageOnTheClipboard) {
  draw_pattern();
  set_drawing_page(1);  // drawn afterwards, never shown: not copied
  clear_window();
  headless().put_clipboard_text("before");
  const std::size_t boxes = headless().message_box_texts().size();
  headless().inject(current().window_handle, desktop::WM_SYSCOMMAND, kCopyImageCommand, 0);
  ASSERT_TRUE(eventually([] { return headless().clipboard_image().has_value(); }));
  EXPECT_TRUE(clipboard_holds(area_of(0, 0, 0, 39, 29)));
  EXPECT_EQ(headless().message_box_texts().size(), boxes) << "a copy that worked told an error";
}

TEST_F(ClipboardTest, AnOwnerThatNeverAnswersGivesNullWithTheReasonAfterTheBound) {
  headless().put_clipboard_text("never read");
  headless().hold_clipboard_answers(true);
  EXPECT_EQ(get_clipboard_text(), nullptr);
  EXPECT_EQ(get_last_error(), ERROR_FAILED);
  EXPECT_STREQ(get_error_text(),
               "get_clipboard_text: the clipboard's owner did not answer within 5000 ms");
  // The owner answers at last, to nobody; the next read is answered as usual.
  headless().hold_clipboard_answers(false);
  const char* text = get_clipboard_text();
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "never read");
}

}  // namespace
}  // namespace vesk::test
