#include "posteffect/distort/lens.h"

#include <algorithm>

#include "platform/gpu/device.h"
#include "posteffect/asset_paths.h"

namespace glimmora::posteffect {
namespace {

constexpr float kSmallestRadius = 0.00001f;

}  // namespace

Lens::Lens(const EffectServices& services)
    : OnePassEffect(services, {kLensMaterial, 100, "_MainTex", true, tamrixcore::CF_COLOR, "Queue"}) {}

void Lens::Resizeview(maths::vector2 size) {
  targetSize_ = size;
  SetField("fboSize", value::Value(size));
}

void Lens::Prepare(EffectHost& host, maths::vector2 size) {
  SetField("Center", value::Value(center_));
  SetField("Size", value::Value(maths::vector1{size_}));
  SetField("Convergence", value::Value(maths::vector1{convergence_}));
  Write(PostEffectAlphaSlot(host), 1.0f);
  Resizeview(size);
  host.RegisterScriptParameter("Center");
  host.RegisterScriptParameter("Size");
  host.RegisterScriptParameter("Convergence");
}

void Lens::UpdateParameters(EffectHost& host) {
  const maths::vector2 center = Kept(Field("Center"), center_, Vector2Of);
  const float radius = std::max(Kept(Field("Size"), size_, ScalarOf), kSmallestRadius);
  const float convergence = Kept(Field("Convergence"), convergence_, ScalarOf);
  const float aspect = targetSize_.y > 0.0f ? targetSize_.x / targetSize_.y : 1.0f;
  gpu::IDevice& device = host.Device();
  device.SetParameter(Material(), "_Radius", maths::vector2(radius, radius * aspect));
  device.SetParameter(Material(), "_Convergence", convergence * -0.01f);
  device.SetParameter(Material(), "_DistortCenter", center);
}

}  // namespace glimmora::posteffect
