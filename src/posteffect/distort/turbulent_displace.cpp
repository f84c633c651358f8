/*
 * Publishes five fields and copies them into the displacement material's uniforms, once while the
 * effect is prepared and again before each pass. WriteUniforms does both, through slots that
 * Prepare has to look up first.
 */
#include "posteffect/distort/turbulent_displace.h"

#include "posteffect/asset_paths.h"

namespace glimmora::posteffect {

TurbulentDisplace::TurbulentDisplace(const EffectServices& services)
    : OnePassEffect(services, {kTurbulentDisplaceMaterial, 310}) {}

// Uses SetField, not SetDefault, so whatever these five fields held before is replaced by the
// members' values.
void TurbulentDisplace::Prepare(EffectHost& host, maths::vector2) {
  SetField("amount", value::Num(amount_));
  SetField("complexity", value::Num(complexity_));
  SetField("size", value::Num(size_));
  SetField("offset", value::Value(offset_));
  SetField("evolution", value::Num(evolution_));
  amountSlot_ = Slot(host, "AMOUNT");
  complexitySlot_ = Slot(host, "COMPLEXITY");
  sizeSlot_ = Slot(host, "SIZE");
  offsetSlot_ = Slot(host, "OFFSET");
  evolutionSlot_ = Slot(host, "EVOLUTION");
  Write(PostEffectAlphaSlot(host), 1.0f);
  WriteUniforms();
  for (const char* name : {"amount", "complexity", "size", "offset", "evolution"})
    host.RegisterScriptParameter(name);
}

void TurbulentDisplace::BeforePass(EffectHost&) {
  WriteUniforms();
}

void TurbulentDisplace::WriteUniforms() {
  Write(amountSlot_, Kept(Field("amount"), amount_, ScalarOf));
  Write(complexitySlot_, Kept(Field("complexity"), complexity_, ScalarOf));
  // The field counts hundredths: the default 4 is written as 0.04. The scaling comes after Kept,
  // so size_ itself stays in field units.
  Write(sizeSlot_, Kept(Field("size"), size_, ScalarOf) * 0.01f);
  Write(offsetSlot_, Kept(Field("offset"), offset_, Vector2Of));
  Write(evolutionSlot_, Kept(Field("evolution"), evolution_, ScalarOf));
}

}  // namespace glimmora::posteffect
