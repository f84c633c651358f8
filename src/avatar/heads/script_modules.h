#pragma once

#include "runtime/runtime_fwd.h"
// The heads' modules as scripts reach them: `require "facemesh"` (and "blendshape") gives a table whose
// Initialize, LoadConfig(path), Update(frameTime) and ReleaseResource call the runtime's module (with a dot
// or a colon). A LoadConfig path is resolved by the file service (a package's "ress:" path, or a path below
// the running package's folder).
namespace glimmora::avatar::heads {

void RegisterScriptModules(runtime::Runtime& runtime);

}  // namespace glimmora::avatar::heads
