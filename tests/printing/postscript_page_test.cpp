// The page a CUPS printer gets: a PostScript document whose text is text and whose picture is one
// unsmoothed image of the capture's own size, on a sheet of the paper's size in whole points.
#include <gtest/gtest.h>

#include <string>

#include "platform/printing/page_drawing.h"

namespace vesk::printing {
namespace {

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

PageContent small_page() {
  PageContent page;
  page.title = "Morrow";
  page.title_at = {225, 225};
  page.picture_at = {225, 300};
  page.picture_width = 600;
  page.picture_height = 450;
  page.picture = raster::Bitmap(64, 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) page.picture.set(x, y, static_cast<raster::Pixel>(x * 977 + y));
  }
  return page;
}

TEST(PostscriptPage, OneImageOfTheCapturesSizeAndTextAsText) {
  Paper paper;
  paper.width = 594.99;  // A4 as a printer gives it in hundredths of millimetres
  paper.height = 842.003;
  paper.margin_left = 0;
  paper.margin_top = 0;
  std::string ps;
  const JobResult drawn = render_postscript(ps, small_page(), paper, 300, 300);
  ASSERT_TRUE(drawn.ok) << drawn.error;
  EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0", 0), 0u);
  EXPECT_NE(ps.find("%%Title: Windows Vesk"), std::string::npos);
  // The sheet in whole points, so that measuring from its top edge lands where it should.
  EXPECT_NE(ps.find("%%DocumentMedia: A4 595 842"), std::string::npos);
  // One image, 64 x 48, not smoothed; nothing drawn as a bitmap of the page.
  EXPECT_EQ(count(ps, "/ImageType 1"), 1) << ps.substr(0, 2000);
  EXPECT_EQ(count(ps, "/Width 64"), 1);
  EXPECT_EQ(count(ps, "/Height 48"), 1);
  EXPECT_EQ(count(ps, "/Interpolate false"), 1);
  EXPECT_EQ(count(ps, "/Interpolate true"), 0);
  // The title is shown with a font, not painted.
  EXPECT_NE(ps.find("Tj"), std::string::npos);
  EXPECT_NE(ps.find("(Morrow)Tj"), std::string::npos);
}

// A landscape page is drawn turned a quarter to the left on a portrait sheet.
TEST(PostscriptPage, LandscapeKeepsThePortraitSheet) {
  Paper paper;
  paper.width = 612;
  paper.height = 792;
  paper.landscape = true;
  std::string ps;
  ASSERT_TRUE(render_postscript(ps, small_page(), paper, 300, 300).ok);
  EXPECT_NE(ps.find("%%DocumentMedia: Letter 612 792"), std::string::npos) << ps.substr(0, 600);
}

}  // namespace
}  // namespace vesk::printing
