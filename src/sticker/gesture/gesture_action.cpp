/*
 * Decides whether the simulated point lies in the screen quarter of a named gesture.
 */
#include "sticker/gesture/gesture_action.h"

namespace glimmora::sticker::gesture {
namespace {

// Strict at both ends, so x = 0 belongs to neither hand.
bool Inside(float value, float low, float high) {
  return low < value && value < high;
}

}  // namespace

bool GestureAction::isAction(std::string_view action) const {
  const bool upper = Inside(vec2.y, 0.0f, 1.0f);
  if (action == kLeftHandUp) return upper && Inside(vec2.x, -1.0f, 0.0f);
  if (action == kRightHandUp) return upper && Inside(vec2.x, 0.0f, 1.0f);
  return false;
}

}  // namespace glimmora::sticker::gesture
