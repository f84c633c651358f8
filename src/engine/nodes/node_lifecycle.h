#pragma once
// The script lifecycle of engine nodes: operations the engine layer installs on the engine's Node
// class (InstallNodeLifecycleOperations, run by the node-lifecycle step), and typed calls that reach
// them through the class's operation table.
//
// Operations (receiver first; each visits the node's own components once, never its children):
//   Start()                 each component's Start, then Start of each of its script instances
//   Update(frameTime)             each component's Update(frameTime), then each instance's Update(frameTime)
//   LateUpdate(frameTime)         the same with LateUpdate
//   AfterRender(frameTime)        AfterRender of each instance of each component (components get no call)
//   OnDeserializeFinished() the end-of-load pass: per component the load-finished hook of its type
//                           name, its Awake, then Awake of each of its instances
//   OnSerializeStarted()    per component the save-started hook of its type name
//   DeleteComponent(type)   the component's Destroy first (when the node has one), then the engine's
//   SetPrefabPathInEdSc(path), SetHostPrefabPathInEdSc(path)   the editor's prefab marks of a subtree
//   Clone()                 a copy of the node and its subtree in its scene, through the memory form
//                           read back in Prefab mode; answers the new nodes, children first, the copy
//                           of the node last, named like the node with "_Clone" appended
// The loader's end-of-load notification of engine nodes is this OnDeserializeFinished, and the
// writer's start-of-save and end-of-save passes of engine trees are OnSerializeStarted and the
// owning script actor's OnSerializeFinished.
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime_fwd.h"
#include "value/table.h"

namespace glimmora::core::bundle {
class BundleSystem;
}  // namespace glimmora::core::bundle

namespace glimmora::engine {

inline constexpr std::string_view kNodeLifecycle = "node lifecycle";

// Installs the operations above on Node and wires the loader and the writer to them (once).
void InstallNodeLifecycleOperations(runtime::Runtime& runtime);

// The script instances a component holds (script and blueprint components), or null.
value::TablePtr InstancesOf(const ComponentPtr& component);
// Calls the instance's operation when it offers one (field lookup).
void CallInstance(const value::Value& instance, std::string_view name, value::Values args = {});
// The bundle system's component hook of that kind for the component's type name, called with the
// component and an absent second value; nothing when none is registered. The hooks are those of the
// bundle system given.
enum class ComponentHookKind { LoadFinished, SaveStarted, SaveFinished };
void RunComponentHook(const core::bundle::BundleSystem& bundles, ComponentHookKind kind,
                      const ComponentPtr& component);
// The end-of-load pass over a node's components (awake false: the hooks only).
void FinishComponents(const core::bundle::BundleSystem& bundles, const NodePtr& node, bool awake);

// A native node that the loader lists beside its actor (the node reader lists version-2 nodes
// itself): the loader finishes the node, so the actor's own pass of that load does not repeat it.
// The marks are the runtime's that loads.
void ListedBesideActor(runtime::Runtime& runtime, const NodePtr& node);
// Whether the node was marked by ListedBesideActor; the mark is taken away.
bool TakeListedBesideActor(runtime::Runtime& runtime, const NodePtr& node);

// Typed calls through Node's operations.
void Start(const NodePtr& node);
void Update(const NodePtr& node, double frameTime);
void LateUpdate(const NodePtr& node, double frameTime);
void AfterRender(const NodePtr& node, double frameTime);
void OnDeserializeFinished(const NodePtr& node);
void OnSerializeStarted(const NodePtr& node);
void DeleteComponent(const NodePtr& node, ComponentType type);
void SetPrefabPathInEdSc(const NodePtr& node, const std::string& path);
void SetHostPrefabPathInEdSc(const NodePtr& node, const std::string& path);
value::TablePtr Clone(const NodePtr& node);

}  // namespace glimmora::engine
