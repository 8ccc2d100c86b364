/*
 * Runs poppler's tools through the shell and turns their standard output into a bitmap or a
 * string. Error output is discarded and exit codes are not looked at, so a run that prints nothing
 * gives nullopt from render_pdf and an empty string from pdf_text.
 */
#include "support/pdf_tools.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace vesk::test {

namespace {

std::string quoted(const std::string& s) {
  std::string out = "'";
  // Closes the quoted string, adds an escaped quote and reopens it, so a'b becomes 'a'\''b'.
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string run(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  char buf[4096];
  std::size_t n = 0;
  while (pipe && (n = fread(buf, 1, sizeof buf, pipe.get())) > 0) out.append(buf, n);
  return out;
}

// A binary PPM (P6, maxval 255) as a bitmap.
std::optional<raster::Bitmap> parse_ppm(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  if (!(in >> magic >> width >> height >> maxval) || magic != "P6" || maxval != 255) {
    return std::nullopt;
  }
  // Skips exactly one byte, the whitespace that ends the header; a pixel byte may itself have a
  // whitespace value.
  in.get();
  const std::size_t offset = static_cast<std::size_t>(in.tellg());
  if (bytes.size() < offset + static_cast<std::size_t>(width) * height * 3) return std::nullopt;
  raster::Bitmap bitmap(width, height);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 3) {
      // Bytes come as red, green, blue, with red in the highest place: 255, 128, 0 gives 0xFF8000.
      bitmap.set(x, y, (raster::Pixel{p[0]} << 16) | (raster::Pixel{p[1]} << 8) | p[2]);
    }
  }
  return bitmap;
}

}  // namespace

bool pdf_tools_available() {
  return std::system(
             "command -v pdftoppm >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") == 0;
}

std::optional<raster::Bitmap> render_pdf(const std::string& path, double dpi, raster::Rect area) {
  std::string command = "pdftoppm -f 1 -l 1 -r " + std::to_string(dpi);
  if (!area.empty()) {
    command += " -x " + std::to_string(area.left) + " -y " + std::to_string(area.top) + " -W " +
               std::to_string(area.width()) + " -H " + std::to_string(area.height());
  }
  return parse_ppm(run(command + " " + quoted(path) + " 2>/dev/null"));
}

std::string pdf_text(const std::string& path) {
  return run("pdftotext -f 1 -l 1 " + quoted(path) + " - 2>/dev/null");
}

raster::Rect ink_bounds(const raster::Bitmap& page, raster::Rect region) {
  // Starts inside out, so the first inked pixel sets all four edges and a region without ink stays
  // empty. Right and bottom are exclusive: a lone pixel at (4, 7) gives left 4, top 7, right 5,
  // bottom 8.
  raster::Rect r{region.right, region.bottom, region.left, region.top};
  for (int y = std::max(0, region.top); y < std::min(page.height(), region.bottom); ++y) {
    for (int x = std::max(0, region.left); x < std::min(page.width(), region.right); ++x) {
      if (page.at(x, y) == 0xFFFFFF) continue;
      r.left = std::min(r.left, x);
      r.top = std::min(r.top, y);
      r.right = std::max(r.right, x + 1);
      r.bottom = std::max(r.bottom, y + 1);
    }
  }
  return r.empty() ? raster::Rect{} : r;
}

}  // namespace vesk::test
