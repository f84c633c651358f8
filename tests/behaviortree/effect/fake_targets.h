/*
 * Implements the resource, person and owner interfaces with plain objects whose public fields a
 * test can read or preset. Driving calls are turned into text by Call and appended in order, so a
 * test compares a whole sequence at once. FakePerson creates a resource when it is loaded and
 * keeps it under the id given, which lets a later Get return the same object. FakeOwner does
 * likewise for persons by index.
 */
#pragma once
// Test doubles for the effect node library: an owner with person targets that record what the
// nodes ask of them, and resources that record how they are driven.
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "behaviortree/effect/person_target.h"
#include "behaviortree/effect/resources.h"
#include "value/table.h"

namespace glimmora::behaviortree::effect::testing {

// One recorded call: the operation's name and its arguments, as "Play" or "Reset 12".
template <class... Args>
std::string Call(const std::string& operation, const Args&... args) {
  // Default stream formatting shapes the text that tests compare: a bool prints as 1 or 0, 12.0 as
  // "12" and 7.5 as "7.5". Doubles keep six significant digits, so values that differ only beyond
  // those look equal.
  std::ostringstream text;
  text << operation;
  ((text << ' ' << args), ...);
  return text.str();
}

// Keeps the current offset and scale apart from those last applied through a setter, so a test can
// tell a change made through the reference from one that was really applied.
struct FakeEmitter : Emitter {
  void SetLocalPosition(const maths::vector3& p) override { local = p; }
  // Recorded apart from "calls", so warm-up steps don't mix with what the actions do later.
  void Update(double seconds) override { warmUp.push_back(seconds); }
  void AsyncUpdate(double seconds) override {
    advanced += seconds;
    calls.push_back(Call("AsyncUpdate", seconds));
  }
  void SetShow(bool show) override {
    shown = show;
    calls.push_back(Call("SetShow", show));
  }
  void Reset() override {
    ++resets;
    calls.push_back(Call("Reset"));
  }
  void SetParamMultipiler(const std::string& name, double m) override {
    multipliers[name] = m;
    calls.push_back(Call("SetParamMultipiler", name, m));
  }
  // Returns the live value, which a caller can change in place; "applied" follows only when
  // SetGlobalOffset is called.
  maths::vector3& GlobalOffset() override { return offset; }
  maths::vector3& GlobalScale() override { return scale; }
  void SetGlobalOffset(const maths::vector3& o) override { applied = offset = o; }
  void SetGlobalScale(const maths::vector3& s) override { appliedScale = scale = s; }

  // scale starts at 1 but appliedScale at 0, so applying an unchanged scale still leaves a trace.
  maths::vector3 local{0.0f}, offset{0.0f}, scale{1.0f}, applied{0.0f}, appliedScale{0.0f};
  std::vector<double> warmUp;
  double advanced = 0.0;
  bool shown = false;
  int resets = 0;
  std::map<std::string, double> multipliers;
  std::vector<std::string> calls;  // of the operations the particle actions drive
};

// Records the animation calls; the local transform is kept apart.
struct FakeModel : EffectModel {
  // Not added to "calls", so placing a model does not disturb a test that expects an empty or
  // exact call list.
  void SetLocalTransform(const maths::vector3& p, const maths::Quaternion& r,
                         const maths::vector3& s) override {
    position = p;
    rotation = r;
    scale = s;
  }
  void SetShow(bool show) override {
    shown = show;
    calls.push_back(Call("SetShow", show));
  }
  void SetLoop(bool loop) override { calls.push_back(Call("SetLoop", loop)); }
  void SetAnimationInterval(double begin, double end) override {
    calls.push_back(Call("SetAnimationInterval", begin, end));
  }
  // A reset without a frame is recorded as "Reset" and one to frame 0 as "Reset 0", so the two
  // stay distinct.
  void Reset(std::optional<double> frame) override {
    calls.push_back(frame ? Call("Reset", *frame) : Call("Reset"));
  }
  void Play() override { calls.push_back(Call("Play")); }
  void Stop() override { calls.push_back(Call("Stop")); }
  AnimationState UpdateAnimation(double seconds) override {
    calls.push_back(Call("UpdateAnimation", seconds));
    // The state never advances by itself; a test sets it to choose the answer.
    return state;
  }

