#pragma once
// switch: a manipulator over two emitters, a shown and advancing while the trigger is not seen and
// b while it is. Both are made shown; before the first detection only a advances. The first seen
// frame after a silence hides a and shows b, the first silent frame after a detection shows a and
// hides b. While seen, b takes the manipulator's global offset and scale and the detect sound plays;
// while not, the silence sound. Triggered callbacks set b's parameter multipliers, untriggered ones
// a's.
//
// switch_onesound: the same with one sound, soundA, played while the trigger is not seen.
// (`switch_` in C++; scripts know the classes by their module names.)
#include <memory>
#include <optional>
#include <string>

#include "minigame/manipulatepartical/manipulatebase.h"
#include "render/nodes/particle_node.h"

namespace glimmora::minigame::manipulatepartical {

class switch_ : public manipulatebase {
 public:
  void Construct(runtime::Runtime& runtime, const std::string& patha, const std::string& pathb,
                 std::int64_t trigger, const std::optional<std::string>& soundA,
                 const std::optional<std::string>& soundB, const std::optional<std::string>& queue);

  void SetLocalPosition(const maths::vector3& position);
  void Exit() override;

  void SetTriggerdParam(const std::string& name, double value) override;
  void SetUnTriggerdParam(const std::string& name, double value) override;
  void OnDetected(double def, const maths::vector3& offset, const maths::vector3& scale) override;
  void OnSilence(double def) override;

  const std::shared_ptr<render::ParticleNode>& EmitterA() const { return a_; }
  const std::shared_ptr<render::ParticleNode>& EmitterB() const { return b_; }
  // Set while a is the shown one.
  bool switchflag = true;

 protected:
  bool playsDetectSound_ = true;

 private:
  std::shared_ptr<render::ParticleNode> a_, b_;
};

class switch_onesound : public switch_ {
 public:
  void Construct(runtime::Runtime& runtime, const std::string& patha, const std::string& pathb,
                 std::int64_t trigger, const std::optional<std::string>& soundA,
                 const std::optional<std::string>& queue);
};

}  // namespace glimmora::minigame::manipulatepartical
