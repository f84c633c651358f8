#include "avatar/heads/install.h"

#include "avatar/heads/blendshape/blendshape_module.h"
#include "avatar/heads/facemesh/facemesh.h"
#include "avatar/heads/script_modules.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::heads {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<facemesh>();
  runtime.Provide<blendshape>();
  RegisterScriptModules(runtime);
}

}  // namespace glimmora::avatar::heads
