#pragma once
// MemberWriter: writes members of the blueprint whose plan holds it, resolved when the plan is made:
// the blueprint itself and, for a name known then, the member's field slot (value/table.h), so that a
// write finds the member's entry without looking its name up. A name that is no text writes nothing,
// as the setter given one does. The blueprint outlives every run of its plans.
#include <utility>

#include "value/table.h"
#include "value/value.h"

namespace glimmora::blueprint {

class MemberWriter {
 public:
  // A writer of the member `name`, or (absent) of the member named at each write.
  MemberWriter(value::Table& target, value::Value name) : target_(target), slot_(std::move(name)) {}

  void Write(const value::Value& value) const {
    if (slot_.key().isString()) target_.rawset(slot_, value);
  }
  void Write(const value::Value& name, const value::Value& value) const {
    if (name.isString()) target_.rawset(name, value);
  }

 private:
  value::Table& target_;
  mutable value::Table::FieldSlot slot_;  // where the member's entry was last found
};

}  // namespace glimmora::blueprint
