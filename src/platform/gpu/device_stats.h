#pragma once
// What a device has drawn: counters that only grow, so a frame's share is the difference between two
// readings (FrameRenderer::LastFrameStats).
#include <cstdint>

namespace glimmora::gpu {

struct DeviceStats {
  uint64_t draws = 0;  // draws issued (meshes, quads and full-screen passes alike)
  // Draws whose geometry covers the whole of the part of the target drawn into: each one costs a fill
  // of the picture, whatever it draws.
  uint64_t full_screen_passes = 0;
  uint64_t clears = 0;

  friend DeviceStats operator-(const DeviceStats& a, const DeviceStats& b) {
    return {a.draws - b.draws, a.full_screen_passes - b.full_screen_passes, a.clears - b.clears};
  }
  friend bool operator==(const DeviceStats&, const DeviceStats&) = default;
};

}  // namespace glimmora::gpu
