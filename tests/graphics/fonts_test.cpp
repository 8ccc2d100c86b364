// Choosing fonts and the text encoding through the public calls.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "graphics/draw/drawing.h"
#include "graphics/window/errors.h"
#include "support/graphics/library_fixture.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

class FontsTest : public LibraryTest {
 protected:
  void SetUp() override {
    set_text_encoding(TEXT_WINDOWS_1252);
    open_graph_window(320, 120, "fonts", 0, 0, false, false);
    wait_painted();
  }
  void TearDown() override {
    set_text_encoding(TEXT_WINDOWS_1252);
    LibraryTest::TearDown();
  }
};

TEST_F(FontsTest, RefusedChoicesChangeNothingAndSayWhy) {
  struct Case {
    const char* family;
    int height;
    int style;
    const char* reason;  // part of the error text
  };
  const Case cases[] = {
      {"No Such Family", 16, FONT_REGULAR, "not installed"},
      {"Arial", 16, FONT_REGULAR, "not installed"},  // only a look-alike stands in for it
      {"DejaVu Sans", 0, FONT_REGULAR, "height 0"},
      {"DejaVu Sans", 1025, FONT_REGULAR, "height 1025"},
      {"DejaVu Sans", INT_MIN, FONT_REGULAR, "height"},
      {nullptr, 0, FONT_REGULAR, "height 0"},
      {"DejaVu Sans", 16, 4, "style 4"},
      {"", 32, -1, "style -1"},
  };
  ASSERT_TRUE(set_font("DejaVu Serif", 20, FONT_ITALIC));
  const int width = text_width("Morrow");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family != nullptr ? c.family : "(null)");
    current().last_error = 0;
    set_error_text("");
    EXPECT_FALSE(set_font(c.family, c.height, c.style));
    EXPECT_EQ(current().last_error, -11);
    EXPECT_NE(std::string(get_error_text()).find(c.reason), std::string::npos)
        << std::string(get_error_text());
    EXPECT_EQ(text_height("x"), 20);
    EXPECT_EQ(text_width("Morrow"), width);
  }
}

TEST_F(FontsTest, TheLineHeightIsThePixelHeight) {
  for (const char* family : {"DejaVu Sans", "dejavu serif", "DejaVu Sans Mono", "sans", "serif",
                             "monospace", "sans-serif"}) {
    for (const int height : {1, 9, 16, 33, 1024}) {
      ASSERT_TRUE(set_font(family, height, FONT_BOLD)) << family;
      EXPECT_EQ(text_height("Ag"), height) << family;
      EXPECT_EQ(text_height(""), 0);
    }
  }
}

TEST_F(FontsTest, TheBuiltInFontScalesByWholePixels) {
  const int width = text_width("cosine");
  for (const auto& [height, scale] :
       {std::pair{1, 1}, {16, 1}, {31, 1}, {32, 2}, {47, 2}, {48, 3}}) {
    ASSERT_TRUE(set_font(nullptr, height, FONT_ITALIC));
    EXPECT_EQ(text_height("x"), 16 * scale);
    EXPECT_EQ(text_width("cosine"), width * scale);
    ASSERT_TRUE(set_font("", height, FONT_REGULAR));
    EXPECT_EQ(text_height("x"), 16 * scale);
  }
}

TEST_F(FontsTest, ResetPutsBackTheBuiltInFont) {
  const int width = text_width("cosine");
  ASSERT_TRUE(set_font("DejaVu Sans", 40, FONT_REGULAR));
  ASSERT_NE(text_width("cosine"), width);
  reset_drawing_state();
  EXPECT_EQ(text_height("x"), 16);
  EXPECT_EQ(text_width("cosine"), width);
}

TEST_F(FontsTest, EveryPageTakesTheFontAndTheRepaintIsTheBox) {
  ASSERT_TRUE(set_font("DejaVu Sans", 24, FONT_REGULAR));
  for (int p = 0; p < 4; ++p) EXPECT_EQ(page(p).font().line_height(), 24);
  set_text_align(1, 1);
  const int width = text_width("Wavy");
  {
    WindowThreadHold hold;
    draw_text_at(100, 50, "Wavy");
    const int ascent = page(0).font().line_ascent();
    EXPECT_EQ(region(), (raster::Rect{100 - width / 2, 50 - ascent, 100 - width / 2 + width,
                                      50 - ascent + 24}));
  }
  wait_painted();
  EXPECT_TRUE(screen_shows_page());
}