  // All zeros, which is neither a unit scale nor a rotation, so a default transform written by a
  // scope is visible.
  maths::vector3 position{0.0f}, scale{0.0f};
  maths::Quaternion rotation{0.0f, 0.0f, 0.0f, 0.0f};
  bool shown = false;
  AnimationState state = AnimationState::Stopped;
  std::vector<std::string> calls;
};

struct FakePhysics : PhysicsSet {
  void EnablePhysics() override { calls.push_back(Call("EnablePhysics")); }
  void DisablePhysics() override { calls.push_back(Call("DisablePhysics")); }
  void OnHeadIndexChange() override { calls.push_back(Call("OnHeadIndexChange")); }
  std::vector<std::string> calls;
};

struct FakeSound : EffectSound {
  void PlaySound(int loop) override {
    // Starting again while playing records nothing; only StopSound makes the next start count.
    if (!playing) plays.push_back(loop);
    playing = true;
  }
  void StopSound() override {
    playing = false;
    // Counts every call, even when nothing was playing.
    ++stops;
  }
  bool isPlaying() override { return playing; }

  bool playing = false;
  std::vector<int> plays;
  int stops = 0;
};

struct FakePerson : PersonTarget {
  // Loading again under the same id replaces the resource, while "loaded" keeps growing and so
  // shows repeated loads.
  value::Value LoadModel(const std::string& file, const value::Value& id) override {
    loaded.push_back(file);
    return Keep(id, value::Value(std::make_shared<FakeModel>()));
  }
  // Models, emitter lists and sounds share one map, so each id can hold only one of them. An id
  // never loaded gives an absent value.
  value::Value GetModel(const value::Value& id) override { return kept[Key(id)]; }
  // A physics set is kept only for an id that a model was loaded under.
  value::Value LoadPhysx(const std::string& file, const value::Value& id) override {
    loaded.push_back(file);
    if (kept[Key(id)].isAbsent()) return {};
    return physics[Key(id)] = value::Value(std::make_shared<FakePhysics>());
  }
  value::Value GetPhysics(const value::Value& id) override { return physics[Key(id)]; }
  value::Value LoadParticles(const std::vector<std::string>& files, const value::Value& id) override {
    // One emitter per file, in the order of the files; an empty list of files still keeps an empty
    // table.
    value::TablePtr list = value::Table::Make();
    for (const std::string& file : files) {
      loaded.push_back(file);
      list->push(value::Value(std::make_shared<FakeEmitter>()));
    }
    return Keep(id, value::Value(list));
  }
  value::Value GetParticles(const value::Value& id) override { return kept[Key(id)]; }
  value::Value LoadSound(const std::string& file, const value::Value& id) override {
    loaded.push_back(file);
    return Keep(id, value::Value(std::make_shared<FakeSound>()));
  }
  value::Value GetSound(const value::Value& id) override { return kept[Key(id)]; }
  void SetPosture(const maths::vector3& p, const maths::Quaternion&) override { head = p; }
  void UpdateIndex(int index, int faces) override { updates.emplace_back(index, faces); }
  void SetStage(value::Value value) override { stage = std::move(value); }
  value::Value GetStage() const override { return stage; }

  // An id that is not an integer becomes "-1", so all such ids share one entry.
  static std::string Key(const value::Value& id) { return std::to_string(id.asInteger().value_or(-1)); }
  value::Value Keep(const value::Value& id, value::Value value) {
    kept[Key(id)] = value;
    return value;
  }

  std::vector<std::string> loaded;
  std::map<std::string, value::Value> kept, physics;
  // Starts at a value unlike the posture the tests expect, so a call to SetPosture can be seen.
  maths::vector3 head{9.0f};
  std::vector<std::pair<int, int>> updates;
  value::Value stage;
};

struct FakeOwner : TargetOwner {
  std::shared_ptr<PersonTarget> CreateTarget(int index) override {
    created.push_back(index);
    // Creating a target again for the same index replaces the earlier person along with everything
    // it recorded.
    return persons[index] = std::make_shared<FakePerson>();
  }
  // An index without a person gives a null pointer.
  std::shared_ptr<PersonTarget> GetTarget(int index) override { return persons[index]; }
  // Call it only for an index passed to CreateTarget before: at() throws for an unknown one, and
  // the cast relies on the entry being a FakePerson.
  FakePerson& Person(int index) { return static_cast<FakePerson&>(*persons.at(index)); }

  std::vector<int> created;
  std::map<int, std::shared_ptr<PersonTarget>> persons;
};

}  // namespace glimmora::behaviortree::effect::testing
