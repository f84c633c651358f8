#include "platform/vision/install.h"

#include "platform/tamrixcore/install.h"
#include "platform/vision/texture_result_component.h"
#include "platform/vision/vision_component.h"
#include "runtime/runtime.h"

namespace glimmora::vision {

constexpr runtime::Library kLibrary{"vision", {&tamrixcore::kLibrary}, &Install};

void Install(runtime::Runtime&) {
  RegisterVisionComponents();
  RegisterTextureResultComponents();
}

}  // namespace glimmora::vision
