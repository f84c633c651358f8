#pragma once
// tamrixbehavior: the name table of the effect node library, the 32 node classes that drive the
// models, physics sets, emitters and sounds of up to three persons. An owner hands it to `load`
// with itself (a TargetOwner) as the target; the nodes it builds read (and file their requests into)
// the frame's inputs it was made with:
//
//   behaviortree::NodeRegistry names = effect::TamrixBehavior(runtime.Get<EffectInputs>());
//   tree.load(text, &names, value::Value(owner));
#include "behaviortree/node_registry.h"
#include "detection_defined/effect_inputs.h"

namespace glimmora::behaviortree::effect {

void InstallEffectNodes(NodeRegistry& registry, detection_defined::EffectInputs& inputs);
NodeRegistry TamrixBehavior(detection_defined::EffectInputs& inputs);

}  // namespace glimmora::behaviortree::effect
