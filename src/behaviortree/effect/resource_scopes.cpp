/*
 * Loads the models, physics sets, particles and sounds of an effect for the person being served
 * and lends them to the nodes below. At init a scope loads its files into the person target under
 * its own node id; on each tick it fetches them back by that id, so the node itself stores no
 * resource and can serve different persons. ResourceScope fixes this sequence, and the derived
 * scopes supply Load and Kept. A loan lasts for one call into the child, so an action finds a
 * resource only while it runs below the scope.
 */
#include "behaviortree/effect/resource_scopes.h"

#include <algorithm>
#include <array>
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
#include "value/bound_value.h"

namespace glimmora::behaviortree::effect {

namespace {

constexpr float kDegreesToRadians = 3.14f / 180.0f;  // the library's own 3.14, not pi
constexpr double kWarmUpStep = 0.033;

std::string TextOr(const value::TablePtr& properties, std::string_view key, std::string fallback = {}) {
  const std::string* text = TextProperty(properties, key);
  return text ? *text : std::move(fallback);
}

// Every text property counts as a file unless it is named here, so a new text property of
// ParticleScope must be added to the exclusions. Sorting makes the load order independent of the
// table's order. The keys compare as text, which puts "file10" before "file2".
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

// A text that does not read as a three-component vector gives the whole fallback; no component is
// taken over singly.
maths::vector3 VectorProperty(const value::TablePtr& properties, std::string_view key,
                              maths::vector3 fallback) {
  const std::string* text = TextProperty(properties, key);
  if (!text) return fallback;
  const value::Value vector = core::tovector(*text);
  const maths::vector3* read = vector.as<maths::vector3>();
  return read ? *read : fallback;
}

namespace {

// The resource scopes keep what they load in the person target under their own node id and lend it
// on their N board keys, each for the length of the child's init and of each tick. Without a child
// each answers ERROR when ticked; a scope initialised with no person target lent loads nothing.
template <std::size_t N>
class ResourceScope : public Decorator {
 public:
  using Resources = std::array<value::Value, N>;

  ResourceScope(const NodeArgs& args, std::array<BoardKey, N> lent) : Decorator(args), lent_(lent) {}

  void init(Tick& tick) override {
    std::shared_ptr<PersonTarget> target = ServedTarget(tick, target_);
    // Without a target the child's init is skipped as well, not just the loading.
    if (!target) return;
    // Load finishes before the keys are lent, and the loans end only after the child's init, so
    // nodes below can already find the resources there.
    Loans loans(tick, lent_, Load(*target));
    if (child) child->init(tick);
  }

  Status tick(Tick& tick) override {
    if (!child) return Status::ERROR;
    std::shared_ptr<PersonTarget> target = ServedTarget(tick, target_);
    // With no target, Kept gives empty values and these are lent all the same. They hide what an
    // outer scope of the same kind has lent, so the child cannot act on another scope's resource
    // by mistake.
    Loans loans(tick, lent_, Kept(target.get()));
    return child->_execute(tick);
  }

 protected:
  // Loads the resources into the target, in the order of the keys.
  virtual Resources Load(PersonTarget& target) = 0;
  // What the target keeps of them; none without a target.
  virtual Resources Kept(PersonTarget* target) = 0;

 private:
  // One loan a key, the earlier values put back in reverse order.
  class Loans {
   public:
    Loans(Tick& tick, std::array<BoardKey, N>& keys, Resources resources) {
      // KeyLoan can be neither copied nor moved, so each one is built in place inside its
      // optional. The array destroys its elements from last to first, which gives the reverse
      // order of return.
      for (std::size_t i = 0; i < N; ++i) loans_[i].emplace(keys[i].On(tick), std::move(resources[i]));
    }

   private:
    std::array<std::optional<KeyLoan>, N> loans_;
  };

  BoardKey target_{keys::kTargetScope};
  std::array<BoardKey, N> lent_;
};

// ModelScope ("modelscope", "physicsscope").
class ModelScope : public ResourceScope<2> {
 public:
  explicit ModelScope(const NodeArgs& args)
      : ResourceScope(args, {BoardKey(keys::kModelScope), BoardKey(keys::kPhysicsScope)}) {
    name = "ModelScope";
    modelFile_ = TextOr(properties, "modelfile");
    if (const std::string* physx = TextProperty(properties, "physxfile")) physxFile_ = *physx;
    // Each member is passed as its own fallback, so a missing property keeps the default given at
    // its declaration: zero for position and rotation, one for scale.
    position_ = VectorProperty(properties, "position", position_);
    rotation_ = VectorProperty(properties, "rotation", rotation_);
    scale_ = VectorProperty(properties, "scale", scale_);
  }

