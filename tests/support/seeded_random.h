#pragma once

// The random source of one randomized test. Its seed is printed and traced, so that a failure
// can be replayed with VESK_TEST_SEED.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace vesk::test {

class SeededRandom {
 public:
  SeededRandom()
      : seed_(initial_seed()),
        trace_(__FILE__, __LINE__, ::testing::Message() << "seed " << seed_),
        engine_(seed_) {
    std::cout << "seed " << seed_ << " (set VESK_TEST_SEED to replay)\n";
  }
  std::mt19937& engine() { return engine_; }
  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

 private:
  static unsigned initial_seed() {
    if (const char* s = std::getenv("VESK_TEST_SEED")) return static_cast<unsigned>(std::stoul(s));
    return std::random_device{}();
  }
  unsigned seed_;
  ::testing::ScopedTrace trace_;
  std::mt19937 engine_;
};

}  // namespace vesk::test
