/*
 * Builds the table that turns node names of the tree file into node classes; cutebehavior keeps
 * the result and hands it to the tree's load.
 */
#include "sticker/behavior/behavior.h"

#include "sticker/behavior/actions/delay.h"
#include "sticker/behavior/actions/invisible.h"
#include "sticker/behavior/actions/pause.h"
#include "sticker/behavior/actions/render.h"
#include "sticker/behavior/actions/startrender.h"
#include "sticker/behavior/actions/trig.h"
#include "sticker/behavior/decorators/loop.h"
#include "sticker/behavior/decorators/loopframe.h"

namespace glimmora::sticker {

behaviortree::NodeRegistry BehaviorNodes() {
  behaviortree::NodeRegistry nodes;
  // Each string must match the tree file's spelling: a name found neither here nor among the
  // runtime's own classes makes the load fail.
  nodes.Register<Delay>("Delay");
  nodes.Register<Render>("Render");
  nodes.Register<StartRender>("StartRender");
  nodes.Register<Pause>("Pause");
  nodes.Register<Trig>("Trig");
  nodes.Register<Invisible>("Invisible");
  nodes.Register<Loop>("Loop");
  nodes.Register<Loopframe>("Loopframe");
  return nodes;
}

}  // namespace glimmora::sticker
