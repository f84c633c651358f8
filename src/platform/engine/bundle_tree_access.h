#pragma once
// The scene trees as the bundle writer sees them: which values are nodes, which lie on the editor
// layers, a node's Name and children, a scene's root node; and the tree members that a written
// scene holds: "RootNode" of a scene, "Components" (by component type number) and "ChildNodes" of
// a node. Installed with the engine's types; the engine script layer adds the write notifications
// of nodes (OnSerializeStarted, OnSerializeFinished of their script objects) on top.
namespace glimmora::engine {

// Fills the native half of the bundle writer's tree view and binds the tree members. Repeating it
// changes nothing.
void InstallBundleTreeAccess();

}  // namespace glimmora::engine
