#include "posteffect/tone/levels.h"

#include "posteffect/asset_paths.h"
#include "posteffect/tone/uniform_rules.h"

namespace glimmora::posteffect {

AdjustLevel::AdjustLevel(const EffectServices& services)
    : OnePassEffect(services, {kLevelAdjustMaterial, 100, "_MainTex"}) {}

void AdjustLevel::Prepare(EffectHost& host, maths::vector2) {
  inputSlot_ = Slot(host, "_Input");
  outputSlot_ = Slot(host, "_Output");
  SetField("input", value::Value(input_));
  SetField("gamma", value::Num(gamma_));
  SetField("output", value::Value(output_));
  host.RegisterScriptParameter("input");
  host.RegisterScriptParameter("gamma");
  host.RegisterScriptParameter("output");
}

void AdjustLevel::UpdateParameters(EffectHost&) {
  Kept(Field("input"), input_, Vector2Of);
  Kept(Field("gamma"), gamma_, ScalarOf);
  Kept(Field("output"), output_, Vector2Of);
  Write(outputSlot_, output_);
  Write(inputSlot_, InputLevels(input_, gamma_));
}

BrightenScale::BrightenScale(const EffectServices& services)
    : OnePassEffect(services, {kBrightenScaleMaterial, 100}) {}

void BrightenScale::Prepare(EffectHost& host, maths::vector2) {
  scaleSlot_ = Slot(host, "BRIGHTEN_SCALE");
  SetField("BrightenScale", value::Value(maths::vector1{scale_}));
  host.RegisterScriptParameter("BrightenScale");
}

void BrightenScale::UpdateParameters(EffectHost&) {
  Write(scaleSlot_, Percent(Kept(Field("BrightenScale"), scale_, ScalarOf)));
}

OnePassLayout BrightnessMap::Layout() {
  return {kBrightnessMapMaterial, 100};
}

OnePassLayout GammaCorrection::Layout() {
  return {kGammaCorrectionMaterial, 312, "_MainTex", true};
}

ToneMappingAces::ToneMappingAces(const EffectServices& services)
    : OnePassEffect(services, {kToneMappingAcesMaterial, 1000, "_MainTex"}) {}

void ToneMappingAces::Prepare(EffectHost& host, maths::vector2) {
  for (ScalarUniform& c : coefficients_) {
    c.slot = Slot(host, c.uniform);
    SetField(c.field, value::Value(maths::vector1{c.value}));
    host.RegisterScriptParameter(c.field);
  }
}

void ToneMappingAces::UpdateParameters(EffectHost&) {
  WriteScalars(coefficients_);
}

}  // namespace glimmora::posteffect
