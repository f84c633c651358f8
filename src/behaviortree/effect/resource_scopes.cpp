#include "behaviortree/effect/resource_scopes.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "behaviortree/blackboard.h"
#include "behaviortree/board_key.h"
#include "behaviortree/effect/board_keys.h"
#include "behaviortree/effect/key_loan.h"
#include "behaviortree/effect/person_target.h"
#include "behaviortree/effect/resources.h"
#include "behaviortree/effect/target_scope.h"
#include "behaviortree/tick.h"
#include "core/helpers/text.h"
#include "core/logging.h"
#include "detection_defined/effect_inputs.h"
#include "maths/yaw_pitch_roll.h"
#include "runtime/runtime.h"
#include "value/bound_value.h"

namespace glimmora::behaviortree::effect {

namespace {

constexpr float kDegreesToRadians = 3.14f / 180.0f;  // the library's own 3.14, not pi
constexpr double kWarmUpStep = 0.033;

std::string TextOr(const value::TablePtr& properties, std::string_view key, std::string fallback = {}) {
  const std::string* text = TextProperty(properties, key);
  return text ? *text : std::move(fallback);
}

std::vector<std::string> ParticleFiles(const value::TablePtr& properties) {
  std::vector<std::pair<std::string, std::string>> entries;
  if (!properties) return {};
  for (const auto& [key, value] : *properties) {
    const std::string* name = key.asString();
    if (!name || *name == "position" || *name == "preloopcount" || !value.asString()) continue;
    entries.emplace_back(*name, *value.asString());
  }
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> files;
  for (auto& entry : entries) files.push_back(std::move(entry.second));
  return files;
}

}  // namespace

maths::vector3 VectorProperty(const value::TablePtr& properties, std::string_view key,
                              maths::vector3 fallback) {
  const std::string* text = TextProperty(properties, key);
  if (!text) return fallback;
  const value::Value vector = core::tovector(*text);
  const maths::vector3* read = vector.as<maths::vector3>();
  return read ? *read : fallback;
}

namespace {

// The resource scopes keep what they load in the person target under their own node id. Without a
// child each answers ERROR when ticked; a scope initialised with no person target lent loads nothing.

// ModelScope ("modelscope", "physicsscope").
class ModelScope : public Decorator {
 public:
  explicit ModelScope(const NodeArgs& args) : Decorator(args) {
    name = "ModelScope";
    modelFile_ = TextOr(properties, "modelfile");
    if (const std::string* physx = TextProperty(properties, "physxfile")) physxFile_ = *physx;
    position_ = VectorProperty(properties, "position", position_);
    rotation_ = VectorProperty(properties, "rotation", rotation_);
    scale_ = VectorProperty(properties, "scale", scale_);
  }

  void init(Tick& tick) override {
    std::shared_ptr<PersonTarget> target = ServedTarget(tick, target_);
    if (!target) return;
    value::Value model = target->LoadModel(modelFile_, id());
    if (auto node = model.asHandleOf<EffectModel>()) {
      const maths::vector3 r = rotation_ * kDegreesToRadians;
      node->SetLocalTransform(position_, maths::YawPitchRoll(r.y, r.x, r.z), scale_);
    }
    value::Value physics = physxFile_ ? target->LoadPhysx(*physxFile_, id()) : value::Value();
    KeyLoan modelKey(model_.On(tick), model);
    KeyLoan physicsKey(physics_.On(tick), physics);
    if (child) child->init(tick);
  }

  Status tick(Tick& tick) override {
    if (!child) return Status::ERROR;
    std::shared_ptr<PersonTarget> target = ServedTarget(tick, target_);
    KeyLoan modelKey(model_.On(tick), target ? target->GetModel(id()) : value::Value());
    KeyLoan physicsKey(physics_.On(tick), target ? target->GetPhysics(id()) : value::Value());
    return child->_execute(tick);
  }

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

// ParticleScope ("particlescope"): its particle files in ascending order of their property keys.
class ParticleScope : public Decorator {
 public:
  explicit ParticleScope(const NodeArgs& args) : Decorator(args) {
    name = "ParticleScope";
    position_ = VectorProperty(properties, "position", position_);
    if (auto count = properties ? value::Bound<int>::From(properties->rawget("preloopcount")) : std::nullopt)
      preloopCount_ = *count;
    else if (const std::string* text = TextProperty(properties, "preloopcount"))
      preloopCount_ = std::atoi(text->c_str());
    files_ = ParticleFiles(properties);
  }

  void init(Tick& tick) override {
    std::shared_ptr<PersonTarget> target = ServedTarget(tick, target_);
    if (!target) return;
    value::Value list = target->LoadParticles(files_, id());
    if (value::TablePtr emitters = list.asTable()) {
      for (const auto& [key, value] : *emitters) {
        auto emitter = value.asHandleOf<Emitter>();
        if (!emitter) continue;
        emitter->SetLocalPosition(position_);
        for (int step = 0; step < preloopCount_; ++step) emitter->Update(kWarmUpStep);
      }
    }
    KeyLoan particles(particles_.On(tick), list);
    if (child) child->init(tick);
  }

  Status tick(Tick& tick) override {
    if (!child) return Status::ERROR;
    std::shared_ptr<PersonTarget> target = ServedTarget(tick, target_);
    KeyLoan particles(particles_.On(tick), target ? target->GetParticles(id()) : value::Value());
    return child->_execute(tick);
  }

 private:
  maths::vector3 position_{0.0f};
  int preloopCount_ = 0;
  std::vector<std::string> files_;
  BoardKey target_{keys::kTargetScope};
  BoardKey particles_{keys::kParticleScope};
};

// SoundScope ("soundscope").
class SoundScope : public Decorator {
 public:
  explicit SoundScope(const NodeArgs& args) : Decorator(args) {
    name = "SoundScope";
    soundFile_ = TextOr(properties, "soundfile");
  }

  void init(Tick& tick) override {
    std::shared_ptr<PersonTarget> target = ServedTarget(tick, target_);
    if (!target) return;
    KeyLoan sound(sound_.On(tick), target->LoadSound(soundFile_, id()));
    if (child) child->init(tick);
  }

  Status tick(Tick& tick) override {
    if (!child) return Status::ERROR;
    std::shared_ptr<PersonTarget> target = ServedTarget(tick, target_);
    runtime::Current().Get<detection_defined::EffectInputs>().ResetVolume();
    KeyLoan sound(sound_.On(tick), target ? target->GetSound(id()) : value::Value());
    return child->_execute(tick);
  }

 private:
  std::string soundFile_;
  BoardKey target_{keys::kTargetScope};
  BoardKey sound_{keys::kSoundScope};
};

// isRunning turns its child's RUNNING into SUCCESS; ERROR without a child.
class isRunning : public Decorator {
 public:
  explicit isRunning(const NodeArgs& args) : Decorator(args) { name = "isRunning"; }

  Status tick(Tick& tick) override {
    if (!child) return Status::ERROR;
    const Status status = child->_execute(tick);
    return status == Status::RUNNING ? Status::SUCCESS : status;
  }
};

}  // namespace

void RegisterScopes(NodeRegistry& registry) {
  registry.Register<isRunning>("isRunning");
  registry.Register<SoundScope>("SoundScope");
  registry.Register<ModelScope>("ModelScope");
  registry.Register<TargetScope>("TargetScope");
  registry.Register<ParticleScope>("ParticleScope");
}

}  // namespace glimmora::behaviortree::effect
