#pragma once
// The decorators that load a person's resources in the init pass, keep them in the person target
// under their own node id, and lend them on the owner's board while their child runs:
// ModelScope ("modelscope", "physicsscope"), ParticleScope ("particlescope") and SoundScope
// ("soundscope"). isRunning turns its child's RUNNING into SUCCESS. Without a child each answers
// ERROR when ticked; a scope initialised with no person target lent loads nothing.
#include <optional>
#include <string>
#include <vector>

#include "behaviortree/base_node.h"
#include "behaviortree/board_key.h"
#include "behaviortree/effect/board_keys.h"
#include "maths/maths.h"

namespace glimmora::behaviortree::effect {

class ModelScope : public Decorator {
 public:
  explicit ModelScope(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
  void init(Tick& tick) override;

 private:
  std::string modelFile_;
  std::optional<std::string> physxFile_;
  maths::vector3 position_{0.0f};
  maths::vector3 rotation_{0.0f};
  maths::vector3 scale_{1.0f};
  BoardKey target_{keys::kTargetScope};
  BoardKey model_{keys::kModelScope};
  BoardKey physics_{keys::kPhysicsScope};
};

class ParticleScope : public Decorator {
 public:
  explicit ParticleScope(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
  void init(Tick& tick) override;

  // The particle files in ascending order of their property keys.
  const std::vector<std::string>& Files() const { return files_; }

 private:
  maths::vector3 position_{0.0f};
  int preloopCount_ = 0;
  std::vector<std::string> files_;
  BoardKey target_{keys::kTargetScope};
  BoardKey particles_{keys::kParticleScope};
};

class SoundScope : public Decorator {
 public:
  explicit SoundScope(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
  void init(Tick& tick) override;

 private:
  std::string soundFile_;
  BoardKey target_{keys::kTargetScope};
  BoardKey sound_{keys::kSoundScope};
};

class isRunning : public Decorator {
 public:
  explicit isRunning(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
};

// A comma-separated vector property ("1, 2, 3"), or `fallback` when absent or unreadable.
maths::vector3 VectorProperty(const value::TablePtr& properties, std::string_view key,
                              maths::vector3 fallback);

}  // namespace glimmora::behaviortree::effect
