/*
 * Turns a JSON configuration into live nodes, components and targets, then on each update matches
 * the tracker's weights against the targets' ranges and compares the outcome with the target on
 * show. Node swaps, freezing and clip restarts wait until the animation component is not playing,
 * so an expression that changes during a clip takes effect after it ends; meanwhile only the mouth
 * channel moves. Writing the config merely clears a flag, and the load happens in the next update
 * that has a live tracker. Three frame countdowns carry the timing: one for how long a candidate
 * must hold, two for the mouth ramps.
 */
#include "behaviors/tracking/mesh_switch_behavior.h"

#include <span>

#include "behaviors/members.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::tracking {
namespace {

using T = MeshSwitchBehavior;
using face::tolmi::TrackingComponent;

constexpr std::int64_t kMouthChannels = 8;

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<T>(classes, "MeshSwitchBehavior");
  ReferenceMember(
      cls, "tracking", NativeTypeNamed(classes, "TrackingComponent"),
      Setter<T>([](T& self, const value::Value& v) { self.SetTracking(v.asHandleOf<TrackingComponent>()); }));
  FilePathMember(cls, "config", {"json"}, Setter<T>([](T& self, const value::Value& v) {
                   const std::string* path = v.asString();
                   // A value that is not a string clears the path, and _OnUpdate does nothing
                   // while the path is empty.
                   self.SetConfig(path ? *path : std::string());
                 }));
  IntMember(cls, "delay frames", 0, 300, Setter<T>([](T& self, const value::Value& v) {
              self.SetDelayFrames(static_cast<int>(v.asNumber().value_or(30.0)));
            }));
  value::ClassBuilder<T>(classes, cls)
      .Method("GetTracking",
              [](const T& self) {
                return self.GetTracking() ? value::Value(self.GetTracking()) : value::Value();
              })
      .Method("SetTracking",
              [](T& self, std::shared_ptr<TrackingComponent> t) { self.SetTracking(std::move(t)); })
      .Method("GetConfig", [](const T& self) { return self.GetConfig(); })
      .Method("SetConfig", [](T& self, const std::string& path) { self.SetConfig(path); })
      .Method("GetDelayFrames",
              [](const T& self) { return static_cast<std::int64_t>(self.GetDelayFrames()); })
      .Method("SetDelayFrames",
              [](T& self, std::int64_t frames) { self.SetDelayFrames(static_cast<int>(frames)); })
      .Method("_Play", [](T&) {});
  return cls;
}

// Gives null when the entry is no table, so a section can be left out of the configuration. The
// pointer is borrowed and relies on the parent table still holding the entry.
const value::Table* TableAt(const value::Table& t, const char* key) {
  return t.rawget(key).tablePointer();
}

}  // namespace

void DescribeMeshSwitchBehaviorClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<MeshSwitchBehavior>(&MakeClass);
}

// The tracker can be bound directly because _GetSatisfiedTarget notices a new one by its address.
// The other two need their own writers: a new path must clear initialised_, and the frame count
// lives inside delay_.
std::span<const BoundField<T>> MeshSwitchBehavior::BoundFields() {
  static constexpr BoundField<T> kFields[] = {
      bound::Field<&T::tracking_>("tracking"),
      {"config", bound::Read<&T::config_>,
       [](T& self, const value::Value& v) {
         bound::Write<&T::config_>(self, v);
         self.initialised_ = false;
       }},
      {"delay frames", [](const T& self) { return value::Int(self.GetDelayFrames()); },
       [](T& self, const value::Value& v) {
         self.SetDelayFrames(static_cast<int>(v.asNumber().value_or(30.0)));
       }}};
  return kFields;
}

void MeshSwitchBehavior::SetConfig(std::string path) {
  config_ = std::move(path);
  initialised_ = false;
}

// A released component counts as no tracker. The raw pointer is borrowed from tracking_, so use it
// within the current call and do not store it for dereferencing later.
const TrackingComponent* MeshSwitchBehavior::LiveTracker() const {
  return tracking_ && !tracking_->isReleased() ? tracking_.get() : nullptr;
}

