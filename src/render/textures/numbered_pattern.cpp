/*
 * Splits a file name around its frame-number placeholder and puts it together again as a frame's
 * name, a wildcard or the pattern itself. Parse supplies the prefix, suffix and digit count that
 * the other methods build on. FrameAtTime stands apart and turns play time into a frame index.
 */
#include "render/textures/numbered_pattern.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace glimmora::render {

namespace {
// Numbers of 18 digits still fit a signed 64-bit integer.
constexpr int kMaxDigits = 18;
constexpr double kFrameEpsilon = 1e-9;

NumberedPattern Around(std::string_view text, std::size_t at, std::size_t length, int digits) {
  return NumberedPattern{std::string(text.substr(0, at)), std::string(text.substr(at + length)), digits};
}

// The zero-padded placeholder starting at `at` ("%0Nd"): its length and digit count.
std::optional<std::pair<std::size_t, int>> PaddedAt(std::string_view text, std::size_t at) {
  std::size_t end = at + 2;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  // At most two count digits pass, which also keeps stoi within range. "%03d" yields length 4 and
  // 3 digits.
  if (end == at + 2 || end >= text.size() || text[end] != 'd' || end - at - 2 > 2) return std::nullopt;
  const int digits = std::stoi(std::string(text.substr(at + 2, end - at - 2)));
  if (digits < 1 || digits > kMaxDigits) return std::nullopt;
  return std::make_pair(end + 1 - at, digits);
}

}  // namespace

std::optional<NumberedPattern> NumberedPattern::Parse(std::string_view text, bool allowUnpadded) {
  // A "%0" that is no valid placeholder is stepped over, so "%0x%03d" still finds its second one.
  for (std::size_t at = text.find("%0"); at != std::string_view::npos; at = text.find("%0", at + 1))
    if (auto padded = PaddedAt(text, at)) return Around(text, at, padded->first, padded->second);
  if (!allowUnpadded) return std::nullopt;
  const std::size_t at = text.find("%d");
  if (at == std::string_view::npos) return std::nullopt;
  return Around(text, at, 2, 0);
}

std::string NumberedPattern::Name(std::int64_t n) const {
  char number[32];
  // With 3 digits, 7 gives "007" and 1234 stays "1234".
  std::snprintf(number, sizeof number, "%0*lld", digits, static_cast<long long>(n));
  return prefix + number + suffix;
}

std::string NumberedPattern::Wildcard() const {
  return prefix + std::string(static_cast<std::size_t>(digits), '?') + suffix;
}

std::string NumberedPattern::Format() const {
  return prefix + (digits > 0 ? "%0" + std::to_string(digits) + "d" : std::string("%d")) + suffix;
}

std::int64_t FrameAtTime(double seconds, double fps) {
  // The tolerance is in frames, not seconds: 0.7999999999999999 s at 10 fps gives frame 8, not 7.
  return static_cast<std::int64_t>(std::floor(seconds * fps + kFrameEpsilon));
}

}  // namespace glimmora::render
