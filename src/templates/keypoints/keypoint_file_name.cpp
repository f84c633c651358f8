/*
 * Reads the numbers carried by a keypoint file's name by cutting it at underscores, keeping a
 * place for pieces that are not numbers so that width, height and id stay at their own positions.
 */
#include "templates/keypoints/keypoint_file_name.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace glimmora::templates::keypoints {
namespace {

std::optional<double> NumberOf(std::string_view text) {
  double value = 0;
  // The whole piece has to be consumed: 720px stops at the p and gives nothing.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

bool LettersAndDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

KeypointFileName ReadKeypointFileName(std::string_view fullPath) {
  std::string_view name =
      fullPath.substr(fullPath.rfind('/') == std::string_view::npos ? 0 : fullPath.rfind('/') + 1);
  // In 1.5_2_3 the text after the last dot is 5_2_3, whose underscores fail the test, so the name
  // is kept whole.
  if (const std::size_t dot = name.rfind('.');
      dot != std::string_view::npos && LettersAndDigits(name.substr(dot + 1)))
    name = name.substr(0, dot);
  KeypointFileName read;
  int numbers = 0;
  for (std::size_t start = 0;;) {
    const std::size_t cut = name.find('_', start);
    const std::optional<double> number =
        NumberOf(name.substr(start, cut == std::string_view::npos ? cut : cut - start));
    read.numbers.push_back(number);
    numbers += number ? 1 : 0;
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  // Both counts are needed: 720_1280_2_x has three numbers but four pieces, and is an error.
  read.error = numbers != 3 || read.numbers.size() != 3;
  return read;
}

}  // namespace glimmora::templates::keypoints
