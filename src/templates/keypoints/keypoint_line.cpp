/*
 * Turns a text line into eight corner numbers, or into a count for the error log. ReadKeypointLine
 * and BadLineLog both drop one trailing carriage return, so files with CRLF line ends read and log
 * like the rest.
 */
#include "templates/keypoints/keypoint_line.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace glimmora::templates::keypoints {

KeypointLine ReadKeypointLine(std::string_view text) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  KeypointLine line;
  std::array<double, 8> numbers{};
  bool bad = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = text.size();
    double value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + end;
    if (*first == '+') ++first;  // from_chars takes no plus sign
    const auto [stop, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || stop != last || !std::isfinite(value)) {
      // Reading goes on after a bad piece so that count covers the whole line: 1 2 x 4 gives a
      // count of 3.
      bad = true;
    } else {
      // Numbers past the eighth are counted but not stored, which keeps the array in bounds; a
      // line of nine ends with count 9 and no corners.
      if (line.count < numbers.size()) numbers[line.count] = value;
      ++line.count;
    }
    at = end;
  }
  // The flag matters when eight numbers stand beside a stray word: count is 8, yet the line is
  // refused.
  if (!bad && line.count == numbers.size()) line.corners = numbers;
  return line;
}

std::array<std::string, 4> BadLineLog(std::string_view fullPath, std::size_t count, std::size_t lineNumber,
                                      std::string_view text) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return {"Data file fullpath is: " + std::string(fullPath), "Number count is: " + std::to_string(count),
          "Keypoint data error! Line number: " + std::to_string(lineNumber),
          "Line content is: " + std::string(text)};
}

}  // namespace glimmora::templates::keypoints
