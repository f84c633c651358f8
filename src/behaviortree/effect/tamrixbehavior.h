#pragma once
// tamrixbehavior: the name table of the effect node library, the 32 node classes that drive the
// models, physics sets, emitters and sounds of up to three persons. An owner hands it to `load`
// with itself (a TargetOwner) as the target:
//
//   behaviortree::NodeRegistry names = effect::TamrixBehavior();
//   tree.load(text, &names, value::Value(owner));
#include "behaviortree/node_registry.h"

namespace glimmora::behaviortree::effect {

void InstallEffectNodes(NodeRegistry& registry);
NodeRegistry TamrixBehavior();

}  // namespace glimmora::behaviortree::effect
