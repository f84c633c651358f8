/*
 * Loads a list of clip names from a JSON file, builds a state machine from the node's clips, and
 * lets scripts choose the clip that machine shows. Script arguments are converted to 1-based
 * indices and looked up in the name list. Play, Pause and Reset then act on the component by clip
 * name, while the two switch calls share one routine that raises a transition's parameter. The
 * component is looked up afresh for each call, but the current state and the raised parameter are
 * remembered between calls. Switching needs the states that the start step adds.
 */
#include "behaviors/animation/animation_switch.h"

#include "behaviors/members.h"
#include "behaviors/recognition/camera_pixels.h"
#include "core/behavior/behavior_loader.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "engine/content/generate_uuid.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::animation {
namespace {

using T = AnimationSwitch;
using tamrixcore::AnimationComponent;
using tamrixcore::MachineParameter;
using tamrixcore::MachineState;

// An integer is taken as it is and a real is cut toward zero, so 2.9 gives 2. Anything else gives
// no index, which the playing and switching methods turn into 0, an index no clip has.
std::optional<std::int64_t> IndexOf(const value::Value& v) {
  if (auto whole = v.asInteger()) return whole;
  if (auto real = v.asNumber()) return static_cast<std::int64_t>(*real);
  return std::nullopt;
}

// A value that is not a string becomes an empty string, so callers need no null check.
std::string TextOf(const value::Value& v) {
  const std::string* text = v.asString();
  return text ? *text : std::string();
}

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<T>(classes, "AnimationSwitch");
  // Writing this member runs the setter and so reloads the file, as a write through BoundFields
  // does.
  FilePathMember(cls, "animationInfoPath", {"json"},
                 Setter<T>([](T& self, const value::Value& v) { self.SetAnimationInfoPath(TextOf(v)); }), {},
                 Getter<T>([](const T& self) { return value::Value(self.GetAnimationInfoPath()); }));
  value::ClassBuilder<T>(classes, cls)
      .Method("IsInited", &T::IsInited)
      .Method("Run", &T::Run)
      .Method("Stop", &T::Stop)
      .Method("IsRunning", &T::IsRunning)
      .Method("Play", [](T& self, const value::Value& k) { self.Play(IndexOf(k).value_or(0)); })
      .Method("Pause",
              [](T& self, const value::Value& k, const value::Value& paused) {
                self.Pause(IndexOf(k).value_or(0), paused.truthy());
              })
      .Method("Reset",
              [](T& self, const value::Value& k, const value::Value& frame) {
                self.Reset(IndexOf(k).value_or(0), frame.asNumber().value_or(0.0));
              })
      .Method("SwitchAnimationByIdx",
              [](T& self, const value::Value& k) { self.SwitchAnimationByIdx(IndexOf(k).value_or(0)); })
      .Method("SwitchAnimationByName",
              [](T& self, const value::Value& name) { self.SwitchAnimationByName(TextOf(name)); })
      .Method("IsCurStatePlayFinish", &T::IsCurStatePlayFinish)
      .Method("IsAniAndFrameValid",
              [](const T& self, const value::Value& k) { return self.IsAniAndFrameValid(IndexOf(k)); })
      .Method("LoadAnimationInfo", &T::LoadAnimationInfo);
  return cls;
}

}  // namespace

void RegisterAnimationSwitch(value::ClassTable& classes) {
  classes.DescribeScriptClass<AnimationSwitch>([&classes] { return MakeClass(classes); });
  core::RegisterBehaviorClassFile<AnimationSwitch>(kAnimationSwitchPath, classes);
}

// Reading animationInfo before a load gives a fresh empty table instead of an absent value, so a
// script can index the result.
std::span<const BoundField<T>> AnimationSwitch::BoundFields() {
  static constexpr BoundField<T> kFields[] = {
      {"animationInfoPath", bound::Read<&T::infoPath_>,
       [](T& self, const value::Value& v) { self.SetAnimationInfoPath(TextOf(v)); }},
      {"animationInfo", [](const T& self) {
         return self.info_.isAbsent() ? value::Value(value::Table::Make()) : self.info_;
       }}};
  return kFields;
}

