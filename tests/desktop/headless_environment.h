#pragma once

#include <gtest/gtest.h>

#include "platform/desktop/headless/headless_backend.h"

namespace vesk::desktop::testing {

// Installs the headless backend before any test of the program runs.
class HeadlessEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_NE(use_headless_backend(), nullptr); }
};

inline ::testing::Environment* const headless_environment =
    ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

inline HeadlessBackend& headless() {
  return *headless_backend();
}

}  // namespace vesk::desktop::testing
