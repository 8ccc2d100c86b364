// Picture files that lie about what they are: paths that are not regular files, pictures
// followed by gigabytes of nothing, files cut or damaged where a careless reader would not look,
// and headers declaring huge pictures of which a window shows a corner. Each call must answer at
// once, read only the picture, and take memory for what the page shows.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/graphics/library_fixture.h"
#include "support/pictures/encoded_pictures.h"
#include "support/pictures/picture_files.h"
#include "vesk/graphics.h"

namespace vesk::test {
namespace {

using Rgb = std::uint32_t;
constexpr Rgb kGround = 0x3C5A78;
const std::vector<Rgb> kPalette{0x123456, 0xFEDCBA, 0x00FF00, 0x808080};
const std::string kEndsEarly = "the file ends before the picture does";

Rgb smooth(int x, int y) {
  return static_cast<Rgb>((x * 50 + 7) % 256 << 16 | (y * 80 + 3) % 256 << 8 |
                          (x * y * 20 + 11) % 256);
}
// Colours that do not repeat in a way a compressor could use: a cut lands inside the pixels.
Rgb noise(int x, int y) {
  std::uint32_t v = static_cast<std::uint32_t>(x * 7919 + y * 104729) * 2654435761u;
  v ^= v >> 15;
  return v & 0xFFFFFF;
}

// A number from a line "name: value" of a /proc file; -1 when it is missing.
long long proc_value(const std::string& file, const std::string& name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(name + ":", 0) == 0) return std::stoll(line.substr(name.size() + 1));
  return -1;
}
// Bytes this process has read from files so far.
long long bytes_read() {
  return proc_value("/proc/self/io", "rchar");
}

std::uint32_t png_crc(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320u : 0);
  }
  return ~crc;
}
std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
std::string png_chunk(const std::string& type, const std::string& data) {
  return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(png_crc(type + data));
}

class ImageFileLimitsTest : public LibraryTest {
 protected:
  void open_ground(int width = 40, int height = 30) {
    ASSERT_GE(open_graph_window(width, height, "limits", 0, 0, false, false), 0);
    fill_ground();
  }
  static void fill_ground() {
    select_fill(1, COLOR_RGB(0x3C, 0x5A, 0x78));
    fill_bar(0, 0, get_window_width() - 1, get_window_height() - 1);
  }
  const raster::Bitmap& bits() { return page(current().drawing_page).bitmap(); }
  // Whether the page holds only the ground.
  ::testing::AssertionResult untouched() {
    const raster::Bitmap& b = bits();
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x)
        if (b.at(x, y) != kGround)
          return ::testing::AssertionFailure() << "pixel " << x << "," << y << " changed";
    return ::testing::AssertionSuccess();
  }
  // Whether the page's top-left corner holds `expected`, up to the window's sides.
  ::testing::AssertionResult corner_holds(const std::function<Rgb(int, int)>& expected) {
    const raster::Bitmap& b = bits();
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x)
        if (b.at(x, y) != expected(x, y))
          return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex
                                               << b.at(x, y) << ", not " << expected(x, y);
    return ::testing::AssertionSuccess();
  }
  // Runs `call` on another thread and waits for it; false when it did not return in time (a
  // hang), after `unblock` was tried so that the thread can end.
  bool returns(const std::function<void()>& call, const std::function<void()>& unblock) {
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(kPatience) == std::future_status::ready) return true;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) unblock();
    return false;
  }
};

// Opens the pipe for writing and closes it, which ends a reader's wait in open() or read().
void unblock_pipe(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
}

TEST_F(ImageFileLimitsTest, PathsThatAreNotRegularFilesAreRefusedAtOnce) {
  const std::string pipe = temp_path("pipe.png");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string link_to_pipe = temp_path("link-to-pipe.png");
  ASSERT_EQ(::symlink(pipe.c_str(), link_to_pipe.c_str()), 0);
  const std::string zero = temp_path("zero.png");
  ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
  const std::string socket_path = temp_path("socket.png");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);

  open_ground();
  for (const std::string& path : {pipe, link_to_pipe, zero, socket_path, std::string("/dev/tty")}) {
    SCOPED_TRACE(path);
    bool loaded = true, sized = true;
    std::string load_error, size_error;
    ASSERT_TRUE(returns(
        [&] {
          loaded = load_image(path.c_str(), 0, 0);
          load_error = get_error_text();
          int width = -1, height = -1;
          sized = image_file_size(path.c_str(), &width, &height);
          size_error = get_error_text();
        },
        [&] { unblock_pipe(pipe); }))
        << "a call waited on " << path;
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(sized);
    // A terminal that cannot be opened here is refused with the system's reason, as any path.
    if (path != "/dev/tty" || load_error.find("not a regular file") != std::string::npos) {
      EXPECT_EQ(load_error, "load_image: " + path + ": not a regular file");
      EXPECT_EQ(size_error, "image_file_size: " + path + ": not a regular file");
    }
    EXPECT_TRUE(untouched());
  }
  ::close(listener);
}

