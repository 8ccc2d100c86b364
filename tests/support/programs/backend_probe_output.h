#pragma once

// What the backend probe (tests/graphics/programs/backend_probe.cpp) wrote, taken apart.

#include <map>
#include <string>
#include <vector>

namespace vesk::test {

// Its answers on stdout, "name value" a line, by name.
std::map<std::string, std::string> probe_answers(const std::string& output);

// The lines the backend's choice itself wrote on stderr (between the probe's two markers).
std::vector<std::string> choice_lines(const std::string& errors);

}  // namespace vesk::test
