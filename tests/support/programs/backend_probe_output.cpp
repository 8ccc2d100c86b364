/*
 * Splits the probe's captured output into named answers and the lines between two markers.
 */
#include "support/programs/backend_probe_output.h"

#include <sstream>

namespace vesk::test {

std::map<std::string, std::string> probe_answers(const std::string& output) {
  std::map<std::string, std::string> out;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    const auto space = line.find(' ');
    // A line without a space becomes a name with an empty answer; a repeated name keeps its last
    // one.
    out[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
  }
  return out;
}

std::vector<std::string> choice_lines(const std::string& errors) {
  const std::string from_marker = "choosing\n";
  const auto from = errors.find(from_marker);
  const auto to = errors.find("chosen\n");
  // Returns a visible entry, so missing markers differ from a choice that wrote nothing.
  if (from == std::string::npos || to == std::string::npos) return {"(markers missing)"};
  std::vector<std::string> out;
  const auto start = from + from_marker.size();
  std::istringstream lines(errors.substr(start, to - start));
  std::string line;
  while (std::getline(lines, line)) out.push_back(line);
  return out;
}

}  // namespace vesk::test
