#pragma once
// Native members: how an engine class presents an exported member to the dynamic layer. Each has a
// kind, a getter and a setter; a class holds them in order (value/native_class.h). mpairs, the
// descriptors and the bundle writer read them, a type's own members first, then those of its bases
// (the "__parent" chain).
#include <cstdint>
#include <functional>
#include <string>

#include "value/native_object.h"
#include "value/value.h"

namespace glimmora::value {

// The core library's MemberType: whether a member holds a reference to another object.
enum class MemberType : std::uint8_t { MT_VALUE, MT_REFRENCE };
// The core library's value kinds, as property entries and native members carry them.
enum class NativeType : std::uint8_t {
  DT_NONE,
  DT_FLOAT,
  DT_BOOL,
  DT_FLOAT_ARRAY,
  DT_INT,
  DT_STRING,
  DT_VECTOR,
  DT_OBJECT
};

struct NativeMember {
  std::string name;
  NativeType kind = NativeType::DT_NONE;
  MemberType memberType = MemberType::MT_VALUE;
  std::function<Value(const NativeObject&)> get;
  // Answers whether it took the value; a refused value leaves the member as it was. Empty: read-only.
  std::function<bool(NativeObject&, const Value&)> set;
  // A member whose getter makes a fresh container of the object's own parts (a node's components or
  // children) may also hand them over one by one, each key and value as that container walks them,
  // so that a reader of every member (the bundle writer) need not make the container. Empty: none.
  using PartVisitor = std::function<void(const Value& key, const Value& value)>;
  std::function<void(const NativeObject&, const PartVisitor&)> parts = {};
  // The name as a text value, set when the member is added to its class (every member a class
  // table answers has it), so that maps keyed by member names share one text.
  Value key = {};
};

}  // namespace glimmora::value
