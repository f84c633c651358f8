#pragma once
// One line of a keypoint-rectangle file: the four corners of the rectangle in one frame, eight numbers
// separated by blanks or tabs (a trailing carriage return ignored): top-left x y, top-right x y,
// bottom-left x y, bottom-right x y, in pixels of the reference size (y down).
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace glimmora::templates::keypoints {

struct KeypointLine {
  std::optional<std::array<double, 8>> corners;  // a good line
  std::size_t count = 0;                         // the numbers read
};

// Anything but exactly eight numbers (a piece that is not a number among them) is a bad line.
KeypointLine ReadKeypointLine(std::string_view text);

// The four plain log lines of a bad line, in order.
std::array<std::string, 4> BadLineLog(std::string_view fullPath, std::size_t count, std::size_t lineNumber,
                                      std::string_view text);

}  // namespace glimmora::templates::keypoints
