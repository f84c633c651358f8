/*
 * Passes on the shell's mask and boxes together, and drops the boxes too when no texture came with
 * them.
 */
#include "detection/segment/haircnnseg.h"

namespace glimmora::detection {

std::optional<MaskAnswer> haircnnseg::GetSegTextureAndBox() {
  if (!CanAskShell()) return std::nullopt;
  MaskAnswer answer = cnnsegment_.Update(FrameStream(), FrameTime());
  if (!answer.texture) return std::nullopt;
  return answer;
}

}  // namespace glimmora::detection
