#pragma once
// How the engine layer extends the engine's classes.
//
// Every engine class offers its operations by name, in the runtime's class table
// (value/class_table.h, one record per native type with its members and its operations): the
// engine's own ones are bound when the layer starts installing (EngineOperation), and extensions add
// or replace operations on a class (InstallOperation). An operation is looked up on the object's own
// class first, then up its base chain, so:
//   - an operation added to or replaced on a base class (IContent, Node, Scene) is seen by every
//     class derived from it that does not hold one of its own;
//   - a replacement meant for one concrete class is installed on that class alone: its base and its
//     sibling classes keep the operation they had;
//   - the operation in force when a replacement is installed is handed to the replacement's maker
//     once, there and then (the kept operation); the replacement calls it and never looks it up again;
//   - each extension installs an operation on a class once per runtime: installing it again changes
//     nothing, so replacements never wrap replacements.
// Operations take their receiver first, as every method of the dynamic layer does.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::engine {

using Operation = value::FunctionPtr;

// Calls the operation `name` of an engine object (receiver first). Raises "attempt to call a nil
// value (method 'name')" when the object's class has no such operation, as a script call would, and
// "attempt to index a nil value" for an absent or released receiver.
value::Values CallOperation(const value::Value& self, std::string_view name, value::Values args = {});
// The same through a class table the caller holds (the per-frame passes keep theirs).
value::Values CallOperation(const value::ClassTable& classes, const value::Value& self, std::string_view name,
                            value::Values args = {});
// Whether the object's class offers the operation (in the class table given, or the current runtime's).
bool HasOperation(const value::ClassTable& classes, const value::Value& self, std::string_view name);
bool HasOperation(const value::Value& self, std::string_view name);

// Operations and replacements take typed arguments through the class builder
// (value::BindOperation in value/class_builder.h).

}  // namespace glimmora::engine
