/*
 * Provides the tree root Tressel3 to a runtime; kLibrary names the core and detection_defined
 * libraries, which are installed before it.
 */
#include "behaviortree/install.h"

#include "behaviortree/tressel3.h"
#include "core/install.h"
#include "detection_defined/install.h"
#include "runtime/runtime.h"

namespace glimmora::behaviortree {

constexpr runtime::Library kLibrary{
    "behaviortree", {&core::kLibrary, &detection_defined::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<Tressel3>();
}

}  // namespace glimmora::behaviortree
