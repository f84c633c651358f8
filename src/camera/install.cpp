#include "camera/install.h"

#include "camera/beauty/face_beauty.h"
#include "camera/beauty/face_lift_driver.h"
#include "camera/beauty/face_reshape.h"
#include "camera/beauty/skin_smooth.h"
#include "camera/entries/script_garbage.h"
#include "camera/record_relay.h"
#include "runtime/runtime.h"

namespace glimmora::camera {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("camera", {"detection_sources", "sticker", "minigame", "scenefx", "blueprint",
                                       "script", "engine", "render", "host"}))
    return;
  runtime.Provide<RecordRelay>();
  runtime.Provide<ScriptGarbage>();
  runtime.Provide<SkinSmooth>();
  runtime.Provide<FaceBeauty>();
  runtime.Provide<FaceReshape>();
  runtime.Provide<FaceLiftDrivers>();
}

}  // namespace glimmora::camera
