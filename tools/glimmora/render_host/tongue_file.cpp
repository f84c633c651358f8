/*
 * Reads a tongue file into one value per frame, or stops at the first bad line with its path and
 * number. A value's index is its frame, so skipped lines take up no frame.
 */
#include "render_host/tongue_file.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace glimmora::host {

std::optional<std::vector<double>> ReadTongueFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": no such tongue file";
    return std::nullopt;
  }
  std::vector<double> values;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream fields(line);
    double value = 0;
    std::string rest;
    // The second read must fail: in "0.5 x" it finds "x" and the line is refused.
    if (!(fields >> value) || !std::isfinite(value) || (fields >> rest)) {
      error = path + ":" + std::to_string(number) + ": a tongue line holds one number";
      return std::nullopt;
    }
    values.push_back(value);
  }
  return values;
}

}  // namespace glimmora::host
