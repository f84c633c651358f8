/*
 * Builds the two reset nodes of the "load" folder and the subtree walks behind them. Walking turns
 * a walk into a node body: it resolves the target pin to a scene node, then passes that node and
 * the blueprint node's runtime to the walk. Each walk applies one per-node reset, ResetNodeNew or
 * ResetNodeOld, to the nodes of the subtree, and both of these end with ResetMorph. Components a
 * node lacks are skipped, so a bare node passes through unchanged.
 */
#include "blueprint_nodes/load/content_reset_nodes.h"

#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_defined/bluedefined.h"
#include "blueprint_nodes/component_pins.h"
#include "blueprint_nodes/tamrixengine/node/scene_node_nodes.h"
#include "engine/components/event_bookkeeping.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/vision/style_components.h"

namespace glimmora::blueprint {
namespace {

using tamrixcore::NodePtr;

// Null both for a value that holds no table and for a table that is not a BluePrint, so callers
// need a single check before they reset.
std::shared_ptr<BluePrint> BlueprintIn(const value::Value& instance) {
  return std::dynamic_pointer_cast<BluePrint>(instance.asTable());
}

void ResetMorph(const tamrixcore::Node& node) {
  if (auto morph = node.GetComponentAs<vision::AIMorphComponent>(vision::CT_AI_MORPH)) morph->Reset();
}

// The blueprint is reset after the animations and before the component list is read, so the loop
// over components sees the list as that reset left it.
void ResetNodeNew(runtime::Runtime& runtime, const tamrixcore::Node& node) {
  if (auto animation = node.GetComponentAs<tamrixcore::AnimationComponent>(tamrixcore::CT_ANIMATION)) {
    animation->ResetAll(true);
    animation->Stop();
  }
  if (auto frames = node.GetComponentAs<tamrixcore::FrameAnimationComponent>(tamrixcore::CT_FRAME_PLAYER)) {
    frames->Reset();
    frames->StopEntities();
  }
  // The component is fetched untyped because GetIns takes it wrapped in a Value; the old reset
  // below needs the ScriptComponent type to read the instance table itself.
  if (tamrixcore::ComponentPtr holder = node.GetComponent(tamrixcore::CT_BLUEPRINT))
    if (auto blueprint = BlueprintIn(BlueUtility::GetIns(value::Value(holder)))) blueprint->Reset();
  // A copy: a blueprint reset may change the node's components.
  const std::vector<tamrixcore::ComponentPtr> components = node.GetComponents();
  // The list may hold empty or released entries, and ResetCached takes a reference, so both are
  // filtered out first.
  for (const tamrixcore::ComponentPtr& component : components)
    if (component && !component->isReleased()) engine::components::ResetCached(runtime, *component);
  ResetMorph(node);
}

void ResetNodeOld(const tamrixcore::Node& node) {
  if (auto animation = node.GetComponentAs<tamrixcore::AnimationComponent>(tamrixcore::CT_ANIMATION))
    animation->Reset();
  if (auto frames = node.GetComponentAs<tamrixcore::FrameAnimationComponent>(tamrixcore::CT_FRAME_PLAYER))
    frames->Reset();
  if (auto holder = node.GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_BLUEPRINT))
    if (auto blueprint = BlueprintIn(holder->Instances()->rawget(blueprint_defined::BlueprintInstanceKey)))
      blueprint->Reset();
  ResetMorph(node);
}

// The walk is handed the runtime of the blueprint node that runs it.
NodeBody Walking(void (*reset)(runtime::Runtime&, const NodePtr&)) {
  // The outputs are emptied before the target is checked, so a run without a target leaves none
  // from an earlier run. The capture is a plain function pointer held by value, so the body can
  // outlive this call.
  return [reset](BlueNode& node, const value::Values& args, value::Values& outputs) {
    outputs.clear();
    NodePtr target = SceneNodeOf(InputAt(args, 1));
    if (!target) return LogMissingComponent(node, "target", "Node");
    reset(node.OwnRuntime(), target);
  };
}

// Gives the old walk the signature Walking expects; it has no use for the runtime.
void ResetContentOldIn(runtime::Runtime&, const NodePtr& root) {
  ResetContentOld(root);
}

}  // namespace

// The root is dereferenced at once and must not be null; Walking guarantees that for the node, and
// other callers must check it themselves.
void ResetContentNew(runtime::Runtime& runtime, const NodePtr& root) {
  for (const NodePtr& node : root->Subtree()) ResetNodeNew(runtime, *node);
}

void ResetContentOld(const NodePtr& root) {
  for (const NodePtr& node : root->Subtree()) ResetNodeOld(*node);
}

NodeFolder LoadNodes(runtime::Runtime& rt) {
  const value::Value node = NativeTypeValue(tamrixcore::Node::Type());
  const value::Value self(rt.Get<BlueMarkers>().BlueSelf());
  // Both nodes share these pins. The target is the first input declared, which is the one Walking
  // reads as input 1.
  auto reset = [&](std::string file, std::string name, std::string tips) {
    return NodeDeclaration(std::move(file), std::move(name))
        .In("target", node, std::move(tips), self)
        .ExecIn("exec", "Execute")
        .ExecOut("exec", "Execute");
  };
  return {"load",
          {reset("reset_all_content", "Reset All Content", {}).Hidden().Run(Walking(ResetContentOldIn)),
           reset("reset_all_content_new", "Reset All Content New",
                 "walks the child nodes and resets them: curve animations and frame sequences go back to "
                 "their start and stop")
               .Run(Walking(ResetContentNew))}};
}

}  // namespace glimmora::blueprint
