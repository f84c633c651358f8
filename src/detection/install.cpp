#include "detection/install.h"

#include "core/install.h"
#include "detection/cnnseg/cnnseg.h"
#include "detection/ml/landmark_input.h"
#include "detection/pose/trans_posture.h"
#include "detection/records/frame_size.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/install.h"
#include "platform/host/install.h"
#include "platform/mlservice/install.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/install.h"
#include "runtime/runtime.h"

namespace glimmora::detection {

constexpr runtime::Library kLibrary{"detection",
                                    {&core::kLibrary, &tamrixcore::kLibrary, &mlservice::kLibrary,
                                     &host::kLibrary, &detection_defined::kLibrary},
                                    &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<FaceFrameSize>();
  runtime.Provide<transposture>();
  // The head pose reads the render view's size from the framework's resolution, whatever it is at
  // the moment of asking (the host sets it before start-up and on every resize).
  runtime.Get<transposture>().SetViewSizeSource(
      [&runtime] { return runtime.Get<tamrixcore::Engine>().GetFramework().GetResolution(); });
  runtime.Provide<LandmarkInput>();
  runtime.Provide<cnnseg>();
  runtime.Provide<faceseg>();
}

}  // namespace glimmora::detection
