#pragma once
// Registration of the runtime's own node classes, under their class names. The runtime's root table
// (tressel3.h) holds both sets; owners that want them in a table of their own may install them too.
#include "behaviortree/node_registry.h"

namespace glimmora::behaviortree {

// BaseNode, Action, Composite, Condition, Decorator.
void InstallCoreNodes(NodeRegistry& registry);
// Actions Error, Failer, Runner, Succeeder, Wait, Loger; composites MemPriority, MemSequence,
// Priority, Sequence, Selector; decorators Inverter, Limiter, MaxTime, Repeater,
// RepeatUntilFailure, RepeatUntilSuccess.
void InstallStandardNodes(NodeRegistry& registry);

}  // namespace glimmora::behaviortree
