/*
 * Runs poppler's command-line tools on a PDF and parses what they print into bitmaps, text and
 * sizes. Each query builds a shell command limited to page 1, with the path quoted and stderr
 * discarded, and collects stdout as one string. Exit statuses are not looked at, so a tool that
 * fails shows up as output that does not parse: nullopt, an empty string or an empty list. The ink
 * measurement works on a rendered bitmap alone and starts no program.
 */
#include "support/printing/pdf_tools.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace vesk::test {

namespace {

// Nothing is special to the shell inside single quotes except the quote itself, so that one closes
// the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// When popen fails the pipe is null, the loop is skipped and the result is empty; unique_ptr does
// not call pclose on null.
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
  // Exactly one whitespace byte separates the header from the pixels. Skipping more with `>>`
  // could swallow pixel bytes that happen to equal a space or newline.
  in.get();
  const std::size_t offset = static_cast<std::size_t>(in.tellg());
  if (bytes.size() < offset + static_cast<std::size_t>(width) * height * 3) return std::nullopt;
  raster::Bitmap bitmap(width, height);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 3) {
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
  // Without these options the whole page is rendered; with them the bitmap's (0, 0) is the area's
  // top-left corner, not the page's.
  if (!area.empty()) {
    command += " -x " + std::to_string(area.left) + " -y " + std::to_string(area.top) + " -W " +
               std::to_string(area.width()) + " -H " + std::to_string(area.height());
  }
  return parse_ppm(run(command + " " + quoted(path) + " 2>/dev/null"));
}

std::string pdf_text(const std::string& path) {
  return run("pdftotext -f 1 -l 1 " + quoted(path) + " - 2>/dev/null");
}

std::vector<PdfImage> pdf_images(const std::string& path) {
  // Two heading lines, then "page num type width height ..." per image.
  std::istringstream lines(run("pdfimages -f 1 -l 1 -list " + quoted(path) + " 2>/dev/null"));
  std::vector<PdfImage> images;
  std::string line;
  for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
  }
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    int page = 0, num = 0;
    std::string type;
    PdfImage image;
    // A line whose first five fields do not parse is dropped.
    if (fields >> page >> num >> type >> image.width >> image.height) images.push_back(image);
  }
  return images;
}

std::optional<PdfPageSize> pdf_page_size(const std::string& path) {
  std::istringstream lines(run("pdfinfo -f 1 -l 1 " + quoted(path) + " 2>/dev/null"));
  std::string line;
  while (std::getline(lines, line)) {
    // "Page    1 size: 595 x 842 pts (A4)"
    PdfPageSize size;
    // %*d reads the page number without storing it, so a full match counts 2, not 3.
    if (std::sscanf(line.c_str(), "Page %*d size: %lf x %lf", &size.width, &size.height) == 2) {
      return size;
    }
  }
  return std::nullopt;
}

std::optional<double> pdf_word_left(const std::string& path, const std::string& word) {
  const std::string html = run("pdftotext -f 1 -l 1 -bbox " + quoted(path) + " - 2>/dev/null");
  // <word xMin="54.000043" yMin="56.032371" xMax="98.724079" yMax="67.252380">Morrow</word>
  const std::string tail = ">" + word + "</word>";
  // The surrounding > and </word> make this match whole words only: "row" does not match inside
  // "Morrow".
  const std::size_t end = html.find(tail);
  if (end == std::string::npos) return std::nullopt;
  // Searching backwards from the word's text finds the nearest xMin, the one in its own tag. The 6
  // below skips xMin=" and strtod stops at the closing quote.
  const std::size_t at = html.rfind("xMin=\"", end);
  if (at == std::string::npos) return std::nullopt;
  return std::strtod(html.c_str() + at + 6, nullptr);
}

raster::Rect ink_bounds(const raster::Bitmap& page, raster::Rect region) {
  // Starts inside out, so the first ink pixel sets all four edges. Right and bottom are exclusive:
  // a lone pixel at (3, 4) gives 3, 4, 4, 5. If no ink is found, the inverted rectangle is
  // replaced by a default one at the end.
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
