#pragma once

#include "runtime/runtime_fwd.h"
// The avatar assembly's script modules: "halvine3d.halvine3d" (the facade halvine3D, called with a
// colon or a dot), "halvine3d.defined" (the vocabulary) and "halvine3d.utility" (CreateInovation),
// and the model nodes' modules (model/script_modules.h).
namespace glimmora::avatar::halvine3d {

void RegisterScriptModules(runtime::Runtime& runtime);

}  // namespace glimmora::avatar::halvine3d
