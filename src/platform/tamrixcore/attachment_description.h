#pragma once
// How a render target's texture attachment is described: size, texture type, usage, pixel format,
// anisotropy, mipmaps, wraps and filters, in that order. An attachment of usage TU_READ is one the
// CPU may read back (RenderTargetEntity::GetAttachmentStream).
#include "maths/maths.h"
#include "platform/tamrixcore/engine_constants.h"

namespace glimmora::tamrixcore {

struct TextureAttachmentDescription {
  maths::vector2 size{0.0f};
  TextureType type = TT_TEXTURE2D;
  TextureUsage usage = TU_STATIC;
  PixelFormat format = PF_R8G8B8A8;
  int anisotropy = 1;
  bool mipmap = false;
  TextureWrap wrapS = TW_CLAMP_TO_EDGE, wrapT = TW_CLAMP_TO_EDGE;
  TextureFilter minFilter = TF_LINEAR, magFilter = TF_LINEAR;
};

}  // namespace glimmora::tamrixcore
