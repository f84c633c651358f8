#include "posteffect/composite/exchanger.h"

#include "posteffect/asset_paths.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

std::optional<int> Exchanger::Initialize(EffectHost& host, maths::vector2) {
  SetField("order", value::Int(kCompositeQueue));
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  if (!identity_.Make(host, kIdentityMaterial)) return std::nullopt;
  return kCompositeQueue;
}

void Exchanger::Process(gpu::RenderContext& context, gpu::RenderTargetHandle original,
                        gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  // Output takes Original before Original is overwritten.
  DrawOnePass(context, Host(), identity_, diffuseSlot_, original, output);
  DrawOnePass(context, Host(), identity_, diffuseSlot_, scene, original);
}

}  // namespace glimmora::posteffect
