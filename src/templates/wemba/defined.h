#pragma once
// defined (of `wemba`): the video template's fixed vocabulary, read only: its camera sequence, the
// material heads and end, the alpha-mode, blend-mode and shader-section tables, and the desktop test
// data's paths.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "templates/material_assembly.h"

namespace glimmora::templates::wemba::defined {

inline constexpr std::int64_t quillmere_base_blend_camera_sequence = -2900;

// The heads (material_assembly.h): "docs:wemba/material/shaders/base_video.shader" bound to
// BaseVideoMaterial, "docs:wemba/material/shaders/mask_video.shader" bound to PravoMaterial.
const std::string& base_material_begin();
const std::string& material_begin();
using templates::material_end;

inline constexpr std::string_view kBaseVideoShader = "docs:wemba/material/shaders/base_video.shader";
inline constexpr std::string_view kMaskVideoShader = "docs:wemba/material/shaders/mask_video.shader";

// AlphaMode: Blend (colour source alpha / one minus source alpha, alpha one / one) and Add (colour
// source alpha / one, alpha source alpha / one), as material-language values; nothing for another name.
extern const TextTable AlphaMode;
// Blending off, for what takes no alpha mode.
using templates::kAlphaOff;
// BlendMode: Overlay, Screen, SoftLight, Normal, Add to their blend post-effect scripts.
extern const TextTable BlendMode;
// Shaders: Simple, SimpleV2, GaussBlur (empty), BaseVideo, as shader sections.
extern const SectionTable Shaders;

inline constexpr std::string_view windows_mask_sequence_path = "test:mask/";
inline constexpr std::string_view windows_mask_sequence_name = "%04d.jpg";
inline constexpr std::string_view windows_custom_texture_path = "test:customtexture/";
inline constexpr std::string_view windows_custom_texture_name = "2.png";

struct FaceMorphPicture {
  std::string_view image, landmark;
};
inline constexpr std::array<FaceMorphPicture, 2> FaceMorphTemplate = {
    {{"docs:facemorph/resource/man.png", "docs:facemorph/resource/man.txt"},
     {"docs:facemorph/resource/women.png", "docs:facemorph/resource/women.txt"}}};
inline constexpr std::string_view LivePortraitConfigPath = "test:liveportrait/config.json";

}  // namespace glimmora::templates::wemba::defined
