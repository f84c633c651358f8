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

}  // namespace glimmora::posteffect