TEST_F(FontsTest, MixedDirectionsAndColourEmojiAreDrawnAsTheFontLaysThemOut) {
  // A left-to-right line with an Arabic word and an emoji, through the public calls: the box is
  // the measured width, its pixels are the font's own drawing of the line (whose order, joining
  // and colours the text tests check), and the emoji is in colour on the screen.
  set_text_encoding(TEXT_UTF8);
  ASSERT_TRUE(set_font("DejaVu Sans", 40, FONT_REGULAR));
  const char* text = "X: \u0645\u0631\u062D\u0628\u0627 \U0001F389";
  const int width = text_width(text);
  raster::Page expected(320, 120);
  {
    WindowThreadHold hold;
    draw_text_at(10, 20, text);
    EXPECT_EQ(region(), (raster::Rect{10, 20, 10 + width, 60}));
    expected.select_font(page(0).font());
    expected.set_text_color(page(0).text_color());
    expected.set_background_color(page(0).background_color());
    EXPECT_EQ(expected.text_out({10, 20}, text, raster::TextEncoding::utf8),
              (raster::Rect{10, 20, 10 + width, 60}));
  }
  wait_painted();
  EXPECT_TRUE(screen_shows_page());
  int chroma = 0;
  for (int y = 20; y < 60; ++y) {
    for (int x = 10; x < 10 + width; ++x) {
      const raster::Pixel got = page(0).bitmap().at(x, y);
      ASSERT_EQ(got, expected.bitmap().at(x, y)) << x << "," << y;
      chroma += (got & 0xFF) != ((got >> 8) & 0xFF) || (got & 0xFF) != ((got >> 16) & 0xFF);
    }
  }
  EXPECT_GT(chroma, 200);  // the drawing colour is black, the background white: only emoji
}

TEST_F(FontsTest, AnyPointAndAlignmentStaysInsideTheWindow) {
  // Boxes far outside the window or straddling its edges, from every alignment: nothing is
  // written outside the window, and what is written reaches the screen.
  const int points[] = {INT_MIN, INT_MIN / 2, -1000, -5, 0, 7, 300, INT_MAX / 2, INT_MAX};
  for (const int height : {16, 32}) {
    for (const char* family : {"DejaVu Sans", static_cast<const char*>(nullptr)}) {
      ASSERT_TRUE(set_font(family, height, FONT_REGULAR));
      for (int h = 0; h < 3; ++h) {
        for (int v = 0; v < 3; ++v) {
          set_text_align(h, v);
          for (const int x : points) {
            for (const int y : points) draw_text_at(x, y, "Wavy jig");
          }
        }
      }
    }
  }
  std::string long_text(100000, 'W');
  EXPECT_EQ(text_width(long_text.c_str()) > 0, true);
  draw_text_at(-500000, 10, long_text.c_str());
  wait_painted();
  EXPECT_TRUE(screen_shows_page());
}

TEST_F(FontsTest, UnknownEncodingsChangeNothing) {
  set_text_encoding(TEXT_UTF8);
  for (const int encoding : {2, -1, INT_MAX}) {
    set_error_text("");
    set_text_encoding(encoding);
    EXPECT_NE(std::string(get_error_text()).find("encoding"), std::string::npos);
    // Still UTF-8: two bytes, one character.
    EXPECT_EQ(text_width("\xC3\xA9"), page(0).text_width("\xE9"));
  }
}

TEST_F(FontsTest, TextAndFontNamesFollowTheEncoding) {
  ASSERT_TRUE(set_font("DejaVu Sans", 18, FONT_REGULAR));
  const int latin1 = text_width("\xE9t\xE9");
  set_text_encoding(TEXT_UTF8);
  EXPECT_EQ(text_width("\xC3\xA9t\xC3\xA9"), latin1);
  // A malformed byte is U+FFFD, which DejaVu Sans draws: not the width of the byte read as
  // Windows-1252.
  set_text_encoding(TEXT_WINDOWS_1252);
  const int y_diaeresis = text_width("\xFF");
  set_text_encoding(TEXT_UTF8);
  EXPECT_NE(text_width("\xFF"), y_diaeresis);
  EXPECT_EQ(text_width("\xFF"), text_width("\xEF\xBF\xBD"));
}

TEST_F(FontsTest, TitlesAreReadInTheEncodingOfTheirCall) {
  const int latin1 = open_graph_window(40, 40, "Caf\xE9 \x80", 0, 0, false, false);
  EXPECT_EQ(current().title, "Caf\xC3\xA9 \xE2\x82\xAC");
  set_text_encoding(TEXT_UTF8);
  open_graph_window(40, 40, "\xCF\x80 r\xC3\xA9sum\xC3\xA9 \xFF", 0, 0, false, false);
  EXPECT_EQ(current().title, "\xCF\x80 r\xC3\xA9sum\xC3\xA9 \xEF\xBF\xBD");
  // A window keeps the title as it was read.
  select_window(latin1);
  EXPECT_EQ(current().title, "Caf\xC3\xA9 \xE2\x82\xAC");
}

}  // namespace
}  // namespace vesk::test
