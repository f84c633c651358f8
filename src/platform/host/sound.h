#pragma once
// Sound: one clip player of the host bridge `dovrapp` (its `Sound` class), as the sound players
// drive it. Each construction is a player of its own; every call comes from the script thread.
#include <cstdint>
#include <string>

namespace glimmora::host {

class Sound {
 public:
  virtual ~Sound() = default;

  // True when the clip at the (already resolved) path loaded.
  virtual bool LoadSound(const std::string& path) = 0;
  // Starts playback: 0 plays endlessly, n from 1 that many times.
  virtual void PlaySound(std::int64_t loop) = 0;
  // True while the clip plays (a paused clip counts as playing), false once it has ended by itself.
  virtual bool isPlaying() = 0;
  virtual void StopSound() = 0;
  virtual void PauseSound() = 0;
  virtual void ResumeSound() = 0;
  // Fades the playing clip's volume from the factor `initialFading` by `deltaFading` per second
  // (negative: fading out).
  virtual void FadingSound(double initialFading, double deltaFading) = 0;
};

}  // namespace glimmora::host
