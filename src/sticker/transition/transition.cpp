#include "sticker/transition/transition.h"

#include <string_view>

#include "core/logging.h"
#include "sticker/agent/effect_agent.h"
#include "sticker/vocabulary/transitiondefine.h"
#include "value/table.h"

namespace glimmora::sticker {
namespace {

constexpr std::string_view kAny = "*";
constexpr std::string_view kAppear = "appear";
constexpr std::string_view kDisappear = "disappear";

// The text split at every dot, empty pieces dropped.
std::vector<std::string> Pieces(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) dot = text.size();
    if (dot > start) out.emplace_back(text.substr(start, dot - start));
    start = dot + 1;
  }
  return out;
}

std::optional<std::string> OptionalText(const value::Table& table, const char* key) {
  const value::Value value = table.rawget(key);
  const std::string* text = value.asString();
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::string TextOf(const value::Table& table, const char* key) {
  return OptionalText(table, key).value_or(std::string());
}

std::optional<double> OptionalNumber(const value::Table& table, const char* key) {
  return table.rawget(key).asNumber();
}

// The list part of a table value, or nothing.
std::vector<value::Value> ListOf(const value::Value& value) {
  std::vector<value::Value> out;
  if (const value::TablePtr list = value.asTable())
    for (std::int64_t i = 1; i <= list->length(); ++i) out.push_back(list->at(i));
  return out;
}

TransitionTarget ParseTarget(const value::Value& value) {
  TransitionTarget target;
  const value::TablePtr table = value.asTable();
  if (!table) return target;
  target.targetPart = OptionalText(*table, "targetPart");
  target.targetState = OptionalText(*table, "targetState");
  target.delay = OptionalNumber(*table, "delay");
  target.lastingFrame = OptionalNumber(*table, "lastingFrame");
  target.fadingFrame = OptionalNumber(*table, "fadingFrame");
  target.loop = OptionalNumber(*table, "loop");
  return target;
}

// A frame count of a target: 0 passes as absent.
std::optional<double> NonZero(const std::optional<double>& frames) {
  if (frames && *frames == 0) return std::nullopt;
  return frames;
}

std::optional<bool> Presence(const std::map<std::string, bool>& actions, const std::string& name) {
  const auto it = actions.find(name);
  return it == actions.end() ? std::nullopt : std::optional<bool>(it->second);
}

}  // namespace

transition::transition(AgentLookup* headTarget, AgentLookup* immortal, std::mt19937_64& random)
    : headTarget_(headTarget), immortal_(immortal), random_(&random) {}

EffectAgent* transition::Find(const std::string& name) const {
  if (headTarget_)
    if (EffectAgent* found = headTarget_->getAsset(name)) return found;
  return immortal_ ? immortal_->getAsset(name) : nullptr;
}

void transition::Reset() {
  isshow_ = false;
  activeAny_ = false;
  prevActions_.clear();
  currActions_.clear();
  transitions.clear();
  partWithPreState_.clear();
  partWithTrigger_.clear();
  actionWithTrigger_.clear();
  actionWithTriggerAppend_.clear();
}

void transition::ParseConfig(const value::TablePtr& config) {
  Reset();
  const value::TablePtr map = config ? config->rawget("transitions").asTable() : nullptr;
  if (map)
    for (const auto& [key, entry] : *map) {
      const std::string* name = key.asString();  // the key lives through the loop body
      transitions.push_back(ParseRecord(name ? *name : std::string(), entry));
    }
  actionWithTriggerAppend_["background"] = kAppear;
  actionWithTriggerAppend_["front"] = kAppear;
}

TransitionRecord transition::ParseRecord(const std::string& name, const value::Value& entry) {
  TransitionRecord record;
  record.name = name;
  const value::TablePtr table = entry.asTable();
  if (!table) return record;
  for (const value::Value& condition : ListOf(table->rawget("conditions")))
    record.conditions.push_back(ParseCondition(condition));
  for (const value::Value& target : ListOf(table->rawget("targets")))
    record.targets.push_back(ParseTarget(target));
  record.randomShow = table->rawget("randomShow").asBoolean().value_or(false);
  return record;
}

TransitionCondition transition::ParseCondition(const value::Value& value) {
  TransitionCondition condition;
  const value::TablePtr table = value.asTable();
  const std::vector<std::string> pre = Pieces(table ? TextOf(*table, "preState") : std::string());
  if (pre.size() >= 2) {
    condition.preStateEntity = pre[0];
    condition.preStateState = pre[1];
    partWithPreState_[pre[0]] = "invisible";
  } else if (pre.empty()) {
    condition.preStateEntity = condition.preStateState = std::string(kAny);
  } else {
    core::ERROR("error in parse transition 1");
  }
  const std::vector<std::string> trigger = Pieces(table ? TextOf(*table, "triggers") : std::string());
  if (trigger.size() >= 3) {
    condition.triggerCategory = trigger[0];
    condition.triggerEntity = trigger[1];
    condition.triggerEvent = trigger[2];
    if (trigger[0] == "H") actionWithTrigger_[trigger[1]] = kDisappear;
    if (trigger[0] == "A") partWithTrigger_[trigger[1]] = "hide";
  } else if (trigger.empty()) {
    condition.triggerCategory = condition.triggerEntity = condition.triggerEvent = std::string(kAny);
  } else {
    core::ERROR("error in parse transition 2");
  }
  return condition;
}

