#pragma once
// materailpreload (spelt so): prepares the face-sticker materials before any package loads. The
// sticker modules register the same slots themselves when they build their nodes, so this only
// moves that work earlier; no host entry calls it.
//
// PreloadingMaterail (spelt so) registers the 15 uniform slots of kPreloadSlots in order, publishing
// each under its name in the shader-entity vocabulary, then preloads the materials of
// PreloadMaterialPlan in order. A material that cannot be made is logged by the material system
// and the others are still preloaded.
#include <array>
#include <string_view>
#include <vector>

namespace glimmora::camera {

inline constexpr std::array<std::string_view, 15> kPreloadSlots = {
    "UNIFORM_MATMVP",      "UNIFORM_CUSTOMER_DEPTH", "TEXTURE_DIFFUSE_RGB",     "TEXTURE_DIFFUSE_ALPHA",
    "TEXTURE_BACKG",       "UNIFORM_ALPHACOF",       "UNIFORM_FACETEXPARA",     "TEXTURE_BACKG_ALPHA",
    "TEXTURE_BACKG_RGB",   "TEXTURE_BEZIER",         "UNIFORM_CENTERPOS",       "UNIFORM_NEW_CENTERPOS",
    "UNIFORM_RATIOASPECT", "UNIFORM_POSOFFSET",      "TEXTURE_DIFFUSE_BGALPHA",
};

// The Bezier warp and transfer materials, the 2D-sticker blend materials, the face-change
// materials, then the split variants of both, each list in its own order.
std::vector<std::string_view> PreloadMaterialPlan();

void PreloadingMaterail();

}  // namespace glimmora::camera
