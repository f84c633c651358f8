#pragma once
// Scene-bundle loading in a runtime: the loader with its blueprint reader slots and the editor's
// bundle operations; the writer's view of the engine's scene trees; the core readers, the blueprint
// graph readers and the readers of engine objects and prefab instances on the bundle system; prefab
// files read through the core file service and the bundle decoder.
#include "runtime/library.h"

namespace glimmora::bundle_loading {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::bundle_loading
