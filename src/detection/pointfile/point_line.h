#pragma once
// The lines of the recorded point files that accompany an image sequence (docs/formats.md). Each
// line belongs to one image; a parse answers one entry per line, also for a line that holds nobody
// or that cannot be read, so that later lines still pair with their images.
//
// The parses run off the script thread: face records are built Detached and nothing is logged; a
// line that cannot be read carries its reason in `error`, for the receiver to log.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "detection/records/action_info.h"
#include "detection/records/face_info.h"

namespace glimmora::detection::pointfile {

using Numbers = std::vector<double>;
using ActionRecords = std::vector<std::shared_ptr<actioninfo>>;

// Numbers per person of an action line, and per face of a landmark line.
inline constexpr std::size_t kActionBlock = 227;
inline constexpr std::size_t kLandmarkBlock = 596;
inline constexpr std::size_t kLandmarkCount = 106;
inline constexpr std::size_t kExtendedCount = 134;

// The pieces of a line between whitespace as numbers; the reason instead when a piece is not a
// finite number.
struct SplitLine {
  Numbers numbers;
  std::optional<std::string> error;
};
SplitLine SplitNumbers(std::string_view line);

// One line of the action point file: every person's face record and actions, built for `size`.
struct ActionLine {
  FaceList faces;
  ActionRecords actions;
  std::optional<std::string> error;
};
ActionLine ParseActionLine(std::string_view line, const FrameSize& size);

// One line of the landmark point file: every face record with its extended points and occlusion. The
// extended points are also the face's 134 extra landmarks, unless the file marks them undetected
// (every one -1): then the face has none.
struct LandmarkLine {
  FaceList faces;
  std::optional<std::string> error;
};
LandmarkLine ParseLandmarkLine(std::string_view line, const FrameSize& size);

// One line of the body point file: its numbers less the last.
struct BodyLine {
  Numbers numbers;
  std::optional<std::string> error;
};
BodyLine ParseBodyLine(std::string_view line);

}  // namespace glimmora::detection::pointfile
