#pragma once
// The keyframed chain the effect-track benchmarks run, described once for both sides: 12 effects of
// three numbers each, and 24 tracks of 80 frames (half from frame 0, half from 60) keying each number
// at four frames; a run steps through 160 frames.
#include <cstdint>

namespace glimmora::bench::effecttracks {

constexpr int kMaterials = 12, kTracks = 24, kParameters = 3, kKeys = 4, kFrames = 160;
constexpr std::int64_t kLength = 79;  // a track's last frame less its first

// Track t drives material t % 12 over frames [first, first + 79], half of them from 0, half from 60.
inline std::int64_t FirstOf(int t) {
  return t < kMaterials ? 0 : 60;
}
// The key k of track t's parameter p, at frame first + k * 79 / 3.
inline std::int64_t KeyFrame(int k) {
  return k * kLength / (kKeys - 1);
}
inline double KeyValue(int t, int p, int k) {
  return (t + 1) * 0.5 + p * 2.0 + ((k * 7 + t) % 5);
}

}  // namespace glimmora::bench::effecttracks
