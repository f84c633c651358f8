#pragma once
// ActionRecord: one detected action of a person (a hand gesture, a face action), with its detection
// code and its rectangle and centre in relative screen coordinates.
#include <cstdint>

#include "maths/maths.h"
#include "value/native_object.h"
#include "value/native_type_record.h"

namespace glimmora::detection_defined {

class ActionRecord : public value::NativeObject {
 public:
  ActionRecord(std::int64_t actionid, maths::vector4 rect, maths::vector2 center)
      : actionid(actionid), rect(rect), center(center) {}
  std::int64_t GetActionID() const { return actionid; }
  // {left, top, right, bottom}
  const maths::vector4& GetRect() const { return rect; }
  const maths::vector2& GetCenter() const { return center; }

  std::int64_t actionid = 0;
  maths::vector4 rect{0.0f};
  maths::vector2 center{0.0f};

 public:
  static const value::NativeTypeRecord& Type();

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

}  // namespace glimmora::detection_defined