// A path switched between a link to a picture and a link to a pipe while it is loaded: each
// call draws the picture or refuses the pipe, and none waits.
TEST_F(ImageFileLimitsTest, LinkSwitchedBetweenPictureAndPipeNeverWaits) {
  const std::string picture = temp_path("picture.png");
  write_file(picture, png_bytes({6, 4, smooth}));
  const std::string pipe = temp_path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string link = temp_path("switched.png");
  const std::string next = temp_path("next.png");
  ASSERT_EQ(::symlink(picture.c_str(), link.c_str()), 0);
  open_ground();

  std::atomic<bool> stop{false};
  std::thread switcher([&] {
    for (int i = 0; !stop; ++i) {
      ::unlink(next.c_str());
      if (::symlink(i % 2 == 0 ? pipe.c_str() : picture.c_str(), next.c_str()) == 0)
        ::rename(next.c_str(), link.c_str());
    }
  });
  int drawn = 0, refused = 0, wrong = 0;
  const bool ended = returns(
      [&] {
        for (int i = 0; i < 300; ++i) {
          if (load_image(link.c_str(), 0, 0))
            ++drawn;
          else if (get_error_text() == "load_image: " + link + ": not a regular file")
            ++refused;
          else
            ++wrong;
        }
      },
      [&] { unblock_pipe(pipe); });
  stop = true;
  switcher.join();
  EXPECT_TRUE(ended) << "a call waited on the pipe";
  EXPECT_EQ(drawn + refused, 300);
  EXPECT_EQ(wrong, 0);
}

// A picture followed by gigabytes of zeros (a sparse file, a few kilobytes on disk) loads as the
// picture alone, reading the picture and not the zeros.
TEST_F(ImageFileLimitsTest, WhatFollowsThePictureIsNotRead) {
  std::vector<std::uint8_t> frame;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) frame.push_back(static_cast<std::uint8_t>((x + 2 * y) % 4));
  const auto palette = [&](int x, int y) {
    return kPalette[static_cast<std::size_t>((x + 2 * y) % 4)];
  };
  const std::string jpeg = jpeg_bytes({16, 16, [](int, int) { return 0x2060A0u; }});
  int jw = 0, jh = 0;
  const std::vector<Rgb> jpeg_pixels = jpeg_decoded(jpeg, jw, jh);
  struct Case {
    std::string name;
    std::string bytes;
    long long padded_size;
    int width, height;
    std::function<Rgb(int, int)> expected;
  };
  const Case cases[] = {
      {"PNG padded to 2 GB", png_bytes({5, 3, smooth}), 2LL << 30, 5, 3, smooth},
      {"GIF padded to 1 GB", gif_bytes(5, 3, kPalette, {frame}), 1LL << 30, 5, 3, palette},
      {"JPEG padded to 1 GB", jpeg, 1LL << 30, 16, 16,
       [&](int x, int y) { return jpeg_pixels[static_cast<std::size_t>(y * jw + x)]; }},
      {"BMP padded to 1 GB", bmp_bytes({24, 5, 3, {}, smooth}), 1LL << 30, 5, 3, smooth},
  };
  open_ground();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = temp_path("padded");
    write_file(path, c.bytes);
    ASSERT_EQ(::truncate(path.c_str(), c.padded_size), 0);
    fill_ground();
    const long long before = bytes_read();
    ASSERT_GE(before, 0);
    int width = 0, height = 0;
    EXPECT_TRUE(image_file_size(path.c_str(), &width, &height));
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    ASSERT_TRUE(load_image(path.c_str(), 0, 0)) << get_error_text();
    // Both calls together read at most a few buffers of the file.
    EXPECT_LT(bytes_read() - before, 1 << 20);
    EXPECT_TRUE(corner_holds(
        [&](int x, int y) { return x < c.width && y < c.height ? c.expected(x, y) : kGround; }));
  }
}

