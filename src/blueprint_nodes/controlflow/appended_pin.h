#pragma once
// The pin the editor appends to an extensible node: named by the node, a fresh uid of the node's
// graph, deletable unless said otherwise. Its argId is the next of its kind (the dynamic base's).
#include <cstdint>
#include <functional>
#include <string>

#include "blueprint/graph/any_type_node.h"
#include "blueprint/graph/node_class.h"
#include "core/helpers/shared_random.h"

namespace glimmora::blueprint {

// The argId the next appended pin of a kind takes: the count of the node's pin infos of that kind + 1.
std::int64_t NextArgId(const BlueDynamicAnyTypePinsNode& node, std::int64_t pinType);

BlueDynamicAnyTypePinsNode::Appended FreshPin(BlueDynamicAnyTypePinsNode& node, std::string name,
                                              std::string tips, bool delAble = true);

// The editor's operations on the pins of one kind: adding (`add` answers the pin made) and deleting,
// with their tooltips (what: "an exec output", "an array element", ...).
ExtensiblePins MorePins(std::string name, const std::string& what,
                        std::function<value::TablePtr(BlueNode&)> add,
                        std::function<void(BlueNode&, const value::TablePtr&)> del);

// A node class whose nodes draw from the runtime's shared generator (shuffles, random orders).
class RandomDrawingClass : public BlueNodeClass {
 public:
  RandomDrawingClass(value::ClassPtr record, core::SharedRandom& random)
      : BlueNodeClass(std::move(record)), random(random) {}
  core::SharedRandom& random;
};

}  // namespace glimmora::blueprint
