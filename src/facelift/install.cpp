#include "facelift/install.h"

#include <memory>

#include "beauty/face_lift_driver.h"
#include "facelift/mouth_scale.h"
#include "facelift/newfacelift.h"
#include "facelift/nose_shin.h"
#include "facelift/round_eye.h"
#include "runtime/runtime.h"

namespace glimmora::facelift {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("facelift", {"render", "beauty"})) return;
  // The shared warp modules: every driver sees one strength per module.
  runtime.Provide<NoseShin>();
  runtime.Provide<MouthScale>();
  runtime.Provide<RoundEye>();
  // The five-coefficient driver in place of its stand-in.
  runtime.Get<beauty::FaceLiftDrivers>().Replace(std::make_unique<NewFaceLift>(runtime));
}

}  // namespace glimmora::facelift
