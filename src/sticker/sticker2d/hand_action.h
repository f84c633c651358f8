#pragma once
// The hand rectangle a hand-placed 2D part takes from its person's detected actions.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "detection/records/action_info.h"
#include "sticker/sticker2d/placement.h"

namespace glimmora::sticker::sticker2d {

// The rectangle and centre of the first action of the list whose code is `code` and that has a
// rectangle; nothing for an absent list or no such action.
std::optional<HandRect> FirstHandRect(const std::vector<std::shared_ptr<detection::actioninfo>>* actions,
                                      std::int64_t code);

}  // namespace glimmora::sticker::sticker2d
