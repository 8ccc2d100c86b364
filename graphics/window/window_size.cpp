#include "graphics/window/window_size.h"

#include <unistd.h>

#include <algorithm>

#include "graphics/window/window_record.h"

namespace vesk {

bool window_size_fits(std::int64_t width, std::int64_t height) {
  if (width < 1 || height < 1 || width > kMaxWindowSide || height > kMaxWindowSide) return false;
  // The four pages and the screen, four bytes a pixel: refused before anything is allocated,
  // since memory that the system promises lazily could end the process when first touched.
  const std::int64_t bytes = width * height * 4 * (kPageCount + 1);
  std::int64_t budget = kWindowMemoryBudget;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages > 0 && page_size > 0)
    budget = std::min(budget, std::int64_t{pages} * std::int64_t{page_size} / 2);
  return bytes <= budget;
}

}  // namespace vesk
