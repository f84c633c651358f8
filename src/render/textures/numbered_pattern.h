#pragma once
// NumberedPattern: a file name (or a whole path) with one decimal placeholder for a frame number, as
// numbered image sequences name their files: "frame%03d.png" is "frame", three digits, ".png".
//
// The placeholder is a percent sign, the digit 0, the digit count N and the letter d ("%0Nd", N from
// 1 to 18); the unpadded "%d" is taken where a caller allows it (digits 0). The wildcard puts one "?"
// per digit in its place, the way the core file service's CountingFile matches names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glimmora::render {

struct NumberedPattern {
  std::string prefix, suffix;
  int digits = 0;  // 0: unpadded

  // The first zero-padded placeholder of the text (or, when allowed, the first "%d"); none without.
  static std::optional<NumberedPattern> Parse(std::string_view text, bool allowUnpadded = false);

  // The name of frame n: the number written with at least `digits` digits.
  std::string Name(std::int64_t n) const;
  // The pattern with a "?" for each digit in place of the placeholder.
  std::string Wildcard() const;
  // The pattern written back with its placeholder ("%0Nd", or "%d" unpadded).
  std::string Format() const;
};

// The frame a play time falls on, time x fps, whole part. A time a rounding error short of a frame's
// start is at that frame: sums of frame times seldom land exactly on a frame boundary.
std::int64_t FrameAtTime(double seconds, double fps);

}  // namespace glimmora::render
