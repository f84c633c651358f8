#include "facelift/install.h"

#include <memory>

#include "beauty/detection_feed.h"
#include "beauty/face_lift_driver.h"
#include "beauty/face_reshape_driver.h"
#include "beauty/install.h"
#include "core/install.h"
#include "core/json/orvel_json.h"
#include "detection_sources/install.h"
#include "facelift/chin_scale.h"
#include "facelift/eye_ang_dis.h"
#include "facelift/eye_brow.h"
#include "facelift/eye_scale.h"
#include "facelift/face_reshape.h"
#include "facelift/face_shin.h"
#include "facelift/facelift_behavior.h"
#include "facelift/facelift_dovra.h"
#include "facelift/facelift_kolv.h"
#include "facelift/hair_line.h"
#include "facelift/inner_canthus.h"
#include "facelift/lip_scale.h"
#include "facelift/mouth_scale.h"
#include "facelift/newfacelift.h"
#include "facelift/nose_length.h"
#include "facelift/nose_shin.h"
#include "facelift/outer_canthus.h"
#include "facelift/pfacelifting.h"
#include "facelift/pfacelifting_micro_shaping.h"
#include "facelift/philtrum_scale.h"
#include "facelift/round_eye.h"
#include "facelift/single_pass_driver.h"
#include "platform/face/install.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/engine.h"
#include "posteffect/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::facelift {

constexpr runtime::Library kLibrary{"facelift",
                                    {&render::kLibrary, &core::kLibrary, &posteffect::kLibrary,
                                     &beauty::kLibrary, &face::kLibrary, &detection_sources::kLibrary},
                                    &Install};

void Install(runtime::Runtime& runtime) {
  // The shared warp modules: every driver sees one strength per module.
  runtime.Provide<NoseShin>();
  runtime.Provide<MouthScale>();
  runtime.Provide<RoundEye>();
  runtime.Provide<FaceShin>();
  // The fifteen-type edition's modules.
  runtime.Provide<HairLine>();
  runtime.Provide<ChinScale>();
  runtime.Provide<EyeScale>();
  runtime.Provide<EyeAngDis>();
  runtime.Provide<EyeBrow>();
  runtime.Provide<InnerCanthus>();
  runtime.Provide<NoseLength>();
  runtime.Provide<PhiltrumScale>();
  runtime.Provide<LipScale>();
  runtime.Provide<OuterCanthus>();
  // The fifteen-type driver, one per runtime (the face-lift editor drives it).
  runtime.Provide<kolv::FaceliftOptimize>();
  // The effect editor's behaviour that tunes it.
  RegisterFaceliftBehaviorFile(runtime, runtime.Get<value::ClassTable>());
  // The face reshape over the face reshaper, in the reshape entries' stand-in's place.
  runtime.Get<beauty::FaceReshapeDrivers>().Replace(
      std::make_unique<FaceReshape>(runtime.Get<core::OrvelJson>(), beauty::DetectionFeed(runtime)));
  // The five-coefficient driver in place of its stand-in.
  runtime.Get<beauty::FaceLiftDrivers>().Replace(std::make_unique<NewFaceLift>(runtime));
  // The four-type driver in place of the per-type stand-in.
  runtime.Get<beauty::FaceLiftDrivers>().Replace(std::make_unique<FaceliftOptimize>(runtime));
  // The single-pass face lift: its post effect by script path, its driver in the "facelift" kind's place.
  RegisterPfacelifting(runtime.Get<gpu_engine::PostEffectCatalogue>(),
                       runtime.Get<tamrixcore::Engine>().GetMaterialSystem());
  runtime.Get<beauty::FaceLiftDrivers>().Replace(
      std::make_unique<SinglePassFaceLift>(SinglePassServices::Of(runtime)));
  // The micro-shaping face lift's post effect by script path (its driver is made by whoever runs it).
  RegisterPfaceliftingMicroShaping(runtime.Get<gpu_engine::PostEffectCatalogue>(),
                                   runtime.Get<tamrixcore::Engine>().GetMaterialSystem());
}

}  // namespace glimmora::facelift
