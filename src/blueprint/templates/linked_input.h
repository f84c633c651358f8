#pragma once
// What the templates ask of the node linked to one of their data inputs: the node itself, and the
// component a component or component-content node holds (its `comp`, with `ins` the instance key of a
// script-instance node and `postEffect` the post effect of a camera post-effect node).
#include <cstdint>
#include <optional>
#include <string_view>

#include "blueprint/graph/blue_node.h"

namespace glimmora::blueprint {

// The node at the single link of data input argId; null when the input is not linked.
BlueNodePtr LinkedNodeOf(const BlueNode& node, std::int64_t argId);
// The pin record of data input argId, or null.
value::TablePtr InputPin(const BlueNode& node, std::int64_t argId);

// A field of a reference node (`comp`, `ins`, `postEffect`); absent when the node holds none.
inline value::Value HeldBy(const BlueNode& node, std::string_view field) {
  return node.get(value::Value(field));
}
// Present and, for an engine object, not released.
inline bool Exists(const value::Value& value) {
  return !value.isNil();
}

// The hint of a failed check kept as the node's compile result; false.
bool FailWith(BlueNode& node, std::string_view hint);

// The component a node linked to data input 1 holds, checked at compile: a component node that
// holds none fails `node` with NOT_LINK_TO_COMP, a missing or released component with COMP_LOST
// (absent then).
std::optional<value::Value> LinkedComponentOrFail(BlueNode& node, const BlueNode& linked);

// The editor's checks of the event templates when their data input 1 is linked or unlinked: a
// linked node that is no component node or holds no component logs NOT_LINK_TO_COMP, a released
// component COMP_LOST; an unlinked input PIN_1_EMPTY. The first answers the component that passed
// (absent otherwise, and outside the editor or for another pin).
value::Value CheckLinkedComponentEd(const value::TablePtr& pin, const BlueNodePtr& other);
void ReportUnlinkedComponentEd(const value::TablePtr& pin);

}  // namespace glimmora::blueprint
