#pragma once
// The expression weights the face library's tracker reports, in its order: the 52 names of the
// platform's blendshape set (platform/blendshapes), then "jawOpenMouthClose". Index i here is index i of
// GetBlendshapeName.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/blendshapes/blendshape_set.h"

namespace glimmora::face::tolmi {

inline constexpr std::size_t kPlatformBlendshapeCount = blendshapes::kPlatformCount;
inline constexpr std::size_t kBlendshapeCount = kPlatformBlendshapeCount + 1;

extern const std::array<std::string_view, kBlendshapeCount> kBlendshapeNames;

// The index of a name, or nothing.
std::optional<std::size_t> BlendshapeIndex(std::string_view name);

// Indices of the weights the tracker measures (the others stay 0).
namespace blendshape {
inline constexpr std::size_t eyeBlink_L = blendshapes::PlatformIndex("eyeBlink_L");
inline constexpr std::size_t eyeBlink_R = blendshapes::PlatformIndex("eyeBlink_R");
inline constexpr std::size_t jawOpen = blendshapes::PlatformIndex("jawOpen");
inline constexpr std::size_t mouthSmile_L = blendshapes::PlatformIndex("mouthSmile_L");
inline constexpr std::size_t mouthSmile_R = blendshapes::PlatformIndex("mouthSmile_R");
inline constexpr std::size_t jawOpenMouthClose = kPlatformBlendshapeCount;  // the one after the set
}  // namespace blendshape

}  // namespace glimmora::face::tolmi
