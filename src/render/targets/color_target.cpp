/*
 * Builds off-screen render targets with a colour texture in slot TA_COLOR_0. Both public functions
 * start from WholeTarget and add the attachment; they differ in whether the resource is created
 * here or left to the caller.
 */
#include "render/targets/color_target.h"

#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::render {

namespace {

// A synchronous target of its own storage whose viewport is the whole of it.
tamrixcore::RenderTargetPtr WholeTarget(const maths::vector2& size) {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  // The viewport starts at the origin and spans the full size: 256 x 128 gives 0, 0, 256, 128.
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0.0f, 0.0f, size.x, size.y),
      size));
  target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  return target;
}

}  // namespace

tamrixcore::RenderTargetPtr MakeColorTextureTarget(const maths::vector2& size) {
  auto target = WholeTarget(size);
  // The attachment is added before CreateResource, so it is part of what gets created.
  target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  if (!target->CreateResource()) {
    core::ERROR("a colour target of " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                " could not be made");
    return nullptr;
  }
  return target;
}

tamrixcore::RenderTargetPtr DescribeColorTarget(const tamrixcore::TextureAttachmentDescription& colour) {
  auto target = WholeTarget(colour.size);
  target->MakeTextureAttachment(tamrixcore::TA_COLOR_0, colour);
  return target;
}

}  // namespace glimmora::render
