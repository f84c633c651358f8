#pragma once
// Sound: the audio side of the host bridge `dovrapp`. It makes clip players and reports the audio
// level the host measures. A clip player plays one clip; every call is synchronous, on the script
// thread. Hosts without audio offer no Sound (Dovrapp::GetSound answers null).
#include <cstdint>
#include <memory>
#include <string>

namespace glimmora::host {

class ClipPlayer {
 public:
  virtual ~ClipPlayer() = default;
  // True when the clip loaded.
  virtual bool LoadSound(const std::string& path) = 0;
  // loops: 0 plays endlessly, n from 1 plays n times.
  virtual void PlaySound(std::int64_t loops) = 0;
  // True while the clip plays, false once it has ended by itself.
  virtual bool isPlaying() = 0;
  virtual void StopSound() = 0;
  virtual void PauseSound() = 0;
  virtual void ResumeSound() = 0;
  virtual void FadingSound(double initialFading, double fadingStep) = 0;
};

class Sound {
 public:
  virtual ~Sound() = default;
  // A new clip player (the bridge's `Sound()`); null when the host cannot make one.
  virtual std::shared_ptr<ClipPlayer> NewPlayer() = 0;
  // The current audio level; the runtime's callers pass 0.
  virtual double GetVolume(std::int64_t which) = 0;
};

}  // namespace glimmora::host
