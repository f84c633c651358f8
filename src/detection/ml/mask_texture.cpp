#include "detection/ml/mask_texture.h"

#include <string>

#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::detection {

tamrixcore::TexturePtr MakeMaskTexture(const tamrixcore::PixelStream& first) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(
      std::make_shared<tamrixcore::TextureBufferMetadata>(first.GetSize(), tamrixcore::ToRGBA8(first)));
  texture->CreateResource();
  texture->SetWrap(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE);
  return texture;
}

bool PutMask(tamrixcore::TextureEntity& texture, const tamrixcore::PixelStream& mask) {
  if (!tamrixcore::IsWellFormed(mask)) {
    core::ERROR("detectservice: a mask of " + std::to_string(mask.pixels.size()) + " bytes does not fill " +
                std::to_string(static_cast<long long>(mask.size.x)) + " x " +
                std::to_string(static_cast<long long>(mask.size.y)) + " pixels; the last mask stays");
    return false;
  }
  return texture.ChangeTextureBuffer(mask.GetSize(), tamrixcore::ToRGBA8(mask));
}

}  // namespace glimmora::detection