// Drops everything taken from the previous configuration before reading the new one, so a load
// that fails leaves null members and an empty target list, not a mixture of both.
void MeshSwitchBehavior::_Init() {
  base_ = attachNode_ = nullptr;
  attached_ = nullptr;
  attachedInstance_ = value::Value();
  animation_ = nullptr;
  targets_.clear();
  // New conditions have no slots yet. Clearing this pointer makes _GetSatisfiedTarget resolve them
  // even though the tracker itself has not changed.
  resolvedTracker_ = nullptr;
  attachedMorph_.Clear();
  // Set before the file is read, so a file that cannot be loaded is not tried again on each frame;
  // the next write of the config asks for another attempt.
  initialised_ = true;
  const value::Value file = core::LaodJsonFile(config_);
  const value::Table* config = file.tablePointer();
  auto host = rawget("Node").asHandleOf<tamrixcore::Node>();
  if (!config || !host) return;
  auto node = [&](const value::Value& name) -> tamrixcore::NodePtr {
    const std::string* text = name.asString();
    return text ? host->GetNodeByName(*text) : nullptr;
  };
  base_ = node(config->rawget("base"));
  if (const value::Table* attach = TableAt(*config, "attach")) {
    attachNode_ = node(attach->rawget("name"));
    const std::string* script = attach->rawget("script").asString();
    if (attachNode_ && script)
      if (auto scripts = attachNode_->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT)) {
        const value::Value instance = scripts->Instances()->rawget(*script);
        // An instance that does not implement Freezable leaves attached_ null, and the update then
        // skips both freezing and thawing.
        if (auto* freezable = dynamic_cast<Freezable*>(instance.asTable().get())) {
          attached_ = freezable;
          attachedInstance_ = instance;
        }
      }
  }
  if (const value::Table* animation = TableAt(*config, "animation")) {
    if (tamrixcore::NodePtr n = node(animation->rawget("name")))
      animation_ = n->GetComponentAs<tamrixcore::AnimationComponent>(tamrixcore::CT_ANIMATION);
    if (const value::Table* ignore = TableAt(*animation, "ignore"); ignore && animation_)
      for (std::int64_t k = 1, n = ignore->length(); k <= n; ++k)
        if (const std::string* name = ignore->at(k).asString()) animation_->SetIgnoreAnim(*name);
  }
  if (const value::Table* targets = TableAt(*config, "targets"))
    for (std::int64_t k = 1, n = targets->length(); k <= n; ++k) {
      const value::Table* entry = targets->at(k).tablePointer();
      // Skipped entries take no position, so a target's index can differ from its place in the
      // file: with a table, a number and a table, the third entry becomes targets_[1].
      if (!entry) continue;
      Target target;
      if (const value::Table* names = TableAt(*entry, "name"))
        for (std::int64_t j = 1, m = names->length(); j <= m; ++j)
          if (tamrixcore::NodePtr n = node(names->at(j))) {
            // Target nodes start hidden, and _OnUpdate shows them once their target is found.
            n->SetActive(false);
            target.nodes.push_back(std::move(n));
          }
      if (const value::Table* condition = TableAt(*entry, "condition"))
        for (const auto& [key, range] : *condition) {
          const std::string* name = key.asString();
          const value::Table* pair = range.tablePointer();
          if (!name || !pair) continue;
          // A missing or non-numeric bound becomes 0: [0.4, 1] accepts 0.4 to 1, while [0.4] gives
          // low 0.4 and high 0, which no weight can meet.
          target.condition.push_back({*name, pair->at(1).asNumber().value_or(0.0),
                                      pair->at(2).asNumber().value_or(0.0), std::nullopt});
        }
      target.freeze = entry->rawget("freeze").truthy();
      target.mouthbs = static_cast<std::int64_t>(entry->rawget("mouthbs").asNumber().value_or(-1.0));
      targets_.push_back(std::move(target));
    }
}

// Searches the names once per tracker so that the check on each frame is a plain index read. Old
// slots are reset first, since an index from another tracker could point at a different name.
void MeshSwitchBehavior::ResolveConditions(const TrackingComponent& tracker) {
  const std::int64_t n = tracker.GetBlendshapeNumber();
  resolvedCount_ = static_cast<std::size_t>(n);
  for (Target& target : targets_)
    for (Condition& c : target.condition) {
      c.slot.reset();
      for (std::int64_t i = 0; i < n && !c.slot; ++i)
        if (tracker.GetBlendshapeName(i) == std::optional<std::string_view>(c.name))
          c.slot = static_cast<std::size_t>(i);
    }
  resolvedTracker_ = &tracker;
}

double MeshSwitchBehavior::_GetBsWeight(const std::string& name) const {
  const TrackingComponent* tracker = LiveTracker();
  if (!tracker) return 0.0;
  for (std::int64_t i = 0, n = tracker->GetBlendshapeNumber(); i < n; ++i)
    if (tracker->GetBlendshapeName(i) == std::optional<std::string_view>(name))
      return tracker->GetBlendshapeWeight(i).value_or(0.0f);
  return 0.0;
}

bool MeshSwitchBehavior::_Break(const Condition& condition, double weight) {
  return weight < condition.low || weight > condition.high;
}

