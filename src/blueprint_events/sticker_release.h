#pragma once
// StickerRelease: how an effect asks to be unloaded. The library that loads package scenes installs
// the releaser (its scene loader's ReleaseSticker); the blueprint nodes that end an effect call
// Release. A service of the runtime; without a releaser Release does nothing and answers false.
#include <functional>

namespace glimmora::blueprint_events {

class StickerRelease {
 public:
  void SetReleaser(std::function<bool()> releaser) { releaser_ = std::move(releaser); }
  bool Release() { return releaser_ ? releaser_() : false; }

 private:
  std::function<bool()> releaser_;
};

}  // namespace glimmora::blueprint_events
