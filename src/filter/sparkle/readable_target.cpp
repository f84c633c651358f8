#include "filter/sparkle/readable_target.h"

#include <string>

#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::filter {

tamrixcore::RenderTargetPtr MakeReadableTarget(const maths::vector2& size) {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0.0f, 0.0f, size.x, size.y),
      size));
  tamrixcore::TextureAttachmentDescription colour;
  colour.size = size;
  colour.type = tamrixcore::TT_TEXTURE2D;
  colour.usage = tamrixcore::TU_READ;
  colour.format = tamrixcore::PF_R8G8B8A8;
  colour.anisotropy = 1;
  colour.mipmap = false;
  colour.wrapS = colour.wrapT = tamrixcore::TW_CLAMP_TO_EDGE;
  colour.minFilter = colour.magFilter = tamrixcore::TF_LINEAR;
  target->MakeTextureAttachment(tamrixcore::TA_COLOR_0, colour);
  target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  if (!target->CreateResource()) {
    core::ERROR("a readable target of " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                " could not be made");
    return nullptr;
  }
  return target;
}

}  // namespace glimmora::filter
