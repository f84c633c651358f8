#pragma once
// The registered members through which scene bundles store and rebuild the engine's trees:
//   Node   "Version" (2, read-only), "Components" (component type name -> component; assigning a
//          map keeps the components, which the reader created on the node already), "ChildNodes"
//          (the children in order; assigning a map attaches each node of it under this node)
//   Scene  "RootNode" (read-only), "Sequence"
// The engine binds the members of its classes when it installs; these come after its own, and a
// member that the engine binds itself keeps the engine's binding (the first binding of a name wins).
namespace glimmora::core::bundle {

void BindEngineTreeMembers();

}  // namespace glimmora::core::bundle
