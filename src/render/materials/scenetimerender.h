#pragma once
// scenetimerender: the named shader parameters of the scene-time materials. Initialize registers and
// publishes them as uniform slots; run after pbrlighting, its TEXTURE_NORMAL is the one in force.
#include <array>
#include <string_view>

#include "runtime/runtime_fwd.h"

namespace glimmora::render::scenetimerender {

// "TEXTURE_EMSSION" is spelt so.
inline constexpr std::array<std::string_view, 2> kSlots = {"TEXTURE_NORMAL", "TEXTURE_EMSSION"};

void Initialize(runtime::Runtime& runtime);

}  // namespace glimmora::render::scenetimerender
