#pragma once
// Property paths of engine content (components and entities, and any script object handed in their
// place): a text naming a member reached through nested members, outermost first, joined with the
// separator SEP "=>", a list position written as its decimal number ("aniEntityArray=>1=>Loop").
// Generic tools (the object state tracker, sticker transitions, the animation wrappers) list a
// content's flags by kind and read and write them by path.
//
// Members are visited as member iteration gives them: registered members for script objects, the
// bound native properties for engine objects, every key for plain records. A path is split with
// the text splitter, which breaks at every '=' and '>' and drops empty pieces, so a member whose
// name holds either character cannot be addressed.
#include <string_view>

#include "value/class_table.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::engine {

struct ContentPaths {
  static constexpr std::string_view SEP = "=>";
};

// The paths of every member, at any depth, whose value is of the kind named ("boolean", "number",
// "string"), depth first in member order. Records, lists and engine objects are branches; one that
// already lies on the path being walked is not entered again, so a member graph with a cycle ends.
value::TablePtr GetProperties(const value::Value& content, std::string_view typeName);

// The value at the path: each key is taken as a member name, and when there is none under the text,
// as a number (a list position). An empty path answers the content itself; a last key that names
// nothing answers absent. Stepping through an intermediate value that cannot be indexed raises
// "attempt to index a <kind> value (field '<key>')".
// Engine objects' members are those of the class table given.
value::Value GetScriptPropValue(const value::ClassTable& classes, const value::Value& content,
                                std::string_view path);

// Stores the value at the path: the keys before the last are followed as the read does, and the last
// key is written as the read would find it: under the text when the object has a member of that
// name, else as a list position when it reads as a number, else under the text. An engine object
// takes the value through its bound property (refused values and unknown names are logged).
void SetScriptPropValue(const value::ClassTable& classes, const value::Value& content, std::string_view path,
                        const value::Value& value);

// The three operations as functions of a receiver (receiver first, then the arguments): what is
// installed on IContent, so on every component and entity class. The path operations read and write
// engine objects' members through the class table given.
value::FunctionPtr GetPropertiesFunction();
value::FunctionPtr GetScriptPropValueFunction(const value::ClassTable& classes);
value::FunctionPtr SetScriptPropValueFunction(const value::ClassTable& classes);

// Installs the three operations on IContent in the layer's class extensions (extension
// kContentExtension, once). SEP is the constant above: the class extensions hold operations.
inline constexpr std::string_view kContentExtension = "content extension";
void InstallContentPropertyPaths(value::ClassTable& extensions);

}  // namespace glimmora::engine
