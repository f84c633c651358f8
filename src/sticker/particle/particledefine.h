#pragma once
// particledefine: the vocabulary of the particle stickers: the engine's emitter-affector ids, the data
// types of affector ranges, the numbering of the modifier's per-particle parameters, and the names
// and constants a particle-system description is read with.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/tamrixcore/particles/particle_constants.h"

namespace glimmora::sticker::particledefine {

// The ids of emitter affectors as the engine knows them. Ids 0 to 14 are the general affectors, which
// take a value range.
namespace emitterAffector {
using enum tamrixcore::EmitterAffectorType;
// The last id the generic range setter accepts.
inline constexpr int kLastGeneral = EA_PARTICLE_MAX_SIZE;
}  // namespace emitterAffector

// The data type of an affector range, numbered from 0 (the engine takes the vectors).
namespace emitterDataType {
enum : int { DST_VECTOR1, DST_VECTOR2, DST_VECTOR3, DST_VECTOR4, DST_MATRIX22, DST_MATRIX33, DST_MATRIX44 };
}  // namespace emitterDataType

// The numbering of the modifier's per-particle parameters (the node addresses them by name).
namespace particleParameter {
inline constexpr int PARAM_INITIAL_LINEAR_VELOCITY = 0;
inline constexpr int PARAM_ANGULAR_VELOCITY = 1;
inline constexpr int PARAM_LINEAR_ACCEL = 2;
inline constexpr int PARAM_RADIAL_ACCEL = 3;
inline constexpr int PARAM_TANGENTIAL_ACCEL = 4;
inline constexpr int PARAM_DAMPING = 5;
inline constexpr int PARAM_ANGLE = 6;
inline constexpr int PARAM_SCALE = 7;
inline constexpr int PARAM_HUE_VARIATION = 8;
inline constexpr int PARAM_SATURATION_VARIATION = 9;
inline constexpr int PARAM_BRIGHTNESS_VARIATION = 10;
inline constexpr int PARAM_ALPHA_VARIATION = 11;
inline constexpr int PARAM_COLOR_VARIATION = 12;
inline constexpr int PARAM_STRETCH = 13;
inline constexpr int PARAM_ROT_X = 14;
inline constexpr int PARAM_ROT_Y = 15;
inline constexpr int PARAM_ROT_Z = 16;
inline constexpr int PARAM_EXTERNAL_FORCE_X = 17;
inline constexpr int PARAM_EXTERNAL_FORCE_Y = 18;
inline constexpr int PARAM_EXTERNAL_FORCE_Z = 19;
inline constexpr int PARAM_VERTEX_DISTURBANCE_AMPLITUDE = 20;
inline constexpr int PARAM_ANIMATION_FRAME = 21;
inline constexpr int PARAM_MAX = 22;
}  // namespace particleParameter

// The depth of the render-order box of SetRenderOrder.
inline constexpr double zposOffset = -2000;

// Where an emitter simulates: "world" 1, "local" 2.
inline constexpr std::array<std::pair<std::string_view, int>, 2> emitterSimuspace = {
    {{"world", 1}, {"local", 2}}};

// The integer range of GetRandow.
inline constexpr int randomBegin = 0;
inline constexpr int randomEnd = 1024;

// Emitter shapes by name.
inline constexpr std::array<std::pair<std::string_view, int>, 5> emitterShape = {
    {{"cone", 1}, {"sphere", 2}, {"box", 3}, {"circle", 4}, {"sphereshell", 5}}};

// Render modes: billboard -> "BillboardTransform".
namespace rendermode {
inline constexpr std::string_view billboard = "BillboardTransform";
}

inline constexpr double arcToDegree = 180 / 3.1415926;

// Value kinds: each name to itself (valueTypeStr) and to its number (valueType).
namespace valueTypeStr {
inline constexpr std::string_view constant = "constant";
inline constexpr std::string_view color = "color";
inline constexpr std::string_view twocolors = "twocolors";
inline constexpr std::string_view twoconstants = "twoconstants";
inline constexpr std::string_view curve = "curve";
inline constexpr std::string_view gradient = "gradient";
}  // namespace valueTypeStr
inline constexpr std::array<std::pair<std::string_view, int>, 6> valueType = {
    {{"constant", 1}, {"color", 2}, {"twocolors", 3}, {"twoconstants", 4}, {"curve", 5}, {"gradient", 6}}};

// The render mode name of a stretched billboard, spelt so in descriptions, and the stretch it gets
// when it gives no `lengthscale`.
inline constexpr std::string_view strenchBillBoardName = "strenchedbillboard";
inline constexpr double strenchBillBoardCof = 0.1;

// The number a table gives a name; none for a name outside it.
template <std::size_t N>
constexpr std::optional<int> Lookup(const std::array<std::pair<std::string_view, int>, N>& table,
                                    std::string_view name) {
  for (const auto& [key, id] : table)
    if (key == name) return id;
  return std::nullopt;
}

}  // namespace glimmora::sticker::particledefine
