#pragma once
// The tracking constants (`behavior/tracking_behavior/defined`): the confidence threshold below which a
// region key of the face tracker counts as low (strictly below), and the confidence regions the
// blendshape tracking fades or copies by.
//
//   eye_region    keys "left_eye_lmk", "right_eye_lmk"; all_low_transit over 0.5 s of the 19 eye and
//                 brow names; one_low_copy: with "left_eye_lmk" low each of the nine _R names takes
//                 its _L name's weight, with "right_eye_lmk" low the nine _L names their _R names'
//   mouth_region  keys "mouth_lmk"; all_low_transit over 0.5 s of the 27 jaw, mouth, nose and cheek
//                 names; no one_low_copy
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace glimmora::behaviors::tracking::defined {

inline constexpr double confidence_threshold = 0.7;

inline bool IsLow(double confidence) {
  return confidence < confidence_threshold;
}

// One pair of a key's copy table: `to` takes the weight of `from`.
struct CopyPair {
  std::string_view to, from;
};
struct OneLowCopy {
  std::string_view key;
  std::span<const CopyPair> pairs;
};
struct AllLowTransit {
  double time;
  std::span<const std::string_view> blendshape;
};
struct ConfidenceRegion {
  std::string_view name;
  std::span<const std::string_view> keys;
  std::optional<AllLowTransit> all_low_transit;
  std::span<const OneLowCopy> one_low_copy;
};

// eye_region, then mouth_region.
const std::array<ConfidenceRegion, 2>& confidence_regions();

}  // namespace glimmora::behaviors::tracking::defined
