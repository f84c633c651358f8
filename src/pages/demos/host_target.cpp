#include "pages/demos/host_target.h"

#include <optional>
#include <string>

#include "core/logging.h"
#include "platform/tamrixcore/framework.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/camera_node.h"

namespace glimmora::pages::demos {
bool HostTarget::Attach(const char* demo, tamrixcore::Framework& framework, std::optional<std::uint32_t> fbo,
                        std::optional<std::uint32_t> texture) {
  if (fbo.value_or(0) == 0 || texture.value_or(0) == 0) {
    core::ERROR(std::string(demo) + ": AttachRenderTarget needs a frame buffer and a texture name");
    return false;
  }
  const maths::vector2 size = framework.GetResolution();
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetResourceMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, size, *fbo, tamrixcore::ST_SWAP_UNIQUE));
  target->PushMetadata(std::make_shared<tamrixcore::TextureResourceMetadata>(size, *texture));
  if (!target->CreateResource()) {
    core::ERROR(std::string(demo) + ": the host's render target could not be taken");
    return false;
  }
  target_ = std::move(target);
  return true;
}

void HostTarget::DrawInto(render::CameraNode& camera) const {
  if (target_) camera.AttachRenderTarget(target_);
}

}  // namespace glimmora::pages::demos
