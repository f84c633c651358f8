#pragma once
// Test doubles for the effect node library: an owner with person targets that record what the
// nodes ask of them, and resources that record how they are driven.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "behaviortree/effect/person_target.h"
#include "behaviortree/effect/resources.h"
#include "core/value/table.h"

namespace glimmora::behaviortree::effect::testing {

struct FakeEmitter : Emitter {
  void SetLocalPosition(const maths::vector3& p) override { local = p; }
  void Update(double seconds) override { warmUp.push_back(seconds); }
  void AsyncUpdate(double seconds) override { advanced += seconds; }
  void SetShow(bool show) override { shown = show; }
  void Reset() override { ++resets; }
  void SetParamMultipiler(const std::string& name, double m) override { multipliers[name] = m; }
  maths::vector3& GlobalOffset() override { return offset; }
  maths::vector3& GlobalScale() override { return scale; }
  void SetGlobalOffset(const maths::vector3& o) override { applied = offset = o; }
  void SetGlobalScale(const maths::vector3& s) override { scale = s; }

  maths::vector3 local{0.0f}, offset{0.0f}, scale{1.0f}, applied{0.0f};
  std::vector<double> warmUp;
  double advanced = 0.0;
  bool shown = false;
  int resets = 0;
  std::map<std::string, double> multipliers;
};

struct FakeModel : EffectModel {
  void SetLocalTransform(const maths::vector3& p, const maths::Quaternion&, const maths::vector3&) override {
    position = p;
  }
  void SetShow(bool show) override { shown = show; }
  void SetLoop(bool) override {}
  void SetAnimationInterval(double, double) override {}
  void Reset(std::optional<double>) override {}
  void Play() override {}
  void Stop() override {}
  AnimationState UpdateAnimation(double) override { return state; }

  maths::vector3 position{0.0f};
  bool shown = false;
  AnimationState state = AnimationState::Stopped;
};

struct FakeSound : EffectSound {
  void PlaySound(int loop) override {
    if (!playing) plays.push_back(loop);
    playing = true;
  }
  void StopSound() override { playing = false; }
  bool isPlaying() override { return playing; }

  bool playing = false;
  std::vector<int> plays;
};

struct FakePerson : PersonTarget {
  core::Value LoadModel(const std::string& file, const core::Value& id) override {
    loaded.push_back(file);
    return Keep(id, core::Value(std::make_shared<FakeModel>()));
  }
  core::Value GetModel(const core::Value& id) override { return kept[Key(id)]; }
  core::Value LoadPhysx(const std::string& file, const core::Value&) override {
    loaded.push_back(file);
    return {};
  }
  core::Value GetPhysics(const core::Value&) override { return {}; }
  core::Value LoadParticles(const std::vector<std::string>& files, const core::Value& id) override {
    core::TablePtr list = core::Table::Make();
    for (const std::string& file : files) {
      loaded.push_back(file);
      list->push(core::Value(std::make_shared<FakeEmitter>()));
    }
    return Keep(id, core::Value(list));
  }
  core::Value GetParticles(const core::Value& id) override { return kept[Key(id)]; }
  core::Value LoadSound(const std::string& file, const core::Value&) override {
    loaded.push_back(file);
    return {};
  }
  core::Value GetSound(const core::Value&) override { return {}; }
  void SetPosture(const maths::vector3& p, const maths::Quaternion&) override { head = p; }
  void UpdateIndex(int index, int faces) override { updates.emplace_back(index, faces); }
  void SetStage(core::Value value) override { stage = std::move(value); }
  core::Value GetStage() const override { return stage; }

  static std::string Key(const core::Value& id) { return std::to_string(id.asInteger().value_or(-1)); }
  core::Value Keep(const core::Value& id, core::Value value) {
    kept[Key(id)] = value;
    return value;
  }

  std::vector<std::string> loaded;
  std::map<std::string, core::Value> kept;
  maths::vector3 head{9.0f};
  std::vector<std::pair<int, int>> updates;
  core::Value stage;
};

struct FakeOwner : TargetOwner {
  std::shared_ptr<PersonTarget> CreateTarget(int index) override {
    created.push_back(index);
    return persons[index] = std::make_shared<FakePerson>();
  }
  std::shared_ptr<PersonTarget> GetTarget(int index) override { return persons[index]; }
  FakePerson& Person(int index) { return static_cast<FakePerson&>(*persons.at(index)); }

  std::vector<int> created;
  std::map<int, std::shared_ptr<PersonTarget>> persons;
};

}  // namespace glimmora::behaviortree::effect::testing
