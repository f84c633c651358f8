/*
 * Checks the frame, patch, count, size and duration settings in that order and names the first
 * that is out of range.
 */
#include "platform/blingeffect/bling_effect_config.h"

namespace glimmora::blingeffect {

bool BlingEffectConfig::IsUsable(const char** fault) const {
  const char* found = nullptr;
  if (frameWidth_ < 1 || frameHeight_ < 1)
    found = "the frame size is below 1 x 1";
  else if (patchSize_ < 1)
    found = "the patch size is below 1";
  else if (maxBlingNum_ < 0 || maxBlingNum_ > 100000)
    found = "the sparkle count is outside 0 to 100000";
  else if (maxBlingSize_ < 1)
    found = "the sparkle size is below 1";
  else if (blingDuration_ < 1)
    found = "the sparkle duration is below 1 frame";
  // Usable settings set the caller's pointer to null, so no earlier text lingers.
  if (fault) *fault = found;
  return found == nullptr;
}

}  // namespace glimmora::blingeffect
