#pragma once
// Helpers the reference nodes share: their stored members bound by name, and the name of the scene
// node that hosts a component.
#include <string>
#include <string_view>
#include <vector>

#include "value/value.h"

namespace glimmora::blueprint::references {

// A member of Self bound by name; a read-only one is answered but never written by name.
template <class Self>
struct BoundField {
  std::string_view name;
  value::Value Self::*member;
  bool readOnly = false;
};

template <class Self>
using BoundFields = std::vector<BoundField<Self>>;

// Base with the members Self lists in `Self::kBoundFields` bound by name ahead of Base's own.
template <class Self, class Base>
class FieldsBoundByName : public Base {
 public:
  bool GetBound(std::string_view name, value::Value& out) const override {
    for (const BoundField<Self>& field : Self::kBoundFields)
      if (field.name == name) {
        out = static_cast<const Self&>(*this).*field.member;
        return true;
      }
    return Base::GetBound(name, out);
  }
  bool SetBound(std::string_view name, const value::Value& value) override {
    for (const BoundField<Self>& field : Self::kBoundFields)
      if (field.name == name && !field.readOnly) {
        static_cast<Self&>(*this).*field.member = value;
        return true;
      }
    return Base::SetBound(name, value);
  }
};

// The `Name` of the component's host node ("" when there is none).
std::string HostNodeName(const value::Value& component);

}  // namespace glimmora::blueprint::references
