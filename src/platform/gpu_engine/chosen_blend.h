#pragma once
// A render may choose its own blend factors: when its parameters carry both _BlendSrc and _BlendDst
// as blend numbers (tamrixcore/blend_functions.h), the draw blends colour and alpha with those
// factors instead of the material's blending. Anything else (one missing, a number that is no
// factor) leaves the material's.
#include <optional>

#include "platform/gpu/uniform_value.h"
#include "platform/material_text/render_state.h"

namespace glimmora::gpu_engine {

std::optional<material_text::BlendState> ChosenBlend(const gpu::ParameterList& parameters);

}  // namespace glimmora::gpu_engine
