/*
 * Publishes the glitch fields with their defaults, looks up the uniform slots, and converts the
 * fields into the material's form on each update. The slot members hold 0 until Prepare fills
 * them, so UpdateParameters depends on Prepare having run.
 */
#include "posteffect/distort/glitch.h"

#include "posteffect/asset_paths.h"

namespace glimmora::posteffect {
namespace {

// A band as (start, end, middle).
maths::vector3 Band(maths::vector2 startAndHeight) {
  const float start = startAndHeight.x;
  const float height = startAndHeight.y;
  return {start, start + height, start + height / 2.0f};
}

}  // namespace

Glitch::Glitch(const EffectServices& services)
    : OnePassEffect(services, {kGlitchMaterial, 100, "_MainTex", false, tamrixcore::CF_COLOR, "queue"}) {}

void Glitch::Prepare(EffectHost& host, maths::vector2) {
  SetField("bounds1", value::Value(bounds1_));
  SetField("bounds2", value::Value(bounds2_));
  SetField("texelWidth", value::Value(maths::vector1{texelWidth_}));
  bounds1Slot_ = Slot(host, "_Bounds1");
  bounds2Slot_ = Slot(host, "_Bounds2");
  texelWidthSlot_ = Slot(host, "_TexelWidth");
  host.RegisterScriptParameter("bounds1");
  host.RegisterScriptParameter("bounds2");
  host.RegisterScriptParameter("texelWidth");
}

void Glitch::UpdateParameters(EffectHost&) {
  // The conversion happens only on the way to the material; the field itself stays (start, height)
  // for the host.
  Write(bounds1Slot_, Band(Kept(Field("bounds1"), bounds1_, Vector2Of)));
  Write(bounds2Slot_, Band(Kept(Field("bounds2"), bounds2_, Vector2Of)));
  // A field of 0.4 is written as 0.004 of the width.
  Write(texelWidthSlot_, Kept(Field("texelWidth"), texelWidth_, ScalarOf) / 100.0f);
}

}  // namespace glimmora::posteffect
