#pragma once
// The target a benchmark's engine side draws into in place of the host's frame buffer: one colour
// buffer of the frame's size (and a depth buffer when asked), its viewport the whole target.
#include <memory>

#include "maths/maths.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"

namespace glimmora::bench {

struct HostTargetOptions {
  bool depth = false;
  bool synchronous = false;  // made at once rather than on the engine's job queue
};

inline std::shared_ptr<tamrixcore::RenderTargetEntity> MakeHostTarget(const maths::vector2& size,
                                                                      HostTargetOptions options = {}) {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
      size));
  target->PushMetadata(std::make_shared<tamrixcore::ColorRenderBufferMetadata>(size));
  if (options.depth) target->PushMetadata(std::make_shared<tamrixcore::DepthRenderBufferMetadata>(size));
  if (options.synchronous) target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  target->CreateResource();
  return target;
}

}  // namespace glimmora::bench
