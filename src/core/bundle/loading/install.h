#pragma once
// Installs scene-bundle loading once per process: the engine (whose classes bind the tree members
// that bundles store), the core readers and the blueprint graph readers on BundleSystem.
namespace glimmora::core::bundle {

void InstallBundleLoading();

}  // namespace glimmora::core::bundle
