#pragma once
// Scene-bundle loading in a runtime: the loader with its blueprint reader slots and the editor's
// bundle operations; the writer's view of the engine's scene trees; the core readers, the blueprint
// graph readers and the readers of engine objects and prefab instances on the bundle system; prefab
// files read through the core file service and the bundle decoder.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::bundle_loading {

// Installs the library into the runtime once, after the libraries it builds on (core, tamrixcore).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::bundle_loading
