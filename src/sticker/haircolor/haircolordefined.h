#pragma once
// haircolordefined: the defaults of hair recolouring, the materials of its passes and the camera
// sequences that order them. Cameras draw in ascending sequence, so the three off-screen passes run
// denoise, colour box, change colour, one after the other and before every camera of the render queue.
#include <string_view>

namespace glimmora::sticker::haircolordefined {

// The six faces of the colour box.
inline constexpr std::string_view boundingbox_material =
    "docs:glimmora/material/haircolor_boundingbox.material";
// The change-colour pass of a configuration whose `version` is not the number 2, and of one whose is.
inline constexpr std::string_view changecolor_material =
    "docs:glimmora/material/haircolor_changecolor.material";
inline constexpr std::string_view changecolor_material_2 =
    "docs:glimmora/material/haircolor_changecolor_v2.material";
// The Laplace sharpening of the recoloured picture, drawn in the render queue's Input layer.
inline constexpr std::string_view laplace_sharpen_material =
    "docs:glimmora/material/haircolor_sharpen.material";
// The denoising of the camera picture under the hair mask.
inline constexpr std::string_view hairdenoise_material = "docs:glimmora/material/denoise.material";

inline constexpr int hair_denoise_sequence = -10002;
inline constexpr int hair_boundingbox_sequence = -10001;
inline constexpr int hair_changecolor_sequence = -10000;

}  // namespace glimmora::sticker::haircolordefined
