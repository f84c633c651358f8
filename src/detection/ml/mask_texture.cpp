#include "detection/ml/mask_texture.h"

#include <string>

#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::detection {

tamrixcore::TexturePtr MakeMaskTexture(const tamrixcore::PixelStream& first) {
  // Made of one pixel, then given the mask in its own buffer: the description keeps no copy of it.
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      maths::vector2(1.0f, 1.0f), std::vector<std::uint8_t>{0, 0, 0, 0}));
  texture->CreateResource();
  texture->ChangeTextureStream(first);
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
  return texture.ChangeTextureStream(mask);
}

}  // namespace glimmora::detection
