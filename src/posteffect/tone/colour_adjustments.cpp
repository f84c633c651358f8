/*
 * Publishes nine fields that start at the members' values and copies all of them but `region` into
 * uniforms. The base's Initialize calls Prepare, which sets the defaults, obtains the slots and
 * registers the fields, and then calls UpdateParameters once. From then on UpdateParameters runs
 * in each pass before the draw and writes its uniforms without comparing them with earlier values.
 * AddColorChange makes the class known under the name it is created by.
 */
#include "posteffect/registered_effects.h"

#include "posteffect/asset_paths.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/tone/one_pass_effect.h"
#include "posteffect/tone/uniform_rules.h"
#include "posteffect/ui_hints.h"

namespace glimmora::posteffect {
namespace {

// "color_change" (queue 310): replaces the colours near `sourceColor` by `targetColor` (docs/formats.md);
// nine published fields with editor hints; "TARGETSIZE" follows the render size only in Initialize
// and Resizeview; `region` (only "Global") reaches no uniform.
// (The other colour effects are described as data: posteffect/described_effects.h.)
class ColorChange : public OnePassEffect {
 public:
  explicit ColorChange(const EffectServices& services)
      : OnePassEffect(services,
                      {.material = kColorChangeMaterial, .queue = 310, .sizeUniform = "TARGETSIZE"}) {}

 protected:
  void Prepare(EffectHost& host, maths::vector2) override {
    const value::Value region = ComboHint({{"Global", 1}});
    // The chosen number reaches REPLACE_MODE unchanged, so it has to agree with the material:
    // "Huv_Saturation" arrives there as 3.0.
    const value::Value modes =
        ComboHint({{"Huv", 1}, {"Huv_Lightness", 2}, {"Huv_Saturation", 3}, {"Huv_Lightness_Saturation", 4}});
    const value::Value colour = ColorSelectorHint();
    const value::Value drag = DragFloatMinMaxHint(0, 1);

    SetField("region", value::Value(maths::vector1{1.0f}));
    // The defaults come from the same members that Kept falls back on, so a field that is
    // unreadable from the start still yields its default.
    for (const ScalarUniform& s : scalars_) SetField(s.field, value::Value(maths::vector1{s.value}));
    SetField("sourceColor", value::Value(source_));
    SetField("targetColor", value::Value(target_));
    SetField("showMask", value::Bool(showMask_));

    // Iterates by reference because the slot has to stay in scalars_ for WriteScalars; a copy
    // would leave every slot at 0.
    for (ScalarUniform& s : scalars_) s.slot = Slot(host, s.uniform);
    sourceSlot_ = Slot(host, "SOURCE_COLOR");
    targetSlot_ = Slot(host, "TARGET_COLOR");
    maskSlot_ = Slot(host, "SHOW_MASK");

    host.RegisterScriptParameter("region", region);
    host.RegisterScriptParameter("replaceMode", modes);
    host.RegisterScriptParameter("softenThreshold", drag);
    host.RegisterScriptParameter("sourceColor", colour);
    host.RegisterScriptParameter("targetColor", colour);
    host.RegisterScriptParameter("huv", drag);
    host.RegisterScriptParameter("saturation", drag);
    host.RegisterScriptParameter("lightness", drag);
    host.RegisterScriptParameter("showMask");
  }

  void UpdateParameters(EffectHost&) override {
    WriteScalars(scalars_);
    // The picker edits four components but the uniform takes three, so alpha is dropped: the
    // default target (1, 0, 0, 1) is written as (1, 0, 0).
    Write(sourceSlot_, maths::vector3(Kept(Field("sourceColor"), source_, Vector4Of)));
    Write(targetSlot_, maths::vector3(Kept(Field("targetColor"), target_, Vector4Of)));
    Write(maskSlot_, Kept(Field("showMask"), showMask_, BoolOf) ? 1.0f : 0.0f);
  }

 private:
  // Field name, uniform name and starting value; `value` later follows the last readable content
  // of the field.
  ScalarUniform scalars_[5] = {{"softenThreshold", "THRESHOLD", 0.3f},
                               {"replaceMode", "REPLACE_MODE", 1.0f},
                               {"huv", "HUV", 0.1f},
                               {"saturation", "SATURATION", 0.5f},
                               {"lightness", "LIGHTNESS", 0.5f}};
  int sourceSlot_ = 0, targetSlot_ = 0, maskSlot_ = 0;
  maths::vector4 source_{0.96f, 0.99f, 0.97f, 1.0f}, target_{1.0f, 0.0f, 0.0f, 1.0f};
  bool showMask_ = false;
};

}  // namespace

void AddColorChange(EffectRegistrar& effects) {
  effects.Add<ColorChange>("color_change");
}

}  // namespace glimmora::posteffect
