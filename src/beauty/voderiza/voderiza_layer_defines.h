#pragma once
// voderiza_layer_defines: the code tables of the lipstick layers, as their materials take them.
//   ShaderStyle  where the lip colour comes from: a look-up table (Lut 1) or the mask's own colour (Mask 2)
//   BlendFirst   how the coloured lips meet the camera image: not blended (Origin 1), Multiply 2,
//                ColorBurn 3
//   BlendSecond  how the designed highlight meets the coloured image: SoftLight 1, not blended (Origin 2)
#include <array>
#include <cstdint>
#include <string_view>

namespace glimmora::beauty::voderiza_layer_defines {

struct Code {
  std::string_view key;
  std::int64_t value;
};

// Each table is listed once, as X(label, number), and gives both its constants and the choices.
#define GLIMMORA_VODERIZA_CODE(key, number) inline constexpr std::int64_t key = number;
#define GLIMMORA_VODERIZA_CHOICE(key, number) {#key, number},
#define GLIMMORA_SHADER_STYLES(X) X(Lut, 1) X(Mask, 2)
#define GLIMMORA_BLEND_FIRSTS(X) X(Origin, 1) X(Multiply, 2) X(ColorBurn, 3)
#define GLIMMORA_BLEND_SECONDS(X) X(SoftLight, 1) X(Origin, 2)

namespace ShaderStyle {
GLIMMORA_SHADER_STYLES(GLIMMORA_VODERIZA_CODE)
}  // namespace ShaderStyle
namespace BlendFirst {
GLIMMORA_BLEND_FIRSTS(GLIMMORA_VODERIZA_CODE)
}  // namespace BlendFirst
namespace BlendSecond {
GLIMMORA_BLEND_SECONDS(GLIMMORA_VODERIZA_CODE)
}  // namespace BlendSecond

// The choices the inspector offers, label and stored number.
inline constexpr auto kShaderStyles = std::to_array<Code>({GLIMMORA_SHADER_STYLES(GLIMMORA_VODERIZA_CHOICE)});
inline constexpr auto kBlendFirsts = std::to_array<Code>({GLIMMORA_BLEND_FIRSTS(GLIMMORA_VODERIZA_CHOICE)});
inline constexpr auto kBlendSeconds = std::to_array<Code>({GLIMMORA_BLEND_SECONDS(GLIMMORA_VODERIZA_CHOICE)});

#undef GLIMMORA_BLEND_SECONDS
#undef GLIMMORA_BLEND_FIRSTS
#undef GLIMMORA_SHADER_STYLES
#undef GLIMMORA_VODERIZA_CHOICE
#undef GLIMMORA_VODERIZA_CODE

}  // namespace glimmora::beauty::voderiza_layer_defines
