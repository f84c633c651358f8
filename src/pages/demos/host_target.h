#pragma once
// HostTarget: the host's render target as a demo takes it, by its operation
// AttachRenderTarget(fbo, texture) of the page contract (feature/page_entry.h): a 2D target of the
// framework's resolution over the host's frame buffer and texture, kept unique. The demo's main camera
// draws into it once it is taken (at once when the camera exists, or when the demo makes it).
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::demos {

class HostTarget {
 public:
  // The operation's arguments (fbo, texture), each absent when it was no 32-bit integer; false, logged
  // with `demo`, for names that are no GL names (absent or 0) or a target that cannot be made.
  bool Attach(const char* demo, tamrixcore::Framework& framework, std::optional<std::uint32_t> fbo,
              std::optional<std::uint32_t> texture);
  // The camera draws into the host's target when one was taken.
  void DrawInto(render::CameraNode& camera) const;
  const tamrixcore::RenderTargetPtr& Target() const { return target_; }

  // The demo's operation AttachRenderTarget(fbo, texture): Attach with the framework of the runtime's
  // engine, and once taken the demo's camera (its member, still null before the demo makes it) draws
  // into it; the answer is whether it was taken.
  auto AttachOperation(const char* demo, runtime::Runtime& runtime,
                       const std::shared_ptr<render::CameraNode>& camera) {
    return [this, demo, &runtime, &camera](std::optional<std::uint32_t> fbo,
                                           std::optional<std::uint32_t> texture) {
      return AttachFor(demo, runtime, fbo, texture, camera.get());
    };
  }

 private:
  bool AttachFor(const char* demo, runtime::Runtime& runtime, std::optional<std::uint32_t> fbo,
                 std::optional<std::uint32_t> texture, render::CameraNode* camera);

  tamrixcore::RenderTargetPtr target_;
};

}  // namespace glimmora::pages::demos
