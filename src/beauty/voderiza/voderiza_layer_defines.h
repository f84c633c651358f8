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

namespace ShaderStyle {
inline constexpr std::int64_t Lut = 1;
inline constexpr std::int64_t Mask = 2;
}  // namespace ShaderStyle
namespace BlendFirst {
inline constexpr std::int64_t Origin = 1;
inline constexpr std::int64_t Multiply = 2;
inline constexpr std::int64_t ColorBurn = 3;
}  // namespace BlendFirst
namespace BlendSecond {
inline constexpr std::int64_t SoftLight = 1;
inline constexpr std::int64_t Origin = 2;
}  // namespace BlendSecond

// The choices the inspector offers, label and stored number.
inline constexpr std::array<Code, 2> kShaderStyles = {
    {{"Lut", ShaderStyle::Lut}, {"Mask", ShaderStyle::Mask}}};
inline constexpr std::array<Code, 3> kBlendFirsts = {{{"Origin", BlendFirst::Origin},
                                                      {"Multiply", BlendFirst::Multiply},
                                                      {"ColorBurn", BlendFirst::ColorBurn}}};
inline constexpr std::array<Code, 2> kBlendSeconds = {
    {{"SoftLight", BlendSecond::SoftLight}, {"Origin", BlendSecond::Origin}}};

}  // namespace glimmora::beauty::voderiza_layer_defines