std::optional<std::size_t> MeshSwitchBehavior::_GetSatisfiedTarget() {
  const TrackingComponent* tracker = LiveTracker();
  if (!tracker) return std::nullopt;
  if (resolvedTracker_ != tracker ||
      resolvedCount_ != static_cast<std::size_t>(tracker->GetBlendshapeNumber()))
    ResolveConditions(*tracker);
  // Without a face every weight reads 0.
  const std::span<const float> weights = tracker->GetBlendshapeWeights();
  // Slots were resolved against the tracker's name count, but the weight span may be shorter or
  // empty, hence the bounds check before reading.
  const auto weightOf = [&](const Condition& c) {
    return c.slot && *c.slot < weights.size() ? static_cast<double>(weights[*c.slot]) : 0.0;
  };
  std::size_t candidate = kNoTarget;
  // The list order is the priority: the first target whose conditions all hold wins. A target
  // without conditions always holds, so those after it are not reached.
  for (std::size_t t = 0; t < targets_.size() && candidate == kNoTarget; ++t) {
    bool broken = false;
    for (const Condition& c : targets_[t].condition)
      if (_Break(c, weightOf(c))) {
        broken = true;
        break;
      }
    if (!broken) candidate = t;
  }
  bool found = false;
  // With a delay of 2, the first frame starts the countdown, the second and third advance it, and
  // the fourth sees it finished and reports the target.
  if (candidate != kNoTarget && candidate == candidate_) {
    if (delay_.Finished())
      found = true;
    else
      delay_.Update();
  } else if (candidate != kNoTarget) {
    delay_.Start();
  }
  // Stored even when nothing holds, so a single frame without the target makes its countdown start
  // over.
  candidate_ = candidate;
  return found ? std::optional<std::size_t>(candidate) : std::nullopt;
}

void MeshSwitchBehavior::_ActivateBase(bool active) {
  if (base_ && !base_->isReleased()) base_->SetActive(active);
}

// The index is checked because shown_ survives a reload, and the new configuration may have fewer
// targets.
void MeshSwitchBehavior::_ActivateTargetNodes(std::optional<std::size_t> target, bool active) {
  if (!target || *target >= targets_.size()) return;
  for (const tamrixcore::NodePtr& node : targets_[*target].nodes)
    if (!node->isReleased()) node->SetActive(active);
}

tamrixcore::MorpherComponent* MeshSwitchBehavior::AttachedMorph() {
  if (!attachNode_ || attachNode_->isReleased()) return nullptr;
  return attachedMorph_.Get(*attachNode_);
}

void MeshSwitchBehavior::_UpdateMouthBS(std::int64_t channel) {
  tamrixcore::MorpherComponent* morph = AttachedMorph();
  if (!morph) return;
  if (!freeze_.Finished()) {
    // The component clamps at 1, so this ramp is already full at progress 0.4 (2.5 x 0.4 = 1), and
    // the later 100 clamps to the same value.
    lastMouth_ = 2.5 * freeze_.Progress();
    freeze_.Update();
  } else {
    lastMouth_ = 100.0;
  }
  morph->SetChannelPercents(0, channel, lastMouth_);
}

void MeshSwitchBehavior::_ResetMouthBS() {
  tamrixcore::MorpherComponent* morph = AttachedMorph();
  if (!morph) return;
  if (!unfreeze_.Finished()) {
    const double value = 100.0 * (1.0 - unfreeze_.Progress());
    // Channels at 0 are left out, because writing the fade value to them would open channels that
    // were closed.
    for (std::int64_t c = 0; c < kMouthChannels; ++c)
      if (morph->GetChannelPercents(0, c).value_or(0.0) > 0.0) morph->SetChannelPercents(0, c, value);
    unfreeze_.Update();
  } else {
    for (std::int64_t c = 0; c < kMouthChannels; ++c) morph->SetChannelPercents(0, c, 0.0);
  }
}

void MeshSwitchBehavior::_OnUpdate(double /*timespan*/) {
  const TrackingComponent* tracker = LiveTracker();
  if (!tracker || config_.empty()) return;
  if (!initialised_) _Init();
  // Losing the face changes nothing: the shown nodes stay, and the delay countdown pauses where it
  // was because _GetSatisfiedTarget is not called.
  if (!tracker->IsTracked()) return;
  if (!animation_ || animation_->isReleased()) {
    core::LOG("animation null");
    return;
  }
  const std::optional<std::size_t> found = _GetSatisfiedTarget();
  // found is empty while a new candidate waits out its delay, so going from one target to another
  // passes through the base unless a clip is still playing during that wait.
  if (animation_->GetAnimationStatus() != tamrixcore::AS_PLAYING) {
    if (shown_ != found) {
      _ActivateTargetNodes(found, true);
      freeze_.Start();
      _ActivateTargetNodes(shown_, false);
      unfreeze_.Start();
      shown_ = found;
    }
    if (found) {
      const Target& target = targets_[*found];
      _ActivateBase(false);
      if (target.freeze && attached_) {
        attached_->Freeze(true);
        if (target.mouthbs >= 0)
          _UpdateMouthBS(target.mouthbs);
        else
          _ResetMouthBS();
      }
      // Reached again whenever the clip has ended and the target is still found, so the clip
      // repeats for as long as the expression holds.
      animation_->Reset();
      animation_->Play();
    } else {
      _ActivateBase(true);
      if (attached_) {
        attached_->Freeze(false);
        _ResetMouthBS();
      }
    }
  } else if (found && targets_[*found].mouthbs >= 0) {
    // Without this call the mouth ramp would advance one step per clip, as the branch above runs
    // only between clips.
    _UpdateMouthBS(targets_[*found].mouthbs);
  }
}

}  // namespace glimmora::behaviors::tracking
