/*
 * Starts the head's tracker through the inherited _InitTolmiran and logs a failed start.
 */
#include "avatar/emoji/head_detection.h"

#include "platform/corelib/log.h"

namespace glimmora::avatar::emoji {

bool HeadDetection::Start() {
  if (_InitTolmiran()) return true;
  corelib::LogError("Failed to init tolmiran.");
  return false;
}

}  // namespace glimmora::avatar::emoji