// Files whose end is missing or whose data is damaged, in ways that a search for the end's
// bytes, or a decoder left to repair what it finds, would take for a whole picture.
TEST_F(ImageFileLimitsTest, CutOrCorruptFilesAreRefused) {
  const std::string png = png_bytes({64, 64, noise, false, false, 0});
  const std::string ihdr_end = png.substr(0, 33);
  const std::string fake_end = png_chunk("tEXt", std::string("Comment\0\0\0\0\0IEND", 16));
  const std::string with_fake_end = ihdr_end + fake_end + png.substr(33);
  const std::string iend = png_chunk("IEND", "");
  ASSERT_EQ(png.substr(png.size() - 12), iend);
  const std::string jpeg = jpeg_bytes({64, 48, noise, false, 90});
  const std::string progressive = jpeg_bytes({64, 48, noise, true, 90});
  // Every second byte of the scan's data zeroed, from the first byte after its header.
  std::string corrupt = jpeg;
  const std::size_t scan = corrupt.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  const std::size_t data = scan + 2 +
                           (std::size_t{static_cast<unsigned char>(corrupt[scan + 2])} << 8 |
                            static_cast<unsigned char>(corrupt[scan + 3]));
  for (std::size_t i = data; i + 2 < corrupt.size(); i += 2) corrupt[i] = '\0';
  std::vector<std::uint8_t> frame(30 * 20);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7 % 4);
  const std::string gif = gif_bytes(30, 20, kPalette, {frame});

  struct Case {
    std::string name;
    std::string bytes;
    std::string reason;  // what get_error_text says after the file's name; a prefix of it
  };
  const Case cases[] = {
      {"PNG with an end chunk's bytes in a text chunk, cut in its pixels",
       with_fake_end.substr(0, with_fake_end.size() * 2 / 3), kEndsEarly},
      {"PNG with an end chunk's bytes in a text chunk and no end chunk",
       with_fake_end.substr(0, with_fake_end.size() - 12), kEndsEarly},
      {"PNG without its end chunk", png.substr(0, png.size() - 12), kEndsEarly},
      {"PNG cut in the end chunk", png.substr(0, png.size() - 2), kEndsEarly},
      {"JPEG whose scan has every second byte zeroed", corrupt, "Corrupt JPEG data"},
      {"JPEG without its end marker", jpeg.substr(0, jpeg.size() - 2), kEndsEarly},
      {"JPEG cut in its scan", jpeg.substr(0, jpeg.size() / 2), kEndsEarly},
      {"progressive JPEG cut in its scans", progressive.substr(0, progressive.size() * 2 / 3),
       kEndsEarly},
      {"progressive JPEG without its end marker", progressive.substr(0, progressive.size() - 2),
       kEndsEarly},
      {"GIF cut in its frame", gif.substr(0, gif.size() / 2), kEndsEarly},
      {"GIF cut before its frame's last block ends", gif.substr(0, gif.size() - 2), kEndsEarly},
      {"GIF without a frame", gif.substr(0, 13 + 12) + ";", "the GIF holds no frame"},
  };
  open_ground(80, 60);
  // The files are good before they are damaged.
  for (const std::string& whole : {png, with_fake_end, jpeg, progressive, gif}) {
    const std::string path = temp_path("whole");
    write_file(path, whole);
    EXPECT_TRUE(load_image(path.c_str(), 0, 0)) << get_error_text();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = temp_path("damaged");
    write_file(path, c.bytes);
    fill_ground();
    EXPECT_FALSE(load_image(path.c_str(), 0, 0));
    const std::string prefix = "load_image: " + path + ": " + c.reason;
    EXPECT_EQ(std::string(get_error_text()).substr(0, prefix.size()), prefix) << get_error_text();
    EXPECT_TRUE(untouched());
  }
}

// Memory taken by a load, beyond what the process held before it: the peak resident size,
// reset first.
long long peak_growth(const std::function<void()>& load) {
  std::ofstream("/proc/self/clear_refs") << "5";  // resets VmHWM to the present size
  const long long before = proc_value("/proc/self/status", "VmRSS");
  load();
  return (proc_value("/proc/self/status", "VmHWM") - before) * 1024;
}

