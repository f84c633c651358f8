#pragma once
// The bound on a tree file's JSON text, checked before the text is decoded: a text of more values
// than a tree may hold is never turned into tables. The loader checks the texts it is given; owners
// that decode a tree file themselves ask first.
#include <cstdint>
#include <string_view>

namespace glimmora::behaviortree {

// Whether the text holds at most `most` JSON values, counted by a pass that builds nothing and stops
// at the bound; a text past it is logged as an error. A text that is no JSON passes (its decoder
// names the fault).
bool WithinValueBound(std::string_view text, std::int64_t most);
// The same with the bound of BehaviorTree::kMaxValues.
bool WithinTreeBounds(std::string_view text);

}  // namespace glimmora::behaviortree
