#pragma once
// The small rules that decide how a 2D part plays and is placed, from its keys.
#include <cstdint>
#include <span>

#include "sticker/sticker2d/part_record.h"

namespace glimmora::sticker::sticker2d {

// A version-1 part plays by itself (its per-frame step is the draw step) when its triggerType is 0 and
// it has no triggerDelay; any other part, one without a triggerType included, is driven by the trigger
// tree.
bool PlaysByItself(const PartRecord& part);
// The head target shows and hides a version-1 part directly when it has no trigger code and no delay;
// every other part only takes the head's hiding.
bool FollowsHeadShow(const PartRecord& part);
// Hand-placed: version 1 when the placement is a gesture that is also the trigger; version "3.0"
// for any gesture placement.
bool IsHandPlaced(const PartRecord& part, bool version3);
// Whether a background part asks for the full-portrait segmentation this frame: while it plays, or
// when some person's detected action has its trigger code.
bool NeedsBackgroundSplit(const PartRecord& part, std::int64_t stateType,
                          std::span<const std::int64_t> actionCodes);

}  // namespace glimmora::sticker::sticker2d
