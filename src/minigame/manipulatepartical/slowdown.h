#pragma once
// slowdown: a manipulator over one emitter that slows down while the trigger is seen. Its time
// multiplier moves between 0 and 1 at `acc` per second, down while seen and up while not, and the
// emitter advances by multiplier × frame time: seen for 1/acc seconds it stands still. While seen
// the emitter takes the manipulator's global offset and scale and the detect sound plays; while not,
// the silence sound. Parameter callbacks set the emitter's parameter multipliers, reset each frame.
//
// slowdown_onesound: the same with one sound, soundA, played while the trigger is not seen, and
// no parameter reset.
#include <memory>
#include <optional>
#include <string>

#include "minigame/manipulatepartical/manipulatebase.h"
#include "render/nodes/particle_node.h"

namespace glimmora::minigame::manipulatepartical {

class slowdown : public manipulatebase {
 public:
  // The path is the emitter's particle description; queue the render layer (Sticker when absent).
  void Construct(runtime::Runtime& runtime, const std::string& path, std::int64_t trigger, double acc,
                 const std::optional<std::string>& soundA, const std::optional<std::string>& soundB,
                 const std::optional<std::string>& queue);

  void SetLocalPosition(const maths::vector3& position);
  void Exit() override;

  void ResetParameter() override;
  void SetTriggerdParam(const std::string& name, double value) override;
  void SetUnTriggerdParam(const std::string& name, double value) override { SetTriggerdParam(name, value); }
  void OnDetected(double def, const maths::vector3& offset, const maths::vector3& scale) override;
  void OnSilence(double def) override;

  const std::shared_ptr<render::ParticleNode>& Emitter() const { return emitter_; }
  double multiplier = 1.0;
  double acc = 0.0;

 protected:
  bool playsDetectSound_ = true;
  bool resetsParameters_ = true;

 private:
  std::shared_ptr<render::ParticleNode> emitter_;
};

class slowdown_onesound : public slowdown {
 public:
  void Construct(runtime::Runtime& runtime, const std::string& path, std::int64_t trigger, double acc,
                 const std::optional<std::string>& soundA, const std::optional<std::string>& queue);
};

}  // namespace glimmora::minigame::manipulatepartical
