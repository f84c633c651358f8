/*
 * Connects behaviour tree ticks to the sequence animation and gesture source of a
 * GestureAnimation. The actions reach their object through the tick's target, while the condition
 * goes through the blackboard. Settings come from each node's properties, read by helpers that
 * supply a default for a missing entry, and GestureNodes ties the names used in a tree file to the
 * classes.
 */
#include "sticker/gesture/gesture_nodes.h"

#include <optional>
#include <string>

#include "behaviortree/blackboard.h"
#include "behaviortree/tick.h"
#include "sticker/gesture/gesture_animation.h"

namespace glimmora::sticker::gesture {
namespace {

using behaviortree::Status;

// Gives null for a target of another type. The pointer does not own the object, so it is for use
// within the tick and must not be stored.
GestureAnimation* AnimationTarget(behaviortree::Tick& tick) {
  return dynamic_cast<GestureAnimation*>(tick.target.asTable().get());
}

// Accepts a null property table, so the helpers below need no test of their own.
value::Value Property(const value::TablePtr& properties, std::string_view key) {
  return properties ? properties->rawget(key) : value::Value();
}

std::string TextProperty(const value::TablePtr& properties, std::string_view key) {
  const value::Value value = Property(properties, key);
  const std::string* text = value.asString();
  return text ? *text : std::string();
}

// Unlike TextProperty, keeps a missing entry apart from an empty text.
std::optional<std::string> OptionalText(const value::TablePtr& properties, std::string_view key) {
  const value::Value value = Property(properties, key);
  if (const std::string* text = value.asString()) return *text;
  return std::nullopt;
}

double NumberOr(const value::TablePtr& properties, std::string_view key, double fallback) {
  return Property(properties, key).asNumber().value_or(fallback);
}

void Named(behaviortree::BaseNode& node, const char* name) {
  node.name = name;
}

}  // namespace

// Only text is compared, so the number 0 counts as true.
bool LoopFlag(const value::Value& isloop) {
  if (isloop.isAbsent()) return false;
  const std::string* text = isloop.asString();
  return !(text && *text == "false");
}

PlayAnimation::PlayAnimation(const behaviortree::NodeArgs& args) : Action(args) {
  Named(*this, "PlayAnimation");
}

Status PlayAnimation::tick(behaviortree::Tick& tick) {
  GestureAnimation* target = AnimationTarget(tick);
  if (!target) return Status::ERROR;
  // The target is checked first, so a wrong target answers ERROR even after the sequence has
  // started.
  if (started) return Status::SUCCESS;
  // The result of Play is what sets the flag: if it is false, the next tick tries again, though
  // this tick still answers SUCCESS.
  started = target->sequenceAnimation->Play(
      TextProperty(properties, "Path"), TextProperty(properties, "rgbtexture"),
      OptionalText(properties, "alphatexture"), NumberOr(properties, "fps", 0),
      LoopFlag(Property(properties, "isloop")), 0, false);
  return Status::SUCCESS;
}

RotateAnimation::RotateAnimation(const behaviortree::NodeArgs& args) : Action(args) {
  Named(*this, "RotateAnimation");
}

Status RotateAnimation::tick(behaviortree::Tick& tick) {
  GestureAnimation* target = AnimationTarget(tick);
  if (!target) return Status::ERROR;
  // The turn is applied on each tick that reaches the node, so Radian is an angle per tick and not
  // per second: 0.1 over ten ticks makes 1 radian.
  target->sequenceAnimation->RotateAnimation(static_cast<float>(NumberOr(properties, "Radian", 0)));
  return Status::SUCCESS;
}

UpdateAnimation::UpdateAnimation(const behaviortree::NodeArgs& args) : Action(args) {
  Named(*this, "UpdateAnimation");
}

Status UpdateAnimation::tick(behaviortree::Tick& tick) {
  GestureAnimation* target = AnimationTarget(tick);
  if (!target) return Status::ERROR;
  // def is set once before the tree is ticked, so two such nodes reached in one tick would each
  // advance the sequence by the full step.
  return target->sequenceAnimation->Update(target->def).playing ? Status::RUNNING : Status::FAILURE;
}

isAction::isAction(const behaviortree::NodeArgs& args) : Condition(args) {
  Named(*this, "isAction");
}

// The target is not consulted here. Without a board, or with an entry of another type, the answer
// is FAILURE and not ERROR, so the tree treats it as a gesture not seen.
Status isAction::tick(behaviortree::Tick& tick) {
  const value::Value source = tick.blackboard ? tick.blackboard->get(kGestureActionKey) : value::Value();
  const auto* action = dynamic_cast<const GestureAction*>(source.tablePointer());
  if (!action) return Status::FAILURE;
  return action->isAction(TextProperty(properties, "Action")) ? Status::SUCCESS : Status::FAILURE;
}

behaviortree::NodeRegistry GestureNodes() {
  behaviortree::NodeRegistry nodes;
  nodes.Register<PlayAnimation>("PlayAnimation");
  nodes.Register<RotateAnimation>("RotateAnimation");
  nodes.Register<UpdateAnimation>("UpdateAnimation");
  nodes.Register<isAction>("isAction");
  return nodes;
}

}  // namespace glimmora::sticker::gesture
