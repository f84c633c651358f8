/*
 * Carries out the shared life of a one-pass effect: Initialize makes the material and the quad and
 * lets the subclass prepare, and Process draws that quad once into the output. Both call the
 * subclass's UpdateParameters, so the uniforms are filled before the first draw.
 */
#include "posteffect/tone/one_pass_effect.h"

#include <string>

#include "platform/gpu/device.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

std::optional<int> OnePassEffect::Initialize(EffectHost& host, maths::vector2 size) {
  if (!layout_.queueField.empty()) SetField(layout_.queueField, value::Int(layout_.queue));
  if (!layout_.mainInputByName) mainSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, layout_.mainInput);
  material_ = host.CreateMaterial(layout_.files ? AssembledPath(*layout_.files, layout_.material)
                                                : std::string(layout_.material));
  // Without a material the caller gets an empty result, and neither Prepare nor UpdateParameters
  // runs.
  if (!material_) return std::nullopt;
  quad_ = host.CreateRenderObject();
  if (!layout_.sizeUniform.empty()) {
    sizeSlot_ = Slot(host, layout_.sizeUniform);
    Write(sizeSlot_, size);
  }
  // Prepare goes first because it obtains the slots through which UpdateParameters writes.
  Prepare(host, size);
  UpdateParameters(host);
  return layout_.queue;
}

void OnePassEffect::Resizeview(maths::vector2 size) {
  if (!layout_.sizeUniform.empty()) Write(sizeSlot_, size);
}

void OnePassEffect::WriteScalars(std::span<ScalarUniform> scalars) {
  for (ScalarUniform& s : scalars) Write(s.slot, Kept(Field(s.field), s.value, ScalarOf));
}

void OnePassEffect::Process(gpu::RenderContext& context, gpu::RenderTargetHandle,
                            gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  EffectHost& host = Host();
  BeforePass(host);
  // When the pass does not begin, nothing is drawn and EndRenderPass is not called, though
  // BeforePass has already run.
  if (!BeginRenderPass(context, output, layout_.clearFlags)) return;
  const gpu::UniformValue colour(host.GetAttachment(scene, tamrixcore::TA_COLOR_0));
  if (layout_.mainInputByName)
    host.Device().SetParameter(material_, layout_.mainInput, colour);
  else
    host.SetParameter(material_, mainSlot_, colour);
  UpdateParameters(host);
  context.Draw(quad_, material_);
  context.EndRenderPass();
}

}  // namespace glimmora::posteffect
