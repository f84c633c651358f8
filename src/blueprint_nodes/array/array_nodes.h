#pragma once
// Folder "array": the nodes that build arrays and read and change them in place. Their array and
// element pins are in the any-type group "default", so one class serves arrays of every element type.
// An array is shared, not copied: a changing node changes the very array it is given and gives that
// array on as "result". Faults are logged under each node's own prefix and never stop the chain.
#include "blueprint_nodes/node_declaration.h"

namespace glimmora::blueprint {

NodeFolder ArrayNodes();

// The array operations behind the nodes, on a value that may be no array (each logs its faults and
// answers what the node gives as its output 1).
namespace array_ops {

value::Value Get(const value::Value& array, const value::Value& index);
value::Value Length(const value::Value& array);
value::Value Set(const value::Value& array, const value::Value& index, const value::Value& element);
value::Value Insert(const value::Value& array, const value::Value& index, const value::Value& element);
value::Value Delete(const value::Value& array, const value::Value& index);
// Rotates toward higher positions for an offset above 0, toward lower ones below 0.
value::Value CycleMove(const value::Value& array, const value::Value& offset);

}  // namespace array_ops
}  // namespace glimmora::blueprint
