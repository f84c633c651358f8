#include "sound/sound_playback.h"

#include <cerrno>
#include <cstring>

#include "core/helpers/shared_random.h"
#include "platform/corelib/beneath_open.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/host/dovrapp.h"
#include "runtime/runtime.h"

namespace glimmora::sound {
namespace {

constexpr double kDesktopKeepsPlaying = 0.99;
constexpr double kDesktopLevelStep = 0.001;

// The bridge's Sound object, or null without a bridge or without Sound.
host::Sound* BridgeSound(runtime::Runtime& runtime) {
  host::Dovrapp* bridge = runtime.Get<host::BridgeModule>().Require();
  return bridge ? bridge->GetSound() : nullptr;
}

// The module's levels in the current runtime.
struct SoundLevels {
  double desktop = 0.0;  // the simulated level of desktop builds
  double cached = 0.0;   // what the last ResetVolume stored
};

SoundLevels& LevelsOf(const SoundModule& module) {
  return runtime::Current().Local<SoundLevels>(module.levelsKey, [] { return SoundLevels{}; });
}

}  // namespace

SoundPlayback::SoundPlayback(const SoundModule& module)
    : runtime_(runtime::Current()), desktop_(module.isDesktopBuild()) {
  if (desktop_) return;
  if (host::Sound* sound = BridgeSound(runtime_)) player_ = sound->NewPlayer();
  if (!player_) corelib::LogError("soundplayer: the host bridge offers no Sound, clips stay silent");
}

bool SoundPlayback::LoadSound(const std::string& path) {
  // The host opens the clip itself: it is handed only a regular file the package rule admits.
  const auto& files = runtime_.Get<corelib::IFileSystem>();
  const std::optional<corelib::ConfinedPath> clip = files.ConfinePackageFile(path, "sound");
  if (!clip) return false;
  std::string error;
  const std::optional<corelib::UniqueFd> fd = corelib::OpenConfined(*clip, corelib::OpenFor::Query, error);
  // A clip that is not there is the host's to report; one that is no regular file, or that only a
  // link out of its folder reaches, is never handed on.
  const bool missing = !fd && error == std::strerror(ENOENT);
  if (!missing && (!fd || !corelib::IsRegularFile(*fd))) {
    corelib::LogError("soundplayer: the clip " + path + " is refused: " +
                      (fd ? "it is " + corelib::KindOfFile(*fd) + ", not a regular file" : error));
    return false;
  }
  if (desktop_) {
    corelib::LogInfo("load sound " + path);
    return true;
  }
  return player_ && player_->LoadSound(path);
}

void SoundPlayback::PlaySound(std::int64_t loop) {
  if (isplay_) return;
  isplay_ = true;
  if (desktop_)
    corelib::LogInfo("play sound");
  else if (player_)
    player_->PlaySound(loop);
}

bool SoundPlayback::isPlaying() {
  if (!isplay_) return false;
  if (desktop_)
    isplay_ = runtime_.Get<core::SharedRandom>().Uniform() < kDesktopKeepsPlaying;
  else
    isplay_ = player_ && player_->isPlaying();
  return isplay_;
}

void SoundPlayback::StopSound() {
  if (!isplay_) return;
  isplay_ = false;
  if (desktop_)
    corelib::LogInfo("stop sound");
  else if (player_)
    player_->StopSound();
}

// Desktop builds have no clip to pause or resume: nothing happens there, as with a fade.
void SoundPlayback::PauseSound() {
  if (!isplay_ || desktop_ || !player_) return;
  player_->PauseSound();
}

void SoundPlayback::ResumeSound() {
  if (!isplay_ || desktop_ || !player_) return;
  player_->ResumeSound();
}

void SoundPlayback::FadingSound(double initialFading, double deltaFading) {
  if (!isplay_ || desktop_ || !player_) return;
  player_->FadingSound(initialFading, deltaFading);
}

double ModuleGetVolume(const SoundModule& module) {
  if (module.isDesktopBuild()) {
    SoundLevels& levels = LevelsOf(module);
    if (levels.desktop > 1.0) levels.desktop = 0.0;
    levels.desktop += kDesktopLevelStep;
    return levels.desktop;
  }
  static const char kNoSoundLogged = 0;
  runtime::Runtime& runtime = runtime::Current();
  if (host::Sound* sound = BridgeSound(runtime)) return sound->GetVolume(0);
  if (runtime.Once(&kNoSoundLogged))
    corelib::LogError("soundplayer: the host bridge offers no Sound, the audio level reads 0");
  return 0.0;
}

void ModuleResetVolume(const SoundModule& module) {
  const double level = ModuleGetVolume(module);
  LevelsOf(module).cached = level;
}

double ModuleGetCachedVolume(const SoundModule& module) {
  return LevelsOf(module).cached;
}

}  // namespace glimmora::sound
