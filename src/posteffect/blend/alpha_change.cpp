/*
 * Supplies the zoom, opacity and offset of a single-pass effect whose drawing is left to the base
 * class. Prepare seeds the script fields from the member defaults and obtains the slots;
 * UpdateParameters then carries the fields to those slots, so Prepare has to run first.
 */
#include "posteffect/blend/alpha_change.h"

#include "posteffect/asset_paths.h"

namespace glimmora::posteffect {

AlphaChange::AlphaChange(const EffectServices& services)
    : OnePassEffect(services, {kAlphaChangeMaterial, kAlphaChangeQueue, "TEXTURE_DIFFUSE", false,
                               tamrixcore::CF_COLOR_DEPTH_STENCIL}) {}

void AlphaChange::Prepare(EffectHost& host, maths::vector2) {
  SetField("Zoomscale", value::Num(zoom_));
  SetField("AlphaValue", value::Num(alpha_));
  // This exact spelling is the key shared by the seeding, the registration and the later read, so
  // all three must change together.
  SetField("AlphaXYoffsest", value::Value(offset_));
  zoomSlot_ = Slot(host, "ALPHA_ZOOMSCALE");
  alphaSlot_ = Slot(host, "ALPHA_ALPHAVALUE");
  offsetSlot_ = Slot(host, "ALPHA_XYOFFSET");
  host.RegisterScriptParameter("Zoomscale");
  host.RegisterScriptParameter("AlphaValue");
  host.RegisterScriptParameter("AlphaXYoffsest");
}

void AlphaChange::UpdateParameters(EffectHost&) {
  Write(zoomSlot_, Kept(Field("Zoomscale"), zoom_, ScalarOf));
  Write(alphaSlot_, Kept(Field("AlphaValue"), alpha_, ScalarOf));
  const maths::vector2 offset = Kept(Field("AlphaXYoffsest"), offset_, Vector2Of);
  Write(offsetSlot_, maths::vector2(offset.x, offset.y));
}

}  // namespace glimmora::posteffect
