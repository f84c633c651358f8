#pragma once
// pupildefined: the pupil stickers' constants and their material. The material text is the template
// with the alpha-mode tuple in place of its placeholder ("%s"), then the vertex and fragment parts and
// the end marker (PupilMaterialText).
#include <string>
#include <string_view>

namespace glimmora::sticker::pupildefined {

// Pairs made per configuration: the people whose irises are drawn.
inline constexpr int pupil_max_people = 3;

inline constexpr std::string_view pupil_material_begin =
    "#include \"comm:documents/material/shaders/coordinate.shader\"\n"
    "#include \"comm:documents/material/shaders/quadshader.shader\"\n"
    "#include \"comm:documents/material/shaders/billboardtransform.shader\"\n"
    "#include \"comm:documents/material/shaders/transform.shader\"\n"
    "#include \"comm:documents/material/shaders/sampling.shader\"\n"
    "#include \"comm:documents/material/shaders/outputs.shader\"\n"
    "#LIGHTING_AMBIENT_FORWARD_SINGLE    ImageBlitTrasnparent\n"
    "#LIGHTING_DIRECTION_FORWARD_SINGLE    ImageBlitTrasnparent\n"
    "#LIGHTING_POINT_FORWARD_SINGLE    ImageBlitTrasnparent\n"
    "#LIGHTING_SPOT_FORWARD_SINGLE    ImageBlitTrasnparent\n"
    "#MATERIAL_DEFINE ImageBlitTrasnparent\n"
    "RENDER_QUEUE = BACKGROUND + 1\n"
    "COLOR_MASK = COLOR_RGBA\n"
    "ALPAH_MODE = %s\n"
    "DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_ON, DEPTH_FUNCTION_LESS }\n"
    "STENCIL_MODE = {STENCIL_OFF}";

// The tuple of "normal" and of every mode but "add".
inline constexpr std::string_view defualt_alpha_mode =
    "{ ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA , SRC_ALPHA, ONE }";
// The tuple of "add".
inline constexpr std::string_view add_alpha_mode = "{ALPAH_BLEND, ONE, ONE, SRC_ALPHA, ONE}";

inline constexpr std::string_view pupil_material_end = "#END_DEFINE";

inline constexpr std::string_view kVertexParts[] = {"QuadPositionShader", "Base2DCoordinate", "VertexOutput"};
inline constexpr std::string_view kFragmentParts[] = {"Texture2DSampling", "FragmentOutput"};

// The tuple of an `alpha_mode` value.
std::string_view AlphaModeTuple(std::string_view alphaMode);
// The whole material text for a tuple (defualt_alpha_mode when it is empty).
std::string PupilMaterialText(std::string_view tuple);

}  // namespace glimmora::sticker::pupildefined
