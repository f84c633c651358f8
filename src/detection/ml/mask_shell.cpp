#include "detection/ml/mask_shell.h"

#include "detection/ml/mask_texture.h"

namespace glimmora::detection {

void MaskShell::InitCnnSeg(int w, int h) {
  if (!hasBinding()) return;
  ResetOwnFields();
  StartService(NativeType(), ModelType(), w, h);
  cnnsegts_ = FirstMaskStream();
  cnnsegtexture_ = MakeMaskTexture(*cnnsegts_);
}

void MaskShell::OnResizeView(int w, int h) {
  if (!hasBinding()) return;
  if (w == GetWidth() && h == GetHeight()) return;
  ClearInitialized();
  if (ReleasesOnResize()) ReleaseService();
}

bool MaskShell::TakeMask(const tamrixcore::PixelStreamPtr& mask) {
  if (!mask || !cnnsegtexture_ || !PutMask(*cnnsegtexture_, *mask)) return false;
  cnnsegts_ = mask;
  return true;
}

}  // namespace glimmora::detection
