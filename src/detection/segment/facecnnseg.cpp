/*
 * Passes on the shell's mask texture as an answer without boxes.
 */
#include "detection/segment/facecnnseg.h"

namespace glimmora::detection {

std::optional<MaskAnswer> facecnnseg::GetSegTexture() {
  if (!CanAskShell()) return std::nullopt;
  // Stored before the null test, so a run that yields no texture also empties the cached getter.
  cnnsegtexture_ = cnnsegment_.Update(FrameStream(), FrameTime());
  if (!cnnsegtexture_) return std::nullopt;
  return MaskAnswer{cnnsegtexture_, std::nullopt};
}

std::optional<MaskAnswer> facecnnseg::GetCachedSegTexture() const {
  if (!cnnsegtexture_) return std::nullopt;
  return MaskAnswer{cnnsegtexture_, std::nullopt};
}

}  // namespace glimmora::detection