 protected:
  Resources Load(PersonTarget& target) override {
    value::Value model = target.LoadModel(modelFile_, id());
    if (auto node = model.asHandleOf<EffectModel>()) {
      // The properties are in degrees, so 90 becomes 1.57. The y component goes in first as yaw,
      // then x as pitch and z as roll.
      const maths::vector3 r = rotation_ * kDegreesToRadians;
      node->SetLocalTransform(position_, maths::YawPitchRoll(r.y, r.x, r.z), scale_);
    }
    // Without a physics file the second key is still lent, but empty, so the physics actions below
    // do nothing.
    return {model, physxFile_ ? target.LoadPhysx(*physxFile_, id()) : value::Value()};
  }
  Resources Kept(PersonTarget* target) override {
    if (!target) return {};
    // The id must be the one used in Load, since it is the only link between what init loaded and
    // what a tick finds.
    return {target->GetModel(id()), target->GetPhysics(id())};
  }

 private:
  std::string modelFile_;
  std::optional<std::string> physxFile_;
  maths::vector3 position_{0.0f};
  maths::vector3 rotation_{0.0f};
  maths::vector3 scale_{1.0f};
};

// ParticleScope ("particlescope"): its particle files in ascending order of their property keys.
class ParticleScope : public ResourceScope<1> {
 public:
  explicit ParticleScope(const NodeArgs& args) : ResourceScope(args, {BoardKey(keys::kParticleScope)}) {
    name = "ParticleScope";
    position_ = VectorProperty(properties, "position", position_);
    // The count may be a number or a text. A text goes through atoi, which gives 0 when it does
    // not start with a number, and then no warm-up takes place.
    if (auto count = properties ? value::Bound<int>::From(properties->rawget("preloopcount")) : std::nullopt)
      preloopCount_ = *count;
    else if (const std::string* text = TextProperty(properties, "preloopcount"))
      preloopCount_ = std::atoi(text->c_str());
    files_ = ParticleFiles(properties);
  }

 protected:
  Resources Load(PersonTarget& target) override {
    value::Value list = target.LoadParticles(files_, id());
    if (value::TablePtr emitters = list.asTable()) {
      for (const auto& [key, value] : *emitters) {
        auto emitter = value.asHandleOf<Emitter>();
        if (!emitter) continue;
        emitter->SetLocalPosition(position_);
        // Runs the emitter ahead, so that it does not start out empty when first shown. A count of
        // 30 makes 30 updates of 0.033, or 0.99 in all; zero or a negative count makes none.
        for (int step = 0; step < preloopCount_; ++step) emitter->Update(kWarmUpStep);
      }
    }
    return {list};
  }
  Resources Kept(PersonTarget* target) override {
    return {target ? target->GetParticles(id()) : value::Value()};
  }

 private:
  maths::vector3 position_{0.0f};
  int preloopCount_ = 0;
  std::vector<std::string> files_;
};

// SoundScope ("soundscope"): each tick resets the frame's volume first.
class SoundScope : public ResourceScope<1> {
 public:
  SoundScope(const NodeArgs& args, detection_defined::EffectInputs& inputs)
      : ResourceScope(args, {BoardKey(keys::kSoundScope)}), inputs_(inputs) {
    name = "SoundScope";
    soundFile_ = TextOr(properties, "soundfile");
  }

 protected:
  Resources Load(PersonTarget& target) override { return {target.LoadSound(soundFile_, id())}; }
  Resources Kept(PersonTarget* target) override {
    // ResourceScope calls Kept once a tick, just before the child runs, so nodes below start from
    // the reset volume. It happens without a person target too, but not without a child, as tick
    // then returns earlier.
    inputs_.ResetVolume();
    return {target ? target->GetSound(id()) : value::Value()};
  }

 private:
  detection_defined::EffectInputs& inputs_;
  std::string soundFile_;
};

// isRunning turns its child's RUNNING into SUCCESS; ERROR without a child.
class isRunning : public Decorator {
 public:
  explicit isRunning(const NodeArgs& args) : Decorator(args) { name = "isRunning"; }

  Status tick(Tick& tick) override {
    if (!child) return Status::ERROR;
    const Status status = child->_execute(tick);
    // Only RUNNING is changed; FAILURE and the other answers pass through as they are.
    return status == Status::RUNNING ? Status::SUCCESS : status;
  }
};

}  // namespace

// The factories for SoundScope and TargetScope capture the inputs by reference, and SoundScope
// keeps that reference, so the inputs must outlive both the registry and the nodes made from it.
void RegisterScopes(NodeRegistry& registry, detection_defined::EffectInputs& inputs) {
  registry.Register<isRunning>("isRunning");
  registry.Register("SoundScope",
                    [&inputs](const NodeArgs& args) { return std::make_unique<SoundScope>(args, inputs); });
  registry.Register<ModelScope>("ModelScope");
  registry.Register("TargetScope",
                    [&inputs](const NodeArgs& args) { return std::make_unique<TargetScope>(args, inputs); });
  registry.Register<ParticleScope>("ParticleScope");
}

}  // namespace glimmora::behaviortree::effect
