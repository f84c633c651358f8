#include "platform/vision/install.h"

#include "platform/vision/texture_result_component.h"
#include "platform/vision/vision_component.h"
#include "runtime/runtime.h"

namespace glimmora::vision {

void Install(runtime::Runtime&) {
  RegisterVisionComponents();
  RegisterTextureResultComponents();
}

}  // namespace glimmora::vision
