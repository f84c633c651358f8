#pragma once
// The node map of the version-1 trigger tree (module glimmora.behavior): node name -> node class
// for Delay, Render, StartRender, Pause, Trig, Invisible, Loop and Loopframe. The trigger tree looks
// names up here first, then among the behaviour-tree runtime's own classes.
#include "behaviortree/node_registry.h"

namespace glimmora::sticker {

behaviortree::NodeRegistry BehaviorNodes();

}  // namespace glimmora::sticker
