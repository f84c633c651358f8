/*
 * Turns the iris text into one entry per data line. ReadIrisFile walks the lines and adds path and
 * line number to the reason ParseLine gives; one bad line rejects the whole file.
 */
#include "render_host/iris_file.h"

#include "render_host/host_files.h"

#include <fstream>
#include <sstream>

namespace glimmora::host {
namespace {

constexpr std::size_t kPointsPerPerson = 40;

std::optional<IrisKeypoints> ParseLine(const std::string& line, std::string& why) {
  std::istringstream in(line);
  IrisKeypoints irises;
  if (!(in >> irises.width >> irises.height) || irises.width < 1 || irises.height < 1) {
    why = "a line starts with the frame's width and height";
    return std::nullopt;
  }
  std::vector<double> numbers;
  for (double number = 0; in >> number;) numbers.push_back(number);
  // The loop above stops at the line's end or at a word that is not a number, and eof tells them
  // apart. Six numbers make two points; seven are refused.
  if (!in.eof() || numbers.size() % 3 != 0) {
    why = "points come as x y seen";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < numbers.size(); i += 3) {
    const double seen = numbers[i + 2];
    if (seen != 0 && seen != 1) {
      why = "seen is 1 or 0, not " + std::to_string(static_cast<int>(seen));
      return std::nullopt;
    }
    irises.xy.push_back(static_cast<float>(numbers[i]));
    irises.xy.push_back(static_cast<float>(numbers[i + 1]));
    irises.seen.push_back(seen == 1);
  }
  // One person takes 40 points, so 120 numbers after the size. Zero points also pass, which is how
  // a line with only the size is accepted.
  if (irises.seen.size() % kPointsPerPerson != 0) {
    why = std::to_string(irises.seen.size()) + " points: they come 40 a person";
    return std::nullopt;
  }
  return irises;
}

}  // namespace

std::optional<std::vector<IrisKeypoints>> ReadIrisFile(const std::string& path, std::string& error) {
  std::string why;
  const std::optional<std::string> text = ReadHostTextFile(path, why);
  if (!text) {
    error = path + ": no such iris point file (" + why + ")";
    return std::nullopt;
  }
  std::istringstream in(*text);
  std::vector<IrisKeypoints> frames;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before the skip below, so the number in an error matches the line in the file.
    ++number;
    // "\r" counts as blank, so an empty line with Windows line endings is skipped too.
    if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
      continue;
    std::string why;
    std::optional<IrisKeypoints> irises = ParseLine(line, why);
    if (!irises) {
      error = path + ":" + std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    frames.push_back(std::move(*irises));
  }
  return frames;
}

}  // namespace glimmora::host
