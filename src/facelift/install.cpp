#include "facelift/install.h"

#include "beauty/face_lift_driver.h"
#include "facelift/mouth_scale.h"
#include "facelift/nose_shin.h"
#include "facelift/pfacelifting.h"
#include "facelift/single_pass_driver.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::facelift {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("facelift", {"render", "posteffect", "beauty"})) return;
  // The shared warp modules: every driver sees one strength per module.
  runtime.Provide<NoseShin>();
  runtime.Provide<MouthScale>();
  // The single-pass face lift: its post effect by script path, its driver in the "facelift" kind's place.
  RegisterPfacelifting(runtime.Get<gpu_engine::PostEffectCatalogue>(),
                       runtime.Get<tamrixcore::Engine>().GetMaterialSystem());
  runtime.Get<beauty::FaceLiftDrivers>().Replace(
      std::make_unique<SinglePassFaceLift>(SinglePassServices::Of(runtime)));
}

}  // namespace glimmora::facelift
