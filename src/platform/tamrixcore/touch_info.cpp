/*
 * Looks up one touch event's points by a number counted from 1, answering an empty optional for a
 * number outside the record.
 */
#include "platform/tamrixcore/touch_info.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& TouchInfo::Type() {
  static const value::NativeTypePtr record = MakeEngineType("TouchInfo", nullptr);
  return *record;
}

const TouchInfo::Point* TouchInfo::At(std::int64_t i) const {
  // Checked before the cast, which would turn a negative number into a huge index. With three
  // points, 3 gives points_[2] and 4 gives null.
  if (i < 1 || i > GetPointCount()) return nullptr;
  return &points_[static_cast<std::size_t>(i - 1)];
}

std::optional<TouchInfo::TouchType> TouchInfo::GetTouchType(std::int64_t i) const {
  const Point* p = At(i);
  return p ? std::optional<TouchType>(p->type) : std::nullopt;
}

std::optional<std::int64_t> TouchInfo::GetTouchID(std::int64_t i) const {
  const Point* p = At(i);
  return p ? std::optional<std::int64_t>(p->id) : std::nullopt;
}

std::optional<maths::vector2> TouchInfo::GetTouchPoint(std::int64_t i) const {
  const Point* p = At(i);
  return p ? std::optional<maths::vector2>(p->point) : std::nullopt;
}

}  // namespace glimmora::tamrixcore
