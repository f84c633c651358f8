#include "platform/gpu_engine/camera_viewport.h"

#include <algorithm>
#include <cmath>

namespace glimmora::gpu_engine {

std::optional<gpu::Viewport> CameraViewport(const tamrixcore::CameraComponent& camera,
                                            const tamrixcore::Framework& framework,
                                            const tamrixcore::RenderTargetEntity* target,
                                            gpu::TextureSize targetSize) {
  const int width = targetSize.width, height = targetSize.height;
  if (width <= 0 || height <= 0) return std::nullopt;
  const maths::vector4 described = target ? target->GetViewport() : framework.GetViewport();
  // The framework's full viewport is the whole output, whatever size a host's frame buffer has.
  const maths::vector2 resolution = framework.GetResolution();
  const bool wholeOutput = !target && described == maths::vector4(0, 0, resolution.x, resolution.y);
  auto pixels = [](float value) { return static_cast<long>(std::lround(value)); };
  long x = 0, y = 0, w = width, h = height;
  if (!wholeOutput && pixels(described.z) > 0 && pixels(described.w) > 0) {
    x = pixels(described.x);
    y = pixels(described.y);
    w = pixels(described.z);
    h = pixels(described.w);
  }
  if (camera.isFixedResolution()) {
    const maths::vector2 fixed = camera.GetCameraResolution();
    if (pixels(fixed.x) > 0 && pixels(fixed.y) > 0) {
      w = pixels(fixed.x);
      h = pixels(fixed.y);
    }
  }
  // Not clipped: a rectangle reaching past the target keeps its scale, GL drops what falls outside.
  if (x >= width || y >= height || x + w <= 0 || y + h <= 0) return std::nullopt;
  if (x == 0 && y == 0 && w == width && h == height) return gpu::Viewport{};
  constexpr long kLargest = 1L << 20;  // keeps absurd sizes within int; GL clamps to its own limit
  return gpu::Viewport{static_cast<int>(std::clamp(x, -kLargest, kLargest)),
                       static_cast<int>(std::clamp(y, -kLargest, kLargest)),
                       static_cast<int>(std::min(w, kLargest)), static_cast<int>(std::min(h, kLargest))};
}

}  // namespace glimmora::gpu_engine
