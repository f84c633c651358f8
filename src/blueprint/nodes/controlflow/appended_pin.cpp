/*
 * Prepares the number and the data of a pin that an extensible node is about to gain. Neither
 * function attaches the pin; that is left to the caller.
 */
#include "blueprint/nodes/controlflow/appended_pin.h"

#include "blueprint/graph/blueprint.h"

namespace glimmora::blueprint {

std::int64_t NextArgId(const BlueDynamicAnyTypePinsNode& node, std::int64_t pinType) {
  // With two stored infos of this kind the answer is 3.
  return static_cast<std::int64_t>(node.StoredInfos(pinType)->count()) + 1;
}

BlueDynamicAnyTypePinsNode::Appended FreshPin(BlueDynamicAnyTypePinsNode& node, std::string name,
                                              std::string tips, bool delAble) {
  BlueDynamicAnyTypePinsNode::Appended pin;
  pin.name = std::move(name);
  pin.tips = std::move(tips);
  const std::shared_ptr<BluePrint> graph = node.GetGraph();
  // Each call made with a graph draws an id from it; without one the uid is 0.
  pin.pinUid = graph ? graph->_NextID() : 0;
  pin.nodeUid = node.uid;
  pin.delAble = delAble;
  return pin;
}

}  // namespace glimmora::blueprint
