/*
 * Drives the inversion and threshold materials from one number field each: Prepare publishes the
 * field with its default, and UpdateParameters converts it for the uniform.
 */
#include "posteffect/tone/inversion.h"

#include "platform/gpu/device.h"
#include "posteffect/asset_paths.h"
#include "posteffect/tone/uniform_rules.h"

namespace glimmora::posteffect {

Invert::Invert(const EffectServices& services) : OnePassEffect(services, {kInvertMaterial, 100}) {}

void Invert::Prepare(EffectHost& host, maths::vector2) {
  factorSlot_ = Slot(host, "BLEND_FACTOR");
  Write(PostEffectAlphaSlot(host), 1.0f);
  SetField("blendFactor", value::Value(maths::vector1{factor_}));
  host.RegisterScriptParameter("blendFactor");
}

void Invert::UpdateParameters(EffectHost&) {
  const value::Value factor = Field("blendFactor");
  // Changed remembers a value of the wrong kind too; Kept then returns the last good factor, which
  // is written again. A factor of 50 is written as 0.5.
  if (written_.Changed(factor)) Write(factorSlot_, Percent(Kept(factor, factor_, ScalarOf)));
}

Threshold::Threshold(const EffectServices& services)
    : OnePassEffect(services, {kThresholdMaterial, 100, "_MainTex", true}) {}

void Threshold::Prepare(EffectHost& host, maths::vector2) {
  Write(PostEffectAlphaSlot(host), 1.0f);
  SetField("Threshold", value::Value(maths::vector1{level_}));
  host.RegisterScriptParameter("Threshold");
}

void Threshold::UpdateParameters(EffectHost& host) {
  // The default level 128 becomes 128 / 255, about 0.502; a level of 300 is limited to 1.
  host.Device().SetParameter(Material(), "_Threshold",
                             ThresholdLevel(Kept(Field("Threshold"), level_, ScalarOf)));
}

}  // namespace glimmora::posteffect
