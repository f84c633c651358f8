#include "pages/demos/host_target.h"

#include <optional>
#include <string>

#include "core/logging.h"
#include "platform/tamrixcore/framework.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/camera_node.h"
#include "value/function.h"

namespace glimmora::pages::demos {
namespace {

std::optional<std::uint32_t> GlName(const value::Value& v) {
  const std::optional<std::int64_t> n = v.asInteger();
  if (!n || *n <= 0 || *n > std::int64_t{0xffffffff}) return std::nullopt;
  return static_cast<std::uint32_t>(*n);
}

}  // namespace

bool HostTarget::Attach(const char* demo, tamrixcore::Framework& framework, const value::Values& args) {
  const std::optional<std::uint32_t> fbo = GlName(value::Arg(args, 0));
  const std::optional<std::uint32_t> texture = GlName(value::Arg(args, 1));
  if (!fbo || !texture) {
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
