#pragma once

#include <string>

namespace vesk::test {

// Every byte of a file; empty when it cannot be read.
std::string file_bytes(const std::string& path);

}  // namespace vesk::test
