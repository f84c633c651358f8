#pragma once
// TouchInfo: the touch record the framework hands to touch callbacks: the points of one touch event,
// counted from 1, each with its phase, the id that follows one finger, and its place in relative
// screen coordinates (x from -1 left to 1 right, y from -1 bottom to 1 top, as PickRay takes them).
#include <cstdint>
#include <optional>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/engine_type.h"
#include "value/native_object.h"

namespace glimmora::tamrixcore {

class TouchInfo : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  enum TouchType : int { TT_PRESS = 0, TT_MOVE, TT_RELEASE };

  void AddPoint(TouchType type, std::int64_t id, const maths::vector2& point) {
    points_.push_back({type, id, point});
  }
  std::int64_t GetPointCount() const { return static_cast<std::int64_t>(points_.size()); }
  // Point i from 1; absent for one the record does not hold.
  std::optional<TouchType> GetTouchType(std::int64_t i) const;
  std::optional<std::int64_t> GetTouchID(std::int64_t i) const;
  std::optional<maths::vector2> GetTouchPoint(std::int64_t i) const;

 private:
  struct Point {
    TouchType type;
    std::int64_t id;
    maths::vector2 point;
  };
  const Point* At(std::int64_t i) const;
  std::vector<Point> points_;
};

}  // namespace glimmora::tamrixcore