void AnimationSwitch::SetAnimationInfoPath(std::string path) {
  infoPath_ = std::move(path);
  LoadAnimationInfo();
}

void AnimationSwitch::LoadAnimationInfo() {
  // This return and the one after the load come before anything is changed, so an empty path or a
  // failed load leaves the earlier info and names in use.
  if (infoPath_.empty()) return;
  value::Value loaded = core::LaodJsonFile(infoPath_);  // logs a missing file itself
  if (loaded.isAbsent()) return;
  info_ = loaded;
  // The old names go before it is known whether the new file has a list. Without a "name" table
  // the list stays empty and index calls find no clip.
  names_.clear();
  const value::Table* record = info_.asTable().get();
  const value::Value list = record ? record->rawget("name") : value::Value();
  hasNameList_ = list.isTable();
  if (!hasNameList_) return;
  const auto& entries = *list.asTable();
  // Entries that are not strings are kept as empty names so that later positions do not shift:
  // with "walk", 7, "run" the third index still means "run".
  for (std::int64_t i = 1, n = entries.length(); i <= n; ++i) names_.push_back(TextOf(entries.rawget(i)));
}

// Nothing is cached here, so a node or component that is no longer live yields null and the
// calling operation does nothing.
std::shared_ptr<AnimationComponent> AnimationSwitch::Component() const {
  const auto node = recognition::LiveAs<tamrixcore::Node>(rawget("Node"));
  if (!node) return nullptr;
  auto component = node->GetComponentAs<AnimationComponent>(tamrixcore::CT_ANIMATION);
  return recognition::IsLive(component) ? component : nullptr;
}

// With three names, 1 to 3 map to slots 0 to 2, and both 0 and 4 give null. The pointer leads into
// names_ and holds only until the next load clears the list.
const std::string* AnimationSwitch::ClipName(std::int64_t clip) const {
  if (clip < 1 || clip > static_cast<std::int64_t>(names_.size())) return nullptr;
  return &names_[static_cast<std::size_t>(clip - 1)];
}

// One state machine is enough; whether it has states is not checked.
// MotionSwitchLogic::PlayAnimation refuses to act until this is true.
bool AnimationSwitch::IsInited() const {
  auto component = Component();
  return component && !component->StateMachines().empty();
}

void AnimationSwitch::Run() {
  if (auto component = Component()) component->RunStateMachines();
}

void AnimationSwitch::Stop() {
  if (auto component = Component()) component->StopStateMachines();
}

bool AnimationSwitch::IsRunning() const {
  auto component = Component();
  return component && component->IsStateMachinesRunning();
}

// Plays the clip directly on the component, past the state machine, so current_ and raised_ are
// untouched. An index without a name is ignored without a log entry.
void AnimationSwitch::Play(std::int64_t clip) {
  auto component = Component();
  const std::string* name = ClipName(clip);
  if (component && name) component->Play(*name);
}

void AnimationSwitch::Pause(std::int64_t clip, bool paused) {
  auto component = Component();
  const std::string* name = ClipName(clip);
  if (component && name) component->Pause(*name, paused);
}

void AnimationSwitch::Reset(std::int64_t clip, double frame) {
  auto component = Component();
  const std::string* name = ClipName(clip);
  if (component && name) component->Reset(*name, frame);
}

bool AnimationSwitch::IsAniAndFrameValid(std::optional<std::int64_t> clip) const {
  return clip && hasNameList_ && ClipName(*clip) && Component();
}

void AnimationSwitch::SwitchAnimationByIdx(std::int64_t clip) {
  // The component is sought only when there is a name, so a null component stands for both
  // failures and the name can be read after the check.
  const std::string* name = hasNameList_ ? ClipName(clip) : nullptr;
  auto component = name ? Component() : nullptr;
  if (!component) {
    core::ERROR("AnimationSwitch SwitchAnimationByIdx animIdx: " + std::to_string(clip) + "  is invalid");
    return;
  }
  SwitchOn(*component, *name);
}

void AnimationSwitch::SwitchAnimationByName(const std::string& clip) {
  if (auto component = Component()) SwitchOn(*component, clip);
}

