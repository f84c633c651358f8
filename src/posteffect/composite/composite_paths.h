/*
 * Gathers the constants the compositing effects use to create materials, fill their initial
 * configuration field and report their queue.
 */
#pragma once
// The materials, default configurations and queue number of the compositing effects.
#include <string_view>

namespace glimmora::posteffect {

inline constexpr std::string_view kClipartTransformMaterial =
    "comm:documents/material/clipart_transform.material";
inline constexpr std::string_view kClipartBlendAlphaMaterial =
    "comm:documents/material/clipart_blend_alpha.material";
inline constexpr std::string_view kClipartBlendScreenMaterial =
    "comm:documents/material/clipart_blend_screen.material";
inline constexpr std::string_view kIdentityMaterial = "comm:documents/material/identity.material";

// The default must itself pass the check in Clipart::ApplyConfig, so its size needs two positive
// numbers.
inline constexpr std::string_view kDefaultClipartConfig =
    R"({"size":[4,4],"transform":"match","blend":"alpha"})";
inline constexpr std::string_view kDefaultBlenderConfig = R"({"writeBack":false,"blend":"normal"})";

inline constexpr int kCompositeQueue = 100;

}  // namespace glimmora::posteffect
