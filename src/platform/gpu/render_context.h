#pragma once
// The context handed to a post effect's Process: passes into a target, draws of render objects
// with materials. The device draws at once, so each draw uses the values in force when issued.
// A pass's clear waits for its first draw: a full-screen draw that overwrites every pixel (the
// device's Overwrites) leaves nothing of the colour, which is then not cleared. Anything else
// (another draw, ClearBuffer, the pass's end) clears first, as asked.
#include <cstdint>
#include <optional>

#include "platform/gpu/device.h"
#include "platform/gpu/render_object.h"

namespace glimmora::gpu {

class RenderContext {
 public:
  explicit RenderContext(IDevice& device) : device_(device) {}

  // Starts a pass into `target`, clearing what `clear_flags` (clear::k...) name. A pass still
  // open is ended first.
  bool BeginRenderPass(RenderTargetHandle target, uint32_t clear_flags,
                       const maths::vector4& color = {0, 0, 0, 0});
  // Draws into the open pass; no material: the object's own (push form). Logged and false
  // outside a pass or without any material.
  bool Draw(const RenderObject& object, MaterialHandle material = {});
  // A mesh drawn in part (`range`; none: whole) and with blend factors of the draw's own in place of
  // the material's (none: the material's). The built-in quad takes neither.
  bool Draw(const RenderObject& object, MaterialHandle material, std::optional<DrawRange> range,
            std::optional<material_text::BlendState> blend);
  void EndRenderPass();

  // The push form of older effects: make a target current without clearing, clear it, draw.
  bool PushRenderTarget(RenderTargetHandle target) { return BeginRenderPass(target, 0); }
  bool ClearBuffer(uint32_t clear_flags, const maths::vector4& color = {0, 0, 0, 0});

  bool InPass() const { return static_cast<bool>(target_); }
  // Watches one target: whether a pass into it was begun since.
  void WatchTarget(RenderTargetHandle target) {
    watched_ = target;
    watched_begun_ = false;
  }
  bool WatchedTargetBegun() const { return watched_begun_; }
  RenderTargetHandle CurrentTarget() const { return target_; }
  IDevice& Device() { return device_; }

 private:
  // Issues the clear the open pass still owes.
  void ClearPending();

  IDevice& device_;
  RenderTargetHandle target_;
  uint32_t pending_flags_ = 0;
  maths::vector4 pending_color_{0, 0, 0, 0};
  RenderTargetHandle watched_;
  bool watched_begun_ = false;
};

}  // namespace glimmora::gpu
