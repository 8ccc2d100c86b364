#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace vesk::test {

// What a program run to its end gave: its exit status (128 + the signal when one ended it, -1
// when it could not start or was killed for running past its time) and its two outputs.
struct ProgramRun {
  int status = -1;
  std::string output;
  std::string errors;
};

// Runs argv (a path or a name on PATH) with this process's environment changed by
// `env_changes` ("NAME=value" sets a variable, "NAME" removes it), waiting at most `timeout`.
ProgramRun run_program(const std::vector<std::string>& argv,
                       const std::vector<std::string>& env_changes = {},
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(30000));

// This process's environment with `changes` made ("NAME=value" sets a variable, "NAME" removes
// it), as "NAME=value" entries for a program to start with.
std::vector<std::string> changed_environment(const std::vector<std::string>& changes);

// Pointers to the strings, followed by a null pointer: argv or envp of a program to start. They
// point into `strings`, which must outlive them.
std::vector<char*> c_strings(std::vector<std::string>& strings);

}  // namespace vesk::test
