#include "posteffect/stylise/mopi.h"

#include <string>

#include "posteffect/asset_paths.h"
#include "posteffect/passes.h"
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

std::optional<int> Mopi::Initialize(EffectHost& host, maths::vector2 size) {
  SetField("Queue", value::Int(kQueue));
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  resolutionSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "iResolution");
  sigmaSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "BSIGMA");
  if (!pass_.Make(host, AssembledPath(files_, kMopiMaterial))) return std::nullopt;
  host.SetParameter(pass_.material, resolutionSlot_, gpu::UniformValue(size));
  SetField("sigma_r", value::Value(maths::vector1{sigma_}));
  host.SetParameter(pass_.material, sigmaSlot_, gpu::UniformValue(sigma_));
  host.RegisterScriptParameter("sigma_r");
  return kQueue;
}

void Mopi::Resizeview(maths::vector2 size) {
  if (pass_.material) Host().SetParameter(pass_.material, resolutionSlot_, gpu::UniformValue(size));
}

void Mopi::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                   gpu::RenderTargetHandle output) {
  if (!pass_.material) return;
  EffectHost& host = Host();
  host.SetParameter(pass_.material, sigmaSlot_, gpu::UniformValue(Kept(Field("sigma_r"), sigma_, ScalarOf)));
  DrawOnePass(context, host, pass_, diffuseSlot_, scene, output);
}

}  // namespace glimmora::posteffect