void transition::SetShow(bool isshow) {
  if (isshow == isshow_) return;
  isshow_ = isshow;
  actionWithTriggerAppend_["face"] = isshow ? kAppear : kDisappear;
}

void transition::PollPartEvents() {
  for (auto& [part, event] : partWithTrigger_) {
    EffectAgent* agent = Find(part);
    if (!agent) continue;
    const std::optional<AgentState> changed = agent->TestTrigger();
    event = changed ? std::string(transitiondefine::TargetStateList(StateName(*changed))) : std::string();
  }
}

void transition::ReadActions(std::span<const std::int64_t> actions) {
  for (const transitiondefine::Action& a : transitiondefine::actionBase)
    currActions_[std::string(a.name)] = false;
  for (const std::int64_t code : actions) {
    const std::vector<std::string> pieces = Pieces(transitiondefine::TriggerList(code));
    if (pieces.size() < 3) continue;
    currActions_[pieces[1]] = pieces[2] == kAppear;
  }
}

void transition::ReadActionEvents() {
  for (auto& [name, event] : actionWithTrigger_) {
    const std::optional<bool> now = Presence(currActions_, name);
    if (now == Presence(prevActions_, name))
      event.clear();
    else
      event = now.value_or(false) ? kAppear : kDisappear;
  }
  for (const auto& [name, event] : actionWithTriggerAppend_) actionWithTrigger_[name] = event;
  actionWithTriggerAppend_.clear();
}

bool transition::Holds(const TransitionCondition& c) const {
  if (c.preStateEntity && *c.preStateEntity != kAny) {
    const auto it = partWithPreState_.find(*c.preStateEntity);
    if (it == partWithPreState_.end() || it->second != c.preStateState) return false;
  }
  if (c.triggerCategory == "H") {
    const auto it = actionWithTrigger_.find(c.triggerEntity);
    return it != actionWithTrigger_.end() && it->second == c.triggerEvent;
  }
  if (c.triggerCategory == "A") {
    if (!Find(c.triggerEntity)) return false;
    const auto it = partWithTrigger_.find(c.triggerEntity);
    return it != partWithTrigger_.end() && it->second == c.triggerEvent;
  }
  if (c.triggerCategory == kAny) return !activeAny_;
  return false;
}

void transition::Fire(const TransitionRecord& record) {
  if (!record.randomShow) {
    for (const TransitionTarget& target : record.targets) TakeTarget(target);
    return;
  }
  if (record.targets.empty()) return;
  std::uniform_int_distribution<std::size_t> pick(0, record.targets.size() - 1);
  TakeTarget(record.targets[pick(*random_)]);
}

void transition::RefreshPreStates() {
  for (auto& [part, state] : partWithPreState_)
    if (EffectAgent* agent = Find(part)) state = std::string(agent->GetStateName());
}

void transition::Update(std::span<const std::int64_t> actions, std::int64_t /*index*/) {
  PollPartEvents();
  ReadActions(actions);
  ReadActionEvents();
  for (const TransitionRecord& record : transitions)
    for (const TransitionCondition& condition : record.conditions)
      if (Holds(condition)) {
        Fire(record);
        break;
      }
  RefreshPreStates();
  prevActions_ = std::move(currActions_);
  currActions_.clear();
  activeAny_ = true;
}

void transition::TakeTarget(const TransitionTarget& target) {
  if (!target.targetPart || !target.targetState) return;
  EffectAgent* agent = Find(*target.targetPart);
  if (!agent) return;
  auto args = std::make_shared<TriggerArgs>();
  args->delay = NonZero(target.delay);
  args->lasting = NonZero(target.lastingFrame);
  args->fading = NonZero(target.fadingFrame);
  args->loop = target.loop;
  agent->Trigger(*target.targetState, args);
}

std::vector<std::int64_t> ActionIdsOf(const value::Value& actionList) {
  std::vector<std::int64_t> ids;
  for (const value::Value& record : ListOf(actionList))
    if (const value::TablePtr table = record.asTable())
      if (const std::optional<std::int64_t> id = table->get("actionid").asInteger()) ids.push_back(*id);
  return ids;
}

}  // namespace glimmora::sticker