// Pictures of 4000 x 4000 pixels and more, of which a 320 x 240 window shows a corner: the
// corner is drawn, with memory for little more than the window, however large the picture.
TEST_F(ImageFileLimitsTest, HugePicturesTakeMemoryForWhatTheWindowShows) {
  constexpr int kSide = 4000;
  const auto stripes = [](int x, int y) {
    return static_cast<Rgb>((x / 8 % 256) << 16 | (y / 8 % 256) << 8 | 0x40);
  };
  // A GIF whose screen is 14000 x 14000 pixels, with one 2 x 2 frame in its corner.
  std::string gif = gif_bytes(2, 2, kPalette, {{0, 1, 2, 3}});
  gif[6] = static_cast<char>(14000 & 0xFF);
  gif[7] = static_cast<char>(14000 >> 8);
  gif[8] = gif[6];
  gif[9] = gif[7];
  // A BMP of 4000 x 4000 whose rows are all zeros: black, and almost nothing on disk.
  const std::string bmp_head = bmp_bytes({24, kSide, 1, {}, [](int, int) { return 0u; }});
  struct Case {
    std::string name;
    std::function<void(const std::string&)> write;
    std::function<Rgb(int, int)> expected;
  };
  const Case cases[] = {
      {"PNG of 4000 x 4000",
       [&](const std::string& path) {
         write_file(path, png_bytes({kSide, kSide, stripes, false, false, 1}));
       },
       stripes},
      {"interlaced PNG of 4000 x 4000",
       [&](const std::string& path) {
         write_file(path, png_bytes({kSide, kSide, stripes, false, true, 1}));
       },
       stripes},
      {"JPEG of 4000 x 4000",
       [&](const std::string& path) {
         write_file(path, jpeg_bytes({kSide, kSide, [](int, int) { return 0x808080u; }}));
       },
       [](int, int) { return 0x808080u; }},
      {"GIF with a screen of 14000 x 14000",
       [&](const std::string& path) { write_file(path, gif); },
       [](int x, int y) {
         return x < 2 && y < 2 ? kPalette[static_cast<std::size_t>(y * 2 + x)] : kGround;
       }},
      {"BMP of 4000 x 4000",
       [&](const std::string& path) {
         std::string head = bmp_head.substr(0, 54);
         head[22] = static_cast<char>(kSide & 0xFF);  // the height
         head[23] = static_cast<char>(kSide >> 8);
         write_file(path, head);
         const long long row = (kSide * 3 + 3) / 4 * 4;
         ASSERT_EQ(::truncate(path.c_str(), 54 + row * kSide), 0);
       },
       [](int, int) { return 0u; }},
  };
  open_ground(320, 240);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = temp_path("huge");
    c.write(path);
    if (HasFatalFailure()) return;
    fill_ground();
    bool loaded = false;
    const long long growth = peak_growth([&] { loaded = load_image(path.c_str(), 0, 0); });
    ASSERT_TRUE(loaded) << get_error_text();
    // The whole picture would take 64 MB and more; the window's part takes 300 KB.
    EXPECT_LT(growth, 16LL << 20);
    EXPECT_TRUE(corner_holds(c.expected));
    ::unlink(path.c_str());
  }
}

