#pragma once
// What a face warp reads from its entry of a `deformations` list: the circle on the head (world
// radius, centre displacement, place in the head node's space) and, for a radial warp, its reference
// landmarks, contour anchoring, position scale and radial profile.
//
// The package format has no defaults for the circle's keys: an entry without `deformSize`,
// `originRef.position` or `centerOffset` (a radial warp also without `originRef.indices` or 256
// `radialTable` values) is refused with a logged error, and so, with a logged warning, is a circle
// whose diameter is zero or negative: such an entry makes no warp.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "maths/maths.h"
#include "value/value.h"

namespace glimmora::sticker {

struct WarpCircle {
  double radius = 0;                 // world units
  maths::vector2 centerModelOffset;  // displacement of the centre vertex, in the circle's plane
  maths::vector3 position;           // the circle's centre in the head node's space
};

inline constexpr std::size_t kRadialProfileSize = 256;
using RadialProfile = std::array<std::uint8_t, kRadialProfileSize>;

struct RadialEntry {
  WarpCircle circle;
  std::vector<std::int64_t> refIndex;
  bool contourAnchored = false;
  double ratiox = 1, ratioy = 1;
  RadialProfile profile{};  // luminance texels, radialTable x 255
};

// The four version-1 trigger keys of an entry (displayFrames read as triggerLoop).
struct WarpTriggerKeys {
  std::optional<std::int64_t> triggerType, triggerLoop, triggerDelay;
  std::optional<bool> triggerStop;
};

std::optional<RadialEntry> ReadRadialEntry(const value::Value& entry);
std::optional<WarpCircle> ReadPatchEntry(const value::Value& entry);
WarpTriggerKeys ReadWarpTriggerKeys(const value::Value& entry);

}  // namespace glimmora::sticker
