/*
 * Makes a render target over the host's frame buffer and texture and gives it to a demo's camera,
 * whichever of the two exists first.
 */
#include "pages/demos/host_target.h"

#include <optional>
#include <string>

#include "core/logging.h"
#include "pages/shell/host_target.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/framework.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"

namespace glimmora::pages::demos {
bool HostTarget::Attach(const char* demo, tamrixcore::Framework& framework, std::optional<std::uint32_t> fbo,
                        std::optional<std::uint32_t> texture) {
  // Absent and 0 are treated alike, and past this test both optionals are known to hold a value.
  if (fbo.value_or(0) == 0 || texture.value_or(0) == 0) {
    core::ERROR(std::string(demo) + ": AttachRenderTarget needs a frame buffer and a texture name");
    return false;
  }
  const maths::vector2 size = framework.GetResolution();
  tamrixcore::RenderTargetPtr target = shell::MakeHostTarget(size, *fbo, *texture);
  // The new target stays local until it is ready, so a failed call leaves an earlier target_ in
  // place.
  if (!target->isReady()) {
    core::ERROR(std::string(demo) + ": the host's render target could not be taken");
    return false;
  }
  target_ = std::move(target);
  return true;
}

bool HostTarget::AttachFor(const char* demo, runtime::Runtime& runtime, std::optional<std::uint32_t> fbo,
                           std::optional<std::uint32_t> texture, render::CameraNode* camera) {
  const bool taken = Attach(demo, runtime.Get<tamrixcore::Engine>().GetFramework(), fbo, texture);
  // A camera that is still null is no failure: the demo calls DrawInto once it has made one.
  if (taken && camera) DrawInto(*camera);
  return taken;
}

void HostTarget::DrawInto(render::CameraNode& camera) const {
  if (target_) camera.AttachRenderTarget(target_);
}

}  // namespace glimmora::pages::demos
