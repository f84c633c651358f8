#include "posteffect/registered_effects.h"

#include <algorithm>

#include "platform/gpu/device.h"
#include "posteffect/asset_paths.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/tone/alpha_variant.h"

namespace glimmora::posteffect {
namespace {

constexpr float kSmallestRadius = 0.00001f;

// "cclens" (queue 100 in `Queue`) and "cclens_alpha": a circular lens around `Center` (texture
// coordinates, default the middle). `Size` is the radius across (default 0.1, floored at 0.00001);
// the radius along the height follows the target's aspect so the lens stays round. `Convergence`
// (default 100) is the strength in percent, negated: positive values magnify. The target size is kept
// in `fboSize` and follows Resizeview.
class Lens : public OnePassEffect {
 public:
  explicit Lens(const EffectServices& services)
      : OnePassEffect(services, {kLensMaterial, 100, "_MainTex", true, tamrixcore::CF_COLOR, "Queue"}) {}

  void Resizeview(maths::vector2 size) override {
    targetSize_ = size;
    SetField("fboSize", value::Value(size));
  }

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override {
    SetField("Center", value::Value(center_));
    SetField("Size", value::Value(maths::vector1{size_}));
    SetField("Convergence", value::Value(maths::vector1{convergence_}));
    Write(PostEffectAlphaSlot(host), 1.0f);
    Resizeview(size);
    host.RegisterScriptParameter("Center");
    host.RegisterScriptParameter("Size");
    host.RegisterScriptParameter("Convergence");
  }

  void UpdateParameters(EffectHost& host) override {
    const maths::vector2 center = Kept(Field("Center"), center_, Vector2Of);
    const float radius = std::max(Kept(Field("Size"), size_, ScalarOf), kSmallestRadius);
    const float convergence = Kept(Field("Convergence"), convergence_, ScalarOf);
    const float aspect = targetSize_.y > 0.0f ? targetSize_.x / targetSize_.y : 1.0f;
    gpu::IDevice& device = host.Device();
    device.SetParameter(Material(), "_Radius", maths::vector2(radius, radius * aspect));
    device.SetParameter(Material(), "_Convergence", convergence * -0.01f);
    device.SetParameter(Material(), "_DistortCenter", center);
  }

 private:
  maths::vector2 center_{0.5f, 0.5f};
  float size_ = 0.1f;
  float convergence_ = 100.0f;
  maths::vector2 targetSize_{1.0f, 1.0f};
};

}  // namespace

void AddLens(EffectRegistrar& effects) {
  effects.AddWithAlpha<Lens>("cclens");
}

}  // namespace glimmora::posteffect
