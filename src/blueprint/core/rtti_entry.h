#pragma once
// One entry of the blueprint type registry: how values of a type are made and copied, and the member
// descriptor class under which a default of the type is stored and edited.
//
// Defaults and literals are metadata, not necessarily values of the type: the default of a texture is
// the text "DEVICE_CAPTURE", its run-time value the texture made from that text.
#include <functional>

#include "value/value.h"

namespace glimmora::blueprint {

struct RttiOperations {
  // (type) -> the default metadata of the type.
  std::function<value::Value(const value::Value& type)> defaultOf;
  // (type, default) -> the literal made from a default.
  std::function<value::Value(const value::Value& type, const value::Value& value)> literal;
  // (type, value) -> a copy of a stored default or literal.
  std::function<value::Value(const value::Value& type, const value::Value& value)> dup;
  // (type, metadata, further arguments) -> the run-time value.
  std::function<value::Value(const value::Value& type, const value::Value& metadata,
                             const value::Values& more)>
      create;
};

struct RttiEntry {
  RttiOperations ops;
  // The member descriptor class; absent: the type cannot be chosen for a variable or a parameter.
  value::Value typeInfo;
  // The type itself; absent in the native fallback entry.
  value::Value rtti;
  // Editor: the reflector that shows and edits a pin literal of the type.
  value::Value reflect;
};

}  // namespace glimmora::blueprint
