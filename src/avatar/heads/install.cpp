/*
 * Hands a runtime what it needs for the older heads: the libraries that must be installed before
 * this one, and an install step that provides the two head modules and then puts them within reach
 * of scripts.
 */
#include "avatar/heads/install.h"

#include "avatar/emoji/install.h"
#include "avatar/heads/blendshape/blendshape_module.h"
#include "avatar/heads/facemesh/facemesh.h"
#include "avatar/heads/script_modules.h"
#include "core/install.h"
#include "detection/install.h"
#include "detection_sources/install.h"
#include "platform/face/install.h"
#include "platform/host/install.h"
#include "platform/mlservice/install.h"
#include "platform/shapemodel/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "script/install.h"

namespace glimmora::avatar::heads {

constexpr runtime::Library kLibrary{
    "avatar_heads",
    {&avatar::emoji::kLibrary, &detection_sources::kLibrary, &detection::kLibrary, &mlservice::kLibrary,
     &host::kLibrary, &face::kLibrary, &core::kLibrary, &render::kLibrary, &script::kLibrary,
     &shapemodel::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<facemesh>();
  runtime.Provide<blendshape>();
  // RegisterScriptModules fetches the script host at once, which is why a library of the script
  // side has to be installed earlier.
  RegisterScriptModules(runtime);
}

}  // namespace glimmora::avatar::heads
