#pragma once
// StickerRandom: the runtime's random source for the sticker system (the random choice of a
// transition target). A service of the runtime: seeded from the system's entropy when it is made,
// re-seeded by hosts and tests that want a repeatable run.
#include <cstdint>
#include <random>

namespace glimmora::sticker {

struct StickerRandom {
  StickerRandom() : engine(std::random_device{}()) {}
  void Seed(std::uint64_t seed) { engine.seed(seed); }
  std::mt19937_64 engine;
};

}  // namespace glimmora::sticker
