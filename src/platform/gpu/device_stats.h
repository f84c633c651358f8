#pragma once
// What a device has drawn: counters that only grow, so a frame's share is the difference between two
// readings (FrameRenderer::LastFrameStats).
#include <cstdint>

namespace glimmora::gpu {

struct DeviceStats {
  uint64_t draws = 0;  // draws issued (meshes, quads and full-screen passes alike)
  // Passes: runs of clears and draws into one target (a run starts where the target changes, and at
  // the start of a frame). Each one costs a fill of its target: a clear, a copy or a full-screen
  // draw, whatever else it draws.
  uint64_t full_screen_passes = 0;
  uint64_t clears = 0;

  friend DeviceStats operator-(const DeviceStats& a, const DeviceStats& b) {
    return {a.draws - b.draws, a.full_screen_passes - b.full_screen_passes, a.clears - b.clears};
  }
  friend bool operator==(const DeviceStats&, const DeviceStats&) = default;
};

}  // namespace glimmora::gpu