// Whatever part of a picture lands on the page, it is exactly what the whole picture shows
// there: each decoder keeps the right rows and columns, also of interlaced and progressive
// files, subsampled colour and run-length encoding.
TEST_F(ImageFileLimitsTest, EveryPartLandsAsTheWholePictureShowsIt) {
  constexpr int kW = 90;
  constexpr int kH = 70;
  std::vector<std::uint8_t> frame;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) frame.push_back(static_cast<std::uint8_t>((x / 3 + y / 2) % 4));
  const auto alpha = [](int x, int y) {
    return smooth(x, y) | static_cast<Rgb>((x * 3 + y) % 256) << 24;
  };
  const auto index = [](int x, int y) { return static_cast<std::uint32_t>((x / 3 + y / 2) % 4); };
  const std::pair<std::string, std::string> files[] = {
      {"PNG", png_bytes({kW, kH, noise})},
      {"interlaced PNG with alpha", png_bytes({kW, kH, alpha, true, true})},
      {"JPEG", jpeg_bytes({kW, kH, smooth, false, 75})},
      {"progressive JPEG", jpeg_bytes({kW, kH, noise, true, 80})},
      {"GIF", gif_bytes(kW, kH, kPalette, {frame}, 2)},
      {"24-bit BMP", bmp_bytes({24, kW, kH, {}, noise})},
      {"4-bit top-down BMP", bmp_bytes({4, kW, kH, kPalette, index, true})},
      {"run-length BMP", bmp_rle8_bytes({8, kW, kH, kPalette, index})},
      {"16-bit 5-6-5 BMP", bmp_bytes({16,
                                      kW,
                                      kH,
                                      {},
                                      [](int x, int y) {
                                        return static_cast<std::uint32_t>(x * 731 + y * 977) &
                                               0xFFFF;
                                      },
                                      false,
                                      true})},
  };
  struct Place {
    int view[4];
    int clip;
    int left, top;
  };
  const Place places[] = {
      {{0, 0, 40, 30}, 0, 0, 0},      {{0, 0, 40, 30}, 0, -37, -21}, {{0, 0, 40, 30}, 0, 13, 9},
      {{0, 0, 40, 30}, 0, -85, -66},  {{0, 0, 40, 30}, 0, 39, 29},   {{10, 6, 30, 20}, 1, -17, -5},
      {{10, 6, 30, 20}, 1, -60, -45}, {{-20, -9, 40, 30}, 0, 0, 0},  {{0, 0, 40, 30}, 0, 40, 0},
  };
  ASSERT_GE(open_graph_window(kW, kH, "whole", 0, 0, false, false), 0);
  const int whole = get_current_window();
  open_ground();
  const int part = get_current_window();
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::string path = temp_path("picture");
    write_file(path, bytes);
    ASSERT_TRUE(select_window(whole));
    fill_ground();
    ASSERT_TRUE(load_image(path.c_str(), 0, 0)) << get_error_text();
    const raster::Bitmap shown = bits();
    ASSERT_TRUE(select_window(part));
    for (const Place& p : places) {
      SCOPED_TRACE(::testing::Message()
                   << "at " << p.left << "," << p.top << " view " << p.view[0] << "," << p.view[1]);
      set_view_area(0, 0, 40, 30, 0);
      fill_ground();
      set_view_area(p.view[0], p.view[1], p.view[2], p.view[3], p.clip);
      ASSERT_TRUE(load_image(path.c_str(), p.left, p.top));
      // Window pixel (x, y) shows picture pixel (x - view left - left, ...) where the clip
      // lets it.
      const raster::Bitmap& got = bits();
      int differ = 0;
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
          const int px = x - p.view[0] - p.left;
          const int py = y - p.view[1] - p.top;
          const bool clipped =
              p.clip != 0 && (x < p.view[0] || x >= p.view[2] || y < p.view[1] || y >= p.view[3]);
          const bool in = px >= 0 && px < kW && py >= 0 && py < kH && !clipped;
          differ += got.at(x, y) != (in ? shown.at(px, py) : kGround);
        }
      EXPECT_EQ(differ, 0);
    }
  }
}

// The whole picture decodes to the values written, for the kinds the other tests do not
// write exactly: interlaced PNG, PNG with alpha (over the ground), and JPEG as libjpeg-turbo
// decodes it by itself.
TEST_F(ImageFileLimitsTest, InterlacedAndProgressiveFilesDecodeExactly) {
  const std::string progressive = jpeg_bytes({37, 23, noise, true, 85});
  int jw = 0, jh = 0;
  const std::vector<Rgb> reference = jpeg_decoded(progressive, jw, jh);
  const auto over_ground = [](Rgb argb) {
    const std::uint32_t a = argb >> 24;
    Rgb out = 0;
    for (int shift : {0, 8, 16}) {
      const std::uint32_t s = argb >> shift & 0xFF, d = kGround >> shift & 0xFF;
      out |= (s * a + d * (255 - a) + 127) / 255 << shift;
    }
    return out;
  };
  const auto alpha = [](int x, int y) {
    return noise(x, y) | static_cast<Rgb>((x * 37 + y * 11) % 256) << 24;
  };
  struct Case {
    std::string name;
    std::string bytes;
    int width, height;
    std::function<Rgb(int, int)> expected;
  };
  const Case cases[] = {
      {"interlaced PNG", png_bytes({37, 23, noise, false, true}), 37, 23, noise},
      {"interlaced PNG of one pixel", png_bytes({1, 1, noise, false, true}), 1, 1, noise},
      {"interlaced PNG of 3 x 2", png_bytes({3, 2, noise, false, true}), 3, 2, noise},
      {"interlaced PNG with alpha", png_bytes({37, 23, alpha, true, true}), 37, 23,
       [&](int x, int y) { return over_ground(alpha(x, y)); }},
      {"progressive JPEG", progressive, jw, jh,
       [&](int x, int y) { return reference[static_cast<std::size_t>(y * jw + x)]; }},
  };
  open_ground();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = temp_path("picture");
    write_file(path, c.bytes);
    fill_ground();
    ASSERT_TRUE(load_image(path.c_str(), 0, 0)) << get_error_text();
    EXPECT_TRUE(corner_holds(
        [&](int x, int y) { return x < c.width && y < c.height ? c.expected(x, y) : kGround; }));
  }
}

}  // namespace
}  // namespace vesk::test
