#pragma once
// The pin the editor appends to an extensible node: named by the node, a fresh uid of the node's
// graph, deletable unless said otherwise. Its argId is the next of its kind (the dynamic base's).
#include <cstdint>
#include <string>

#include "blueprint/graph/any_type_node.h"

namespace glimmora::blueprint {

// The argId the next appended pin of a kind takes: the count of the node's pin infos of that kind + 1.
std::int64_t NextArgId(const BlueDynamicAnyTypePinsNode& node, std::int64_t pinType);

BlueDynamicAnyTypePinsNode::Appended FreshPin(BlueDynamicAnyTypePinsNode& node, std::string name,
                                              std::string tips, bool delAble = true);

}  // namespace glimmora::blueprint
