#pragma once
// What the animation and frame-animation event nodes share. At Run a node reads "edge" (and the
// frame of the trigger node) once, and registers its entry on the content path of the component of
// input 1 for its class's event type; a scene node on input 1 (the host, at the BlueSelf default)
// stands for its component of the class, as on any component pin. Each entering keeps the event's
// record as `output`; with "edge" true only a record marked `isEdge` runs the chain.
#include <cstdint>
#include <string>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/node_class.h"
#include "blueprint_nodes/node_declaration.h"
#include "blueprint_nodes/tamrixengine/animation/animation_choice.h"
#include "platform/tamrixcore/engine_constants.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

struct AnimationEventKind {
  tamrixcore::ComponentType component = tamrixcore::CT_ANIMATION;
  const char* className = "AnimationComponent";
  std::string eventType;      // for the trigger node: the prefix the frame follows
  std::int64_t edgeArg = 2;   // the argId of "edge"
  std::int64_t frameArg = 0;  // the argId of "frame"; 0: none
};

class AnimationEventClass : public BlueNodeClass {
 public:
  AnimationEventClass(value::ClassPtr record, AnimationEventKind kind)
      : BlueNodeClass(std::move(record)), kind(std::move(kind)) {}
  template <class T>
  static BlueNodeClassPtr Make(AnimationEventKind kind) {
    return std::make_shared<AnimationEventClass>(core::DefineClass<T>(BaseRecord(), std::nullopt),
                                                 std::move(kind));
  }
  AnimationEventKind kind;
};

// Registers `entry` for the kind's event on the component of `target`; false, logged, when the target
// stands for no component of the kind's class.
bool RegisterAnimationEvent(BlueNode& node, const AnimationEventKind& kind, const value::Values& inputs,
                            const value::FunctionPtr& entry, BluePrint& owner);
// Whether an event record runs the chain: always, unless `edge` is true and the record is no edge.
bool RunsAfter(const value::Value& edge, const value::Value& record);

class AnimationEventNode : public BlueNode {
 public:
  bool RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) override;
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
  Branch _OnNextBranch() override { return RunsAfter(edge, output) ? 1 : 0; }

  value::Value edge = value::Bool(true);
  value::Value output;
};

// "_OnAnimationEndWithType": the end of the one animation named by input 2 (an animation choice,
// checked at every compile). Each chain it runs logs the two names it compared.
class OnAniEndWithType : public AnimationChoiceNode {
 public:
  bool RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) override;
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
  Branch _OnNextBranch() override;

  value::Value edge = value::Bool(true);
  value::Value output;
  value::Value aniName;
};

// The declaration both folders start from: input 1 "component" of the class `componentType` (the
// host at its BlueSelf default), exec output "OnTrigger".
NodeDeclaration AnimationEventDeclaration(runtime::Runtime& rt, std::string file, std::string name,
                                          const value::Value& componentType);
// The class maker of a kind's nodes.
template <class T = AnimationEventNode>
std::function<BlueNodeClassPtr()> AnimationEventMaker(AnimationEventKind kind) {
  return [kind] { return AnimationEventClass::Make<T>(kind); };
}

}  // namespace glimmora::blueprint
