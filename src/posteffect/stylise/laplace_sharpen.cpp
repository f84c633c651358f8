/*
 * Sets up the sharpening material's slots once, then turns the host's strength into the shader's
 * on each parameter update.
 */
#include "posteffect/stylise/laplace_sharpen.h"

#include "posteffect/asset_paths.h"

namespace glimmora::posteffect {

LaplaceSharpen::LaplaceSharpen(const EffectServices& services)
    : OnePassEffect(services,
                    {.material = kLaplaceSharpMaterial, .queue = kQueue, .sizeUniform = "TARGETSIZE"}) {}

void LaplaceSharpen::Prepare(EffectHost& host, maths::vector2) {
  strengthSlot_ = Slot(host, "SHARPEN_STRENGTH");
  host.NewParameterSlot(tamrixcore::INTERNAL, "LAPLACE_COORDNATE");
  SetField("sharpStrength", value::Value(maths::vector1{strength_}));
  host.RegisterScriptParameter("sharpStrength");
}

void LaplaceSharpen::UpdateParameters(EffectHost&) {
  // A host strength of 20 is sent as 20 / 40 = 0.5, and 80 as 2, as no upper limit is applied
  // here.
  Write(strengthSlot_, Kept(Field("sharpStrength"), strength_, ScalarOf) / kHostScale);
}

}  // namespace glimmora::posteffect
