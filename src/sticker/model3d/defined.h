#pragma once
// defiend of the 3D sticker folder (module glimmora.3dsticker.defiend): the material paths the model
// elements choose from and the compressed-image, skybox and queue constants that the folder carries
// beside them. Read-only for the whole run. It is not the render layer's record of the same name
// (render/defaults/defined.h): the simple, skinned, physically based and reflection materials of the
// model elements live in the sticker system's own folder "docs:glimmora/commaterial/".
#include <cstdint>
#include <string_view>

#include "platform/tamrixcore/common_materials.h"

namespace glimmora::sticker::model3d::defiend {

// The model materials. The skinned patterns take the bone count for "%d" and the suffix ("_t" for
// the transparent variant, else empty) for "%s".
inline constexpr std::string_view model_simple_material_path = "docs:glimmora/commaterial/nl_simple.material";
inline constexpr std::string_view model_dual_material_path =
    "docs:glimmora/commaterial/nl_skeleton%dbdual%s.material";
inline constexpr std::string_view model_matrix_material_path =
    "docs:glimmora/commaterial/nl_skeleton%dbmatrix%s.material";
inline constexpr std::string_view model_pbr_dual_material_path = tamrixcore::kPbrSkeletonDualMaterial;
inline constexpr std::string_view model_pbr_matrix_material_path = tamrixcore::kPbrSkeletonMatrixMaterial;
inline constexpr std::string_view model_pbr_material_path = "docs:glimmora/commaterial/pbr.material";
inline constexpr std::string_view model_reflection_path = "docs:glimmora/commaterial/nl_reflection.material";
inline constexpr std::string_view diff_specular_bump_env_opaque_lighting =
    "comm:documents/material/nl_reflectionadv.material";

// Carried by the folder; nothing reads them.
inline constexpr std::int64_t sequence_animation_keep_max_count = 5;
inline constexpr std::int64_t queue_camera_count = 30;
inline constexpr std::string_view blit_material_path = "docs:glimmora/commaterial/imageblit.material";
inline constexpr std::string_view compress_root_key = "compress_root";
inline constexpr std::string_view ext_key = "compress_ext";
inline constexpr std::string_view split_key = "compress_split";
inline constexpr std::string_view rgb_fix_key = "compress_rgb_fix";
inline constexpr std::string_view alpha_fix_key = "compress_alpha_fix";
inline constexpr std::string_view rgb_fix = "_rgb";
inline constexpr std::string_view alpha_fix = "_alpha";
inline constexpr std::string_view ktx_dir = "/android/";
inline constexpr std::string_view ktx_ext = ".ktx";
inline constexpr std::string_view pvrtc_dir = "/ios/";
inline constexpr std::string_view pvrtc_ext = ".pvr";
inline constexpr std::string_view jpg_dir = "/windows/";
inline constexpr std::string_view jpg_ext = ".jpg";
inline constexpr std::string_view png_dir = "/lowresolution/";
inline constexpr std::string_view png_ext = ".png";
inline constexpr std::string_view image_size_key = "original_image_size";
inline constexpr std::string_view skybox_left = "comm:documents/skybox/left.jpg";
inline constexpr std::string_view skybox_right = "comm:documents/skybox/right.jpg";
inline constexpr std::string_view skybox_top = "comm:documents/skybox/top.jpg";
inline constexpr std::string_view skybox_bottom = "comm:documents/skybox/bottom.jpg";
inline constexpr std::string_view skybox_front = "comm:documents/skybox/front.jpg";
inline constexpr std::string_view skybox_back = "comm:documents/skybox/back.jpg";

// The default material of the version "3.0" models: the simple material's transparent variant.
inline constexpr std::string_view model3_default_material_path =
    "docs:glimmora/commaterial/nl_simple_t.material";

}  // namespace glimmora::sticker::model3d::defiend
