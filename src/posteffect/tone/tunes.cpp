#include "posteffect/tone/tunes.h"

#include "posteffect/asset_paths.h"
#include "posteffect/tone/uniform_rules.h"

namespace glimmora::posteffect {

Tunes::Tunes(const EffectServices& services) : OnePassEffect(services, {kTunesMaterial, 100}) {}

void Tunes::Prepare(EffectHost& host, maths::vector2) {
  for (Tone& tone : tones_) {
    tone.slot = Slot(host, tone.uniform);
    SetField(tone.field, value::Value(tone.colour));
    SetField(tone.alias, value::Value(tone.colour));
  }
  factorSlot_ = Slot(host, "BLEND_FACTOR");
  SetField("blendFactor", value::Value(maths::vector1{factor_}));
  SetField("TUNES_ORIGIN_PERCENTAGE", value::Value(maths::vector1{factor_}));
  Write(PostEffectAlphaSlot(host), 1.0f);
  for (const Tone& tone : tones_) host.RegisterScriptParameter(tone.field);
  host.RegisterScriptParameter("blendFactor");
}

void Tunes::UpdateParameters(EffectHost&) {
  // A changed field keeps its colour even when the alias comes next and writes over the uniform.
  auto tone = [this](Tone& t, const char* name, LastValue& written) {
    const value::Value colour = Field(name);
    if (written.Changed(colour)) Write(t.slot, ByteColour(Kept(colour, t.colour, Vector3Of)));
  };
  auto factor = [this](const char* name, LastValue& written) {
    const value::Value percent = Field(name);
    if (written.Changed(percent)) Write(factorSlot_, Percent(Kept(percent, factor_, ScalarOf)));
  };
  for (Tone& t : tones_) tone(t, t.field, t.written);
  factor("blendFactor", factorWritten_);
  for (Tone& t : tones_) tone(t, t.alias, t.aliasWritten);
  factor("TUNES_ORIGIN_PERCENTAGE", aliasFactorWritten_);
}

}  // namespace glimmora::posteffect
