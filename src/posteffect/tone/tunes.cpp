#include "posteffect/registered_effects.h"

#include "posteffect/asset_paths.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/tone/alpha_variant.h"
#include "posteffect/tone/last_value.h"
#include "posteffect/tone/uniform_rules.h"

namespace glimmora::posteffect {
namespace {

// "tunes" (queue 100) and "tunes_alpha": three-tone colouring. The picture's luminance runs from
// `colorDark` through `colorMiddle` to `colorLight` (colours in 0..255, default red, green, blue),
// mixed with the picture by `blendFactor` percent (default 100). The unpublished alias fields
// `TUNES_COLOR_DARK`, `TUNES_COLOR_MIDDLE`, `TUNES_COLOR_LIGHT` and `TUNES_ORIGIN_PERCENTAGE` start
// alike and drive the same uniforms ("COLOR_DARK", "COLOR_MIDDLE", "COLOR_LIGHT", "BLEND_FACTOR").
// Each of the eight fields is written when it holds another value than at its last write, the four
// published ones first, so an alias changed in the same frame as its field wins.
class Tunes : public OnePassEffect {
 public:
  explicit Tunes(const EffectServices& services) : OnePassEffect(services, {kTunesMaterial, 100}) {}

 protected:
  void Prepare(EffectHost& host, maths::vector2) override {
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

  void UpdateParameters(EffectHost&) override {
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

 private:
  struct Tone {
    const char* field;
    const char* alias;
    const char* uniform;
    maths::vector3 colour;
    int slot = 0;
    LastValue written{}, aliasWritten{};
  };
  Tone tones_[3] = {{"colorDark", "TUNES_COLOR_DARK", "COLOR_DARK", {255.0f, 0.0f, 0.0f}},
                    {"colorMiddle", "TUNES_COLOR_MIDDLE", "COLOR_MIDDLE", {0.0f, 255.0f, 0.0f}},
                    {"colorLight", "TUNES_COLOR_LIGHT", "COLOR_LIGHT", {0.0f, 0.0f, 255.0f}}};
  int factorSlot_ = 0;
  float factor_ = 100.0f;
  LastValue factorWritten_, aliasFactorWritten_;
};

}  // namespace

void AddTunes(EffectRegistrar& effects) {
  effects.AddWithAlpha<Tunes>("tunes");
}

}  // namespace glimmora::posteffect
