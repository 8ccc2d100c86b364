// A program's own functions of the library's names do not replace the library's: the library
// reaches its own code for every call it makes to itself. Checked on the shared library itself,
// as a program runs with it, and in what the dynamic linker would have to bind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/pictures/bmp_reader.h"
#include "support/programs/run_program.h"

namespace vesk::test {
namespace {

std::string built(const std::string& name) {
  return std::string(VESK_BINARY_DIR) + "/tests/" + name;
}

// The programs draw in memory whatever display there is.
const std::vector<std::string> kHeadless = {"VESK_BACKEND=headless", "DISPLAY", "WAYLAND_DISPLAY"};

class OwnNames : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vesk-own-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  std::string dir_;
};

int count_color(const raster::Bitmap& b, raster::Pixel color) {
  int n = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) n += b.at(x, y) == color;
  return n;
}

TEST_F(OwnNames, TheProgramsFunctionsAreNeverCalledAndThePictureIsTheLibrarys) {
  const std::string plain_file = dir_ + "/plain.bmp", own_file = dir_ + "/own.bmp";
  const ProgramRun plain = run_program({built("graphics_own_names_plain"), plain_file}, kHeadless);
  const ProgramRun own = run_program({built("graphics_own_names_own"), own_file}, kHeadless);
  ASSERT_EQ(plain.status, 0) << plain.output << plain.errors;
  ASSERT_EQ(own.status, 0) << own.output << own.errors;
  EXPECT_EQ(plain.output, "own calls 0\n");
  EXPECT_EQ(own.output, "own calls 0\n") << own.errors;

  const auto expected = read_bmp(plain_file);
  const auto got = read_bmp(own_file);
  ASSERT_TRUE(expected && got);
  ASSERT_EQ(got->pixels.width(), 160);
  ASSERT_EQ(got->pixels.height(), 120);
  ASSERT_EQ(expected->pixels.width(), 160);
  ASSERT_EQ(expected->pixels.height(), 120);
  // The picture is drawn: white on black, the flood fill made the circle a disc.
  const raster::Pixel white = 0xFFFFFF, black = 0;
  EXPECT_EQ(expected->pixels.at(40, 40), white);
  EXPECT_EQ(expected->pixels.at(2, 2), black);
  // The disc about 2,800 pixels, the pie about 1,500, the outline and the text the rest.
  EXPECT_GT(count_color(expected->pixels, white), 4500);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x)
      ASSERT_EQ(got->pixels.at(x, y), expected->pixels.at(x, y)) << "pixel " << x << "," << y;
}

// The names the shared library exports (defined there) and those its dynamic relocations name.
std::set<std::string> last_words(const std::string& text, const std::string& line_start) {
  std::set<std::string> words;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(line_start)) continue;
    std::string word = line.substr(line.find_last_of(" \t") + 1);
    word = word.substr(0, word.find_first_of("@+"));
    if (!word.empty()) words.insert(word);
  }
  return words;
}

TEST(OwnNamesLinkage, TheLibraryBindsNoneOfItsExportedNamesAtRunTime) {
  const ProgramRun exported =
      run_program({"nm", "-D", "--defined-only", "--format=posix", VESK_SHARED_LIBRARY});
  ASSERT_EQ(exported.status, 0) << exported.errors;
  std::set<std::string> names;
  std::istringstream lines(exported.output);
  for (std::string name, type; lines >> name >> type && lines.ignore(256, '\n');)
    if (type == "T") names.insert(name);
  ASSERT_TRUE(names.contains("draw_line") && names.contains("get_ticks_ms") && names.size() > 40)
      << exported.output;

  const ProgramRun relocations = run_program({"objdump", "-R", VESK_SHARED_LIBRARY});
  ASSERT_EQ(relocations.status, 0) << relocations.errors;
  // Every relocation line starts with its offset, a run of hexadecimal digits.
  const std::set<std::string> bound = last_words(relocations.output, "0");
  ASSERT_FALSE(bound.empty()) << relocations.output;
  for (const std::string& name : bound)
    EXPECT_FALSE(names.contains(name)) << name << " is reached through the dynamic linker";
}

}  // namespace
}  // namespace vesk::test