void AnimationSwitch::SwitchOn(AnimationComponent& component, const std::string& clip) {
  auto machine = component.StateMachine(0);
  // A request during a transition is dropped before anything changes here, so the parameter raised
  // for that transition stays up.
  if (!machine || machine->IsInTransition()) return;
  // The earlier parameter is lowered before another goes up, so two switches never leave two
  // raised. This happens even when the clip has no state or is already current.
  if (raised_) {
    raised_->BoolValue = false;
    raised_ = nullptr;
  }
  std::shared_ptr<MachineState> found;
  for (const auto& state : machine->States)
    if (state->MotionName() == clip) found = state;
  if (!found) return;
  // With no current state there is nothing to leave, so the clip becomes the default state
  // directly and no parameter is raised.
  if (!current_) {
    current_ = found;
    component.SetDefaultState(0, found);
    return;
  }
  for (const auto& transition : machine->Transitions) {
    if (transition->Source() != current_ || transition->Destination() != found) continue;
    // The parameter is reached through the index in the first condition. A transition without
    // conditions, or with an index outside the parameter list, is passed over and the search goes
    // on.
    if (transition->Conditions.empty()) continue;
    const auto index = transition->Conditions.front()->ParamIndex;
    if (index < 0 || index >= static_cast<std::int64_t>(machine->Parameters.size())) continue;
    raised_ = machine->Parameters[static_cast<std::size_t>(index)];
    raised_->BoolValue = true;
    // Recorded when the parameter goes up, not when the transition ends, so the next request looks
    // for a transition out of this state.
    current_ = found;
    return;
  }
}

// Without a machine the answer is true, so a caller waiting for the end of a clip, such as
// UpdateMotion, is not held up.
bool AnimationSwitch::IsCurStatePlayFinish() const {
  auto component = Component();
  auto machine = component ? component->StateMachine(0) : nullptr;
  return !machine || machine->IsPlayFinish();
}

bool AnimationSwitch::ConnectStates(const MachineState& a, const MachineState& b, const std::string& prefix) {
  auto component = Component();
  if (!component || !component->StateMachine(0)) return false;
  auto ab = component->CreateTransition(0, a, b);
  auto ba = component->CreateTransition(0, b, a);
  if (!ab || !ba) return false;
  for (const auto& transition : {ab, ba}) {
    transition->SetStaticID(engine::GenerateUUID());
    transition->Duration = kTransitionSeconds;
  }
  auto forward = component->CreateParameter(0, MachineParameter::kBoolean);
  auto backward = component->CreateParameter(0, MachineParameter::kBoolean);
  forward->SetStaticID(engine::GenerateUUID());
  backward->SetStaticID(engine::GenerateUUID());
  forward->Name = prefix + "1";
  backward->Name = prefix + "2";
  // Transition, condition and parameter are tied together by static ID, so the IDs assigned above
  // must be in place first. The first condition is used as CreateTransition left it.
  component->SetParameterToCondition(0, ab->GetStaticID(), ab->Conditions.front()->GetStaticID(),
                                     forward->GetStaticID());
  component->SetParameterToCondition(0, ba->GetStaticID(), ba->Conditions.front()->GetStaticID(),
                                     backward->GetStaticID());
  return true;
}

void AnimationSwitch::BuildMachine() {
  auto component = Component();
  if (!component) return;
  // A machine that already exists is kept, and the new states are added to machine 0.
  if (component->StateMachines().empty()) component->CreateStateMachine();
  std::vector<std::shared_ptr<MachineState>> states;
  for (const std::string& clip : component->GetAnimationNames()) {
    auto state = component->CreateState(0);
    state->SetStaticID(engine::GenerateUUID());
    state->SetName(clip);
    state->SetMotion(component->GetAnimationEntity(clip));
    states.push_back(std::move(state));
  }
  // Since j starts past i, each pair is connected once and no state to itself. Three clips give
  // three calls and six transitions; the first pair's parameters are p12_1 and p12_2.
  for (std::size_t i = 0; i < states.size(); ++i)
    for (std::size_t j = i + 1; j < states.size(); ++j)
      ConnectStates(*states[i], *states[j], "p" + std::to_string(i + 1) + std::to_string(j + 1) + "_");
}

}  // namespace glimmora::behaviors::animation
