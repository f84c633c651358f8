#pragma once
// GestureAction: the simulated gesture source of the gesture prototype. One point in relative screen
// coordinates (origin at the centre, y up) stands for the raised hand; it starts at (-1, -1), where
// no gesture is seen, and keeps each point until the next one arrives.
//
// Gestures, compared exactly (case included):
//   "Left_hand_up"   -1 < x < 0 and 0 < y < 1 (upper-left quarter, borders excluded)
//   "right_hand_up"   0 < x < 1 and 0 < y < 1 (upper-right quarter, borders excluded)
// Any other name is never seen.
#include <string>
#include <string_view>

#include "maths/maths.h"
#include "value/class_record.h"

namespace glimmora::sticker::gesture {

inline constexpr std::string_view kLeftHandUp = "Left_hand_up";
inline constexpr std::string_view kRightHandUp = "right_hand_up";

class GestureAction : public value::Object {
 public:
  bool isAction(std::string_view action) const;
  void SetSimulateActionPoint(const maths::vector2& point) { vec2 = point; }
  std::string ToString() const { return "GestureAction"; }

  maths::vector2 vec2{-1.0f, -1.0f};
};

}  // namespace glimmora::sticker::gesture
