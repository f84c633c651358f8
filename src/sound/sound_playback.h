#pragma once
// SoundPlayback: what both `soundplayer` modules share. One player wraps one clip player of the host
// bridge (made by `Sound` of `dovrapp`) behind a playing flag; desktop builds have no host player, and there
// the player logs loading, playing and stopping and simulates playback (pausing, resuming and fading
// do nothing there). The modules differ only in their base
// class and in which builds count as desktop builds (soundplayer.h, corelib/soundplayer.h).
//
// The flag guards every call: PlaySound starts only when it is clear (a caller that wants a restart
// stops first), StopSound, PauseSound, ResumeSound and FadingSound act only while it is set, and
// isPlaying asks the host only while it is set: once the host reports the clip ended, it is not
// asked again until the next PlaySound. On desktop builds isPlaying keeps the flag with a chance of
// 0.99 per call, drawn from the runtime's shared generator (core::SharedRandom), so that a clip
// seems to end.
//
// A host bridge without `Sound` outside a desktop build is logged when the player is made; that
// player keeps its flag as usual and reaches no host (its LoadSound answers false).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/dovrapp.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::sound {

// A module of players: which builds count as its desktop builds, and the key of the levels its
// players share (one set per runtime and module).
struct SoundModule {
  bool (*isDesktopBuild)();
  const char* levelsKey;
};

class SoundPlayback {
 public:
  virtual ~SoundPlayback() = default;
  SoundPlayback(const SoundPlayback&) = delete;
  SoundPlayback& operator=(const SoundPlayback&) = delete;

  // The path as given (callers resolve it). Desktop: logs "load sound <path>" and answers true.
  bool LoadSound(const std::string& path);
  // 0 plays endlessly, n from 1 plays n times.
  void PlaySound(std::int64_t loop);
  bool isPlaying();
  void StopSound();
  void PauseSound();
  void ResumeSound();
  void FadingSound(double initialFading, double deltaFading);

  // The playing flag as it stands, without refreshing it.
  bool isplay() const { return isplay_; }
  bool isDesktop() const { return desktop_; }

 protected:
  // Outside the module's desktop builds, makes the host player through the current runtime's bridge.
  // The player keeps that runtime for its files and its shared generator.
  explicit SoundPlayback(const SoundModule& module);

 private:
  runtime::Runtime& runtime_;
  bool desktop_;
  bool isplay_ = false;
  std::shared_ptr<host::ClipPlayer> player_;
};

// The class-level operations of a module: the current audio level (the bridge's `GetVolume(0)`,
// or on desktop builds a ramp that wraps to 0 above 1.0 and then rises by 0.001 per call, every
// call advancing it), keeping it as the cached level, and the cached level (0.0 until the first
// ResetVolume).
double ModuleGetVolume(const SoundModule& module);
void ModuleResetVolume(const SoundModule& module);
double ModuleGetCachedVolume(const SoundModule& module);

// A module's player class T (T::IsDesktopBuild says which builds are its desktop builds): its players
// and its class-level operations share the module's levels.
template <class T>
class ModulePlayer : public SoundPlayback {
 public:
  static double GetVolume() { return ModuleGetVolume(Module()); }
  static void ResetVolume() { ModuleResetVolume(Module()); }
  static double GetCachedVolume() { return ModuleGetCachedVolume(Module()); }

 protected:
  ModulePlayer() : SoundPlayback(Module()) {}

 private:
  static const SoundModule& Module() {
    static constexpr char kLevels = 0;
    static constexpr SoundModule kModule{&T::IsDesktopBuild, &kLevels};
    return kModule;
  }
};

}  // namespace glimmora::sound
