/*
 * Builds the table of expression names, the platform's set first and the combined jaw name after
 * it, and finds a name's index by a linear search for an exact match.
 */
#include "platform/face/tolmi/blendshape_names.h"

#include <algorithm>

namespace glimmora::face::tolmi {

const std::array<std::string_view, kBlendshapeCount> kBlendshapeNames = [] {
  std::array<std::string_view, kBlendshapeCount> names{};
  std::copy(blendshapes::kPlatformNames.begin(), blendshapes::kPlatformNames.end(), names.begin());
  names[blendshape::jawOpenMouthClose] = "jawOpenMouthClose";
  return names;
}();

std::optional<std::size_t> BlendshapeIndex(std::string_view name) {
  for (std::size_t i = 0; i < kBlendshapeNames.size(); ++i)
    if (kBlendshapeNames[i] == name) return i;
  return std::nullopt;
}

}  // namespace glimmora::face::tolmi
