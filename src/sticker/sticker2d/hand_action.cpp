/*
 * Scans the detected actions in list order and copies the first usable rectangle out by value.
 */
#include "sticker/sticker2d/hand_action.h"

namespace glimmora::sticker::sticker2d {

std::optional<HandRect> FirstHandRect(const std::vector<std::shared_ptr<detection::actioninfo>>* actions,
                                      std::int64_t code) {
  if (!actions) return std::nullopt;
  for (const auto& action : *actions) {
    // Null entries and actions without a rectangle are passed over, so a later action with the
    // same code can still match.
    if (!action || action->GetActionID() != code || !action->GetRect()) continue;
    const maths::vector4& rect = *action->GetRect();
    HandRect hand{rect.x, rect.y, rect.z, rect.w, std::nullopt};
    if (const auto& centre = action->GetCenter()) hand.centre = facedefined::Point{centre->x, centre->y};
    return hand;
  }
  return std::nullopt;
}

}  // namespace glimmora::sticker::sticker2d
