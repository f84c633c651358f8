/*
 * Prepares what a node needs to gain pins in the editor: the next argId, a filled-in pin and the
 * pair of add and delete operations.
 */
#include "blueprint_nodes/controlflow/appended_pin.h"

#include "blueprint/graph/blueprint.h"

namespace glimmora::blueprint {

std::int64_t NextArgId(const BlueDynamicAnyTypePinsNode& node, std::int64_t pinType) {
  // With two infos stored this gives 3, which is free only while the argIds run from 1 without
  // gaps.
  return static_cast<std::int64_t>(node.StoredInfos(pinType)->count()) + 1;
}

BlueDynamicAnyTypePinsNode::Appended FreshPin(BlueDynamicAnyTypePinsNode& node, std::string name,
                                              std::string tips, bool delAble) {
  BlueDynamicAnyTypePinsNode::Appended pin;
  pin.name = std::move(name);
  pin.tips = std::move(tips);
  const std::shared_ptr<BluePrint> graph = node.GetGraph();
  // Without a graph there is nothing to draw an id from, so such pins all get uid 0.
  pin.pinUid = graph ? graph->_NextID() : 0;
  pin.nodeUid = node.uid;
  pin.delAble = delAble;
  return pin;
}

ExtensiblePins MorePins(std::string name, const std::string& what,
                        std::function<value::TablePtr(BlueNode&)> add,
                        std::function<void(BlueNode&, const value::TablePtr&)> del) {
  ExtensiblePins more;
  more.name = std::move(name);
  more.add.tips = "add " + what;
  more.add.onAdd = std::move(add);
  more.del.tips = "delete " + what;
  more.del.onDel = std::move(del);
  return more;
}

}  // namespace glimmora::blueprint
