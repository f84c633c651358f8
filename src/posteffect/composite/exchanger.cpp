#include "posteffect/registered_effects.h"

#include "posteffect/asset_paths.h"
#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

// "exchanger" (queue 100, kept in the field `order`): swaps the unprocessed image and the image made
// so far. Output receives Original, so that the effects after it start again from the unprocessed
// image; then Original receives Scene, where a later "backward_blender" finds it.
class Exchanger : public Effect {
 public:
  using Effect::Effect;

  std::optional<int> Initialize(EffectHost& host, maths::vector2) override {
    SetField("order", value::Int(kCompositeQueue));
    diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    if (!identity_.Make(host, kIdentityMaterial)) return std::nullopt;
    return kCompositeQueue;
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    // Output takes Original before Original is overwritten.
    DrawOnePass(context, Host(), identity_, diffuseSlot_, original, output);
    DrawOnePass(context, Host(), identity_, diffuseSlot_, scene, original);
  }

  gpu::EffectAccess Access() const override {
    return {.reads_original = true, .writes_original = true, .reads_output = false};
  }

 private:
  QuadPass identity_;
  int diffuseSlot_ = 0;
};

}  // namespace

void AddExchanger(EffectRegistrar& effects) {
  effects.Add<Exchanger>("exchanger");
}

}  // namespace glimmora::posteffect
