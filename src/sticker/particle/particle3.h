#pragma once
// particle3: an older form of the version "3.0" particle sticker, kept beside particle3New; no
// container builds it. It plays as the first-format sticker does and keeps a state word of its own
// (`cur_state3`: "invisible", "playing", "paused", "first_frame", "last_frame"), changed only when it
// differs and then announced once by TestTrigger.
#include <optional>
#include <string>

#include "sticker/particle/particle.h"

namespace glimmora::sticker {

class particle3 : public particle {
 public:
  particle3(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  bool ParseConfig(const value::Value& config, ParseParameters& para) override;
  void Play() override;
  void Pause() override { SetState("paused"); }
  void PauseInFirstFrame() override { SetState("first_frame"); }
  void PauseInLastFrame() override { SetState("last_frame"); }
  void Hide() override;
  // Hides as SetShow(false) does.
  void Stop();
  // The state once after a change, else nothing.
  std::optional<std::string> TestTrigger();
  // The sticker when the name is its entry's name, else null.
  particle3* getParticleAsset(std::string_view wanted) { return wanted == particlename ? this : nullptr; }

  std::string cur_state3 = "invisible";
  bool changed = false;
  std::string particlename;

 private:
  void SetState(const std::string& state);
};

}  // namespace glimmora::sticker
