#include "posteffect/tone/colour_adjustments.h"

#include "posteffect/asset_paths.h"
#include "posteffect/tone/uniform_rules.h"
#include "posteffect/ui_hints.h"

namespace glimmora::posteffect {

ColorChange::ColorChange(const EffectServices& services)
    : OnePassEffect(services, {.material = kColorChangeMaterial, .queue = 310, .sizeUniform = "TARGETSIZE"}) {
}

void ColorChange::Prepare(EffectHost& host, maths::vector2) {
  const value::Value region = ComboHint({{"Global", 1}});
  const value::Value modes =
      ComboHint({{"Huv", 1}, {"Huv_Lightness", 2}, {"Huv_Saturation", 3}, {"Huv_Lightness_Saturation", 4}});
  const value::Value colour = ColorSelectorHint();
  const value::Value drag = DragFloatMinMaxHint(0, 1);

  SetField("region", value::Value(maths::vector1{1.0f}));
  for (const ScalarUniform& s : scalars_) SetField(s.field, value::Value(maths::vector1{s.value}));
  SetField("sourceColor", value::Value(source_));
  SetField("targetColor", value::Value(target_));
  SetField("showMask", value::Bool(showMask_));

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

void ColorChange::UpdateParameters(EffectHost&) {
  WriteScalars(scalars_);
  Write(sourceSlot_, maths::vector3(Kept(Field("sourceColor"), source_, Vector4Of)));
  Write(targetSlot_, maths::vector3(Kept(Field("targetColor"), target_, Vector4Of)));
  Write(maskSlot_, Kept(Field("showMask"), showMask_, BoolOf) ? 1.0f : 0.0f);
}

}  // namespace glimmora::posteffect
