#pragma once
// defined (of `quillmere`): the photo-to-video template's fixed vocabulary, read only: its camera
// sequences, material paths and heads, the alpha-mode, blend-mode, shader-section and filter-name
// tables, the desktop test inputs and the built-in line configurations.
//
// Camera sequences (cameras run by ascending sequence, so every off-screen pass runs before the render
// queue's layers): -3001 the cover; -3000 + 2(i - 1) the blur camera and quad of picture rectangle i,
// one more its clip camera with the background and clip quads; -2900 every blend-mode base slice;
// -2000 + k the filter queue's camera k (wemba_camera_min_sequence of the render defaults).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "templates/material_assembly.h"

namespace glimmora::templates::quillmere::defined {

inline constexpr std::int64_t quillmere_mask_clip_camera_sequence = -3000;
inline constexpr std::int64_t quillmere_base_blend_camera_sequence = -2900;

// The blur camera's sequence of rectangle `rectangle` (from 1); its clip camera's is one more.
constexpr std::int64_t BlurSequence(std::int64_t rectangle) {
  return quillmere_mask_clip_camera_sequence + 2 * (rectangle - 1);
}
constexpr std::int64_t CoverSequence() {
  return quillmere_mask_clip_camera_sequence - 1;
}

inline constexpr std::string_view mask_background_blit_material_path =
    "docs:quillmere/material/mask_background.material";
inline constexpr std::string_view mask_clip_material_path = "docs:quillmere/material/mask_clip.material";
inline constexpr std::string_view cover_background_material_path =
    "docs:quillmere/material/cover_background.material";
inline constexpr std::string_view cover_before_material_path =
    "docs:quillmere/material/cover_before.material";
inline constexpr std::string_view cover_material_path = "docs:quillmere/material/cover.material";

inline constexpr std::string_view windows_mask_sequence_path = "comm:documents/mask/";
inline constexpr std::string_view windows_mask_sequence_name = "%04d.jpg";
inline constexpr std::string_view windows_custom_texture_path = "comm:documents/customtexture/";
inline constexpr std::string_view windows_custom_texture_name = "0374.png";
inline constexpr std::string_view windows_lyric_texture_path = "comm:documents/customtexture/";
inline constexpr std::string_view windows_lyric_texture_name = "output3.png";

inline constexpr std::string_view kBaseVideoShader = "docs:quillmere/material/shaders/base_video.shader";
// The shader files of material_begin, in their order.
inline constexpr std::string_view kMaskShaders[] = {
    "docs:quillmere/material/shaders/mask_video.shader",
    "docs:quillmere/material/shaders/easing.shader",
    "docs:quillmere/material/shaders/positioneasing.shader",
    "docs:quillmere/material/shaders/scaleeasing.shader",
    "docs:quillmere/material/shaders/alphaeasing.shader",
    "docs:quillmere/material/shaders/sliceeasing.shader",
    "docs:quillmere/material/shaders/cutverticaleasing.shader",
    "docs:quillmere/material/shaders/cuthorizontaleasing.shader",
    "docs:quillmere/material/shaders/ktveasing.shader",
    "docs:quillmere/material/shaders/rotateeasing.shader",
    "docs:quillmere/material/shaders/tween.shader",
};

// The heads (material_assembly.h): base_video.shader bound to BaseVideoMaterial; the files of
// kMaskShaders bound to QuillMereMaterial.
const std::string& base_material_begin();
const std::string& material_begin();
using templates::material_end;

// AlphaMode: "Blend" (colour source alpha / one minus source alpha, alpha one / one) and "Add" (one /
// one for both), as material-language values; nothing for another name.
extern const TextTable AlphaMode;
// Blending off: the base slice and the blend-mode slices.
using templates::kAlphaOff;
// BlendMode: "Overlay", "Screen", "SoftLight" to their blend post-effect scripts.
extern const TextTable BlendMode;
// Shaders: "Simple", "SimpleV2", "SimpleV3", "BaseVideo", as shader sections.
extern const SectionTable Shaders;
// FilterName_to_Path: the twelve effect names to "comm:script/tamrixengine/posteffect/" + name.
std::optional<std::string> FilterName_to_Path(std::string_view name);
inline constexpr std::string_view kFilterNames[] = {"lut",         "hald_lut",    "tunes",    "laplacesharp",
                                                    "rgbseperate", "alphachange", "fastblur", "radialblur",
                                                    "hsladj",      "invert",      "comic",    "mosaic"};

// A line's configuration (Lyric, Lyric2, Lyric3, Quotation): its in and out effects, each a span of
// the line's duration (DurationPercent: one number or two) and the tweens that run on it, and its
// outline (colour: red, green, blue on 0 to 255, alpha on 0 to 100).
struct LineTween {
  std::string Name, Interpolation;
  std::vector<double> StartV, EndV;
  std::optional<maths::vector4> CoverColor, CoverOutlineColor;
  bool operator==(const LineTween&) const = default;
};

struct LineEffect {
  std::vector<double> DurationPercent;
  std::vector<LineTween> Attributes;
  bool operator==(const LineEffect&) const = default;
};

struct LineConfig {
  std::optional<LineEffect> InEffect, OutEffect;
  std::optional<maths::vector4> OutlineColor, OutlineOffset;
  bool operator==(const LineConfig&) const = default;
};

// The built-in line configurations, of equal values: outline (0, 0, 0, 1) offset (1, -1, 0, 0), in
// and out effects of 20 percent each fading "Alpha" linearly from 0 to 1 and from 1 to 0. Copies: a
// line never changes the table.
const LineConfig& Lyric_Config_Default();
const LineConfig& Quotation_Config_Default();

}  // namespace glimmora::templates::quillmere::defined
