/*
 * Answers yes-or-no questions about a part from its record, without keeping state.
 */
#include "sticker/sticker2d/play_rules.h"

#include <algorithm>

#include "sticker/vocabulary/sticker2ddefine.h"

namespace glimmora::sticker::sticker2d {

bool PlaysByItself(const PartRecord& part) {
  // An empty optional is not equal to 0, so a part without a triggerType fails here.
  return part.triggerType == 0 && part.triggerDelay == 0;
}

bool FollowsHeadShow(const PartRecord& part) {
  // Here a missing triggerType counts as 0, unlike in PlaysByItself.
  return part.triggerType.value_or(0) == 0 && part.triggerDelay == 0;
}

bool IsHandPlaced(const PartRecord& part, bool version3) {
  if (!sticker2ddefine::positionTypeHand::IsGesture(part.positionType)) return false;
  return version3 || part.triggerType == part.positionType;
}

bool NeedsBackgroundSplit(const PartRecord& part, std::int64_t stateType,
                          std::span<const std::int64_t> actionCodes) {
  if (stateType == sticker2ddefine::stateType::Playing) return true;
  if (!part.triggerType) return false;
  // One matching code is enough; an empty list gives false.
  return std::find(actionCodes.begin(), actionCodes.end(), *part.triggerType) != actionCodes.end();
}

}  // namespace glimmora::sticker::sticker2d
