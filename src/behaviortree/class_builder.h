#pragma once
// Class(classname, super): the runtime's class helper for its dynamic side, over the core object
// model. It answers a class record carrying `__cname` (the class name), `__ctype` (1 native-backed,
// 2 script class), `super` (the base, when there is one), `ctor` (the initialiser, called as a
// method with the construction arguments) and `new` (called with the arguments, answers the
// instance; every instance has `class`).
//
// - A super that is neither an operation nor a record counts as no super.
// - Native-backed, when super is an operation (a creator) or a class whose `__ctype` is 1: the class
//   copies every field of a super class and takes its creator (`__create`) and `super`; with an
//   operation as super, that operation is the creator and `ctor` does nothing. `new` calls the
//   creator, copies every field of the class onto the record it answers, sets `class`, calls `ctor`.
// - Script class otherwise: lookups on the class that find nothing continue in the super class (a
//   super record that is no class record has its fields copied instead); without a super the class
//   starts with an empty `ctor`. `new` makes an empty instance whose lookups continue in the class.
//
// Node classes of behaviour trees are C++ classes registered in a NodeRegistry; this helper makes
// classes of records, not nodes.
#include <string_view>

#include "value/class_record.h"
#include "value/value.h"

namespace glimmora::behaviortree {

value::ClassPtr Class(std::string_view classname, const value::Value& super = {});

}  // namespace glimmora::behaviortree
