// What the web build lacks, run by node: machine fonts, picture formats other than BMP and
// printing are refused with their reasons, and nothing else changes; BMP pictures and the
// built-in font work as anywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/printing/printing.h"
#include "support/graphics/library_fixture.h"
#include "support/pictures/picture_files.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

class WebLimitsTest : public LibraryTest {
 protected:
  void SetUp() override { ASSERT_GE(open_graph_window(64, 48, "web", 0, 0, false, false), 0); }

  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = temp_path(name);
    write_file(path, bytes);
    return path;
  }
};

TEST_F(WebLimitsTest, AFamilyIsRefusedAndTheBuiltInFontStays) {
  ASSERT_TRUE(set_font(nullptr, 32, FONT_REGULAR));  // the built-in font, twice its size
  const int width = text_width("Morrow");
  for (const char* family : {"DejaVu Sans", "monospace", "No Such Family"}) {
    SCOPED_TRACE(family);
    EXPECT_FALSE(set_font(family, 16, FONT_BOLD));
    EXPECT_EQ(get_last_error(), -11);
    EXPECT_EQ(std::string(get_error_text()),
              "set_font: " + std::string(family) +
                  ": machine fonts are not available here (only the built-in font)");
    EXPECT_EQ(text_height("x"), 32);
    EXPECT_EQ(text_width("Morrow"), width);
  }
}

TEST_F(WebLimitsTest, OnlyBmpPicturesAreRead) {
  struct Case {
    const char* format;
    std::string head;  // enough of a file of the format to be known by its first bytes
  };
  const Case refused[] = {
      {"PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\4\0\0\0\3\x08\x02\0\0\0", 29)},
      {"JPEG", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\1\1\0\0\1\0\1\0\0", 20)},
      {"GIF", gif_bytes(4, 3, {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00},
                        {std::vector<std::uint8_t>(12, 1)}, -1)},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.format);
    const std::string path = write(std::string("picture.") + c.format, c.head);
    put_pixel(2, 2, COLOR_RGB(200, 100, 50));
    EXPECT_FALSE(load_image(path.c_str(), 0, 0));
    EXPECT_EQ(std::string(get_error_text()),
              "load_image: " + path + ": " + c.format + " pictures are not read here (only BMP)");
    EXPECT_EQ(get_pixel(2, 2), COLOR_RGB(200, 100, 50));  // nothing drawn
    int width = -1;
    int height = -1;
    EXPECT_FALSE(image_file_size(path.c_str(), &width, &height));
    EXPECT_EQ(std::string(get_error_text()), "image_file_size: " + path + ": " + c.format +
                                                 " pictures are not read here (only BMP)");
  }
  // A 24-bit BMP: every pixel where it was put.
  const auto color = [](int x, int y) {
    return static_cast<std::uint32_t>(0x804020 + x * 0x110000 + y * 0x001300);
  };
  const std::string bmp = write("picture.bmp", bmp_bytes({24, 5, 3, {}, color}));
  ASSERT_TRUE(load_image(bmp.c_str(), 7, 9)) << get_error_text();
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      const std::uint32_t rgb = color(x, y);
      EXPECT_EQ(get_pixel(7 + x, 9 + y), COLOR_RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF))
          << x << "," << y;
    }
  }
}

TEST_F(WebLimitsTest, PrintingIsRefusedHoweverThePrinterIsChosen) {
  const std::string expected =
      "print_picture: printing is not available here (no printers, no PDF files)";
  // Without an answer the default printer is asked for; then a printer and a PDF file by name.
  EXPECT_FALSE(print_picture("title", 2.0, 0.5, 0.5, 0, 0, 31, 23, false, nullptr));
  EXPECT_EQ(std::string(get_error_text()), expected);
  for (const printing::PrintAnswer::Kind kind :
       {printing::PrintAnswer::Kind::printer, printing::PrintAnswer::Kind::pdf_file}) {
    printing::PrintAnswer answer;
    answer.kind = kind;
    answer.name = temp_path("page.pdf");
    headless().queue_print_answer(answer);
    EXPECT_FALSE(print_picture("title", 2.0, 0.5, 0.5, 0, 0, 31, 23, false, nullptr));
    EXPECT_EQ(std::string(get_error_text()), expected);
  }
  // Cancelled is still cancelled.
  headless().queue_print_answer(printing::PrintAnswer{});
  EXPECT_FALSE(print_picture("title", 2.0, 0.5, 0.5, 0, 0, 31, 23, false, nullptr));
  EXPECT_EQ(std::string(get_error_text()), "print_picture: the print dialog was cancelled");
}

}  // namespace
}  // namespace vesk::test
