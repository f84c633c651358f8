#include "detection/install.h"

#include "detection/cnnseg/cnnseg.h"
#include "detection/ml/landmark_input.h"
#include "detection/pose/trans_posture.h"
#include "detection/records/frame_size.h"
#include "detection/segment/faceseg.h"
#include "runtime/runtime.h"

namespace glimmora::detection {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("detection", {"core", "tamrixcore", "mlservice", "host"})) return;
  runtime.Provide<FaceFrameSize>();
  runtime.Provide<transposture>();
  runtime.Provide<LandmarkInput>();
  runtime.Provide<cnnseg>();
  runtime.Provide<faceseg>();
}

}  // namespace glimmora::detection
