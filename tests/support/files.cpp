/*
 * Reads in binary mode through stream-buffer iterators, which keep whitespace and line ends
 * unchanged.
 */
#include "support/files.h"

#include <fstream>
#include <iterator>

namespace vesk::test {

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vesk::test
