/*
 * Registers the vision and texture-producing components in the runtime's class table; kLibrary
 * lists the engine library as a dependency, so that one is installed first.
 */
#include "platform/vision/install.h"

#include "platform/tamrixcore/install.h"
#include "platform/vision/texture_result_component.h"
#include "platform/vision/vision_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::vision {

constexpr runtime::Library kLibrary{"vision", {&tamrixcore::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  RegisterVisionComponents(runtime.Get<value::ClassTable>());
  RegisterTextureResultComponents(runtime.Get<value::ClassTable>());
}

}  // namespace glimmora::vision
