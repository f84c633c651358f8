#include "posteffect/registered_effects.h"

#include "posteffect/asset_paths.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/tone/one_pass_effect.h"
#include "posteffect/tone/uniform_rules.h"

namespace glimmora::posteffect {
namespace {

// "adjustlevel" (queue 100): `input` (shadow, highlight in 0..255, default (0, 255)), `gamma` (a plain
// number, 1.0), `output` ((0, 255)); "_Input" = (shadow, gamma, highlight) guarded, "_Output" =
// `output`, into "_MainTex" by slot. Every uniform is written at the end of Initialize and in every
// Process. (The other tone effects are described as data: posteffect/described_effects.h.)
class AdjustLevel : public OnePassEffect {
 public:
  explicit AdjustLevel(const EffectServices& services)
      : OnePassEffect(services, {kLevelAdjustMaterial, 100, "_MainTex"}) {}

 protected:
  void Prepare(EffectHost& host, maths::vector2) override {
    inputSlot_ = Slot(host, "_Input");
    outputSlot_ = Slot(host, "_Output");
    SetField("input", value::Value(input_));
    SetField("gamma", value::Num(gamma_));
    SetField("output", value::Value(output_));
    host.RegisterScriptParameter("input");
    host.RegisterScriptParameter("gamma");
    host.RegisterScriptParameter("output");
  }

  void UpdateParameters(EffectHost&) override {
    Kept(Field("input"), input_, Vector2Of);
    Kept(Field("gamma"), gamma_, ScalarOf);
    Kept(Field("output"), output_, Vector2Of);
    Write(outputSlot_, output_);
    Write(inputSlot_, InputLevels(input_, gamma_));
  }

 private:
  int inputSlot_ = 0, outputSlot_ = 0;
  maths::vector2 input_{0.0f, 255.0f}, output_{0.0f, 255.0f};
  float gamma_ = 1.0f;
};

}  // namespace

void AddAdjustLevel(EffectRegistrar& effects) {
  effects.Add<AdjustLevel>("adjustlevel");
}

}  // namespace glimmora::posteffect
