/*
 * Reads a draw's own blend factors out of its parameter list and builds a blend state from them,
 * or returns nothing so that the caller keeps the material's.
 */
#include "platform/gpu_engine/chosen_blend.h"

#include "platform/tamrixcore/blend_functions.h"

namespace glimmora::gpu_engine {
namespace {

// The last value of the name, as a blend factor.
std::optional<material_text::BlendFactor> Factor(const gpu::ParameterList& parameters,
                                                 std::string_view name) {
  const gpu::UniformValue* found = nullptr;
  // Runs through to the end without stopping at a match, because a later entry of the same name
  // wins.
  for (const auto& [key, value] : parameters)
    if (key == name) found = &value;
  // Only a float counts: a value held as int or vector gives no factor.
  const float* number = found ? std::get_if<float>(found) : nullptr;
  return number ? tamrixcore::BlendFactorOf(*number) : std::nullopt;
}

}  // namespace

std::optional<material_text::BlendState> ChosenBlend(const gpu::ParameterList& parameters) {
  const std::optional<material_text::BlendFactor> source = Factor(parameters, "_BlendSrc");
  const std::optional<material_text::BlendFactor> destination = Factor(parameters, "_BlendDst");
  if (!source || !destination) return std::nullopt;
  material_text::BlendState blend;
  blend.enabled = true;
  blend.src_color = blend.src_alpha = *source;
  blend.dst_color = blend.dst_alpha = *destination;
  return blend;
}

}  // namespace glimmora::gpu_engine
