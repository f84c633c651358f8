#pragma once
// The iris layers' eye-mask configuration: per side the mask prefab, its material, the mask texture,
// the eye region it covers and that region's template box; shared: the mask layer, the mask target's
// description file and the mask camera's sequence.
#include <cstdint>

#include "maths/maths.h"

namespace glimmora::beauty::makeup_defined {

struct MaskParams {
  const char* mask_texture;
  std::int64_t eyemask_type;  // the eye region (EYE_LEFT 6 or EYE_RIGHT 7)
  maths::vector4 maskinfo;    // that region's box in the template
};

struct IrisMask {
  const char* prefab_path;
  const char* mat_path;
  MaskParams mask_params;
};

inline constexpr IrisMask iris_left = {
    "comm:documents/make_up/eyemask_l.prefab",
    "comm:documents/make_up/Mat/iris_left.mat",
    {"comm:documents/make_up/lut/eye_l_mask.png", 6, {140, 426, 360, 415}}};
inline constexpr IrisMask iris_right = {
    "comm:documents/make_up/eyemask_r.prefab",
    "comm:documents/make_up/Mat/iris_right.mat",
    {"comm:documents/make_up/lut/eye_r_mask.png", 7, {500, 426, 360, 415}}};

inline constexpr const char* layermask = "makeup_mark_mask";
inline constexpr const char* maskfbo_path = "comm:documents/make_up/makeup_mask.fbo";
inline constexpr int mask_sequence = -800;

}  // namespace glimmora::beauty::makeup_defined
