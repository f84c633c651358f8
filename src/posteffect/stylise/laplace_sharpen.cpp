#include "posteffect/stylise/laplace_sharpen.h"

#include "posteffect/stylise/stylise_paths.h"

namespace glimmora::posteffect {

LaplaceSharpen::LaplaceSharpen(const EffectServices& services)
    : OnePassEffect(services, {kLaplaceSharpMaterial, kQueue}) {}

void LaplaceSharpen::Prepare(EffectHost& host, maths::vector2 size) {
  strengthSlot_ = Slot(host, "SHARPEN_STRENGTH");
  sizeSlot_ = Slot(host, "TARGETSIZE");
  host.NewParameterSlot(tamrixcore::INTERNAL, "LAPLACE_COORDNATE");
  Write(sizeSlot_, size);
  SetField("sharpStrength", value::Value(maths::vector1{strength_}));
  host.RegisterScriptParameter("sharpStrength");
}

void LaplaceSharpen::UpdateParameters(EffectHost&) {
  Write(strengthSlot_, Kept(Field("sharpStrength"), strength_, ScalarOf) / kHostScale);
}

void LaplaceSharpen::Resizeview(maths::vector2 size) {
  if (Material()) Write(sizeSlot_, size);
}

}  // namespace glimmora::posteffect
