#pragma once
#include "bundle_loading/loading_names.h"
#include "core/bundle/bundle_system.h"
// The scene trees as the bundle writer sees them: which values are nodes, which lie on the editor
// layers, a node's Name and children, a scene's root node; and the start-of-save pass of a node
// (the save-started hooks of its components), over the engine's scenes and nodes. Installed with
// bundle loading; the engine's registered members ("RootNode", "Sequence" of a scene; "Version",
// "Components", "ChildNodes" of a node) are what a written scene holds; the end-of-save notification
// needs the script objects of nodes and is left to the engine script layer.
namespace glimmora::bundle_loading {

// Fills the native half of the bundle system's tree view; the start-of-save pass finds its hooks on
// that bundle system. Repeating it changes nothing.
void InstallBundleTreeAccess(core::bundle::BundleSystem& system);

}  // namespace glimmora::bundle_loading
