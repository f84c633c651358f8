#pragma once
#include "bundle_loading/loading_names.h"
// Installs scene-bundle loading once per runtime: the engine (whose classes bind the tree members
// that bundles store), the writer's view of the engine's scene trees, the core readers, the blueprint graph
// readers and the readers of engine objects and prefab instances on BundleSystem; prefab files are then read
// through the core file service and the bundle decoder.
namespace glimmora::bundle_loading {

void InstallBundleLoading();

}  // namespace glimmora::bundle_loading
