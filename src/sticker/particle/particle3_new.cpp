/*
 * Combines two flags, the wish to be seen and the presence of a gesture, into the visibility of
 * the nodes. Update refreshes the gesture flag from the frame's actions before applying the rule,
 * and KeepFrame must run first because both the gesture search and UpdateNodes read what it
 * stores.
 */
#include "sticker/particle/particle3_new.h"

#include "sticker/vocabulary/defined.h"

namespace glimmora::sticker {

std::optional<std::int64_t> GesturePlacement(const value::Value& positionType) {
  // A whole number (asInteger refuses fractions and numbers beyond 64 bits).
  const std::optional<std::int64_t> whole =
      positionType.isNumeric() ? positionType.asInteger() : std::nullopt;
  if (!whole || !defined::positionTypeHand::IsGesture(*whole)) return std::nullopt;
  return whole;
}

particle3New::particle3New(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : particle(runtime, std::move(camera)) {}

void particle3New::TakeEntry(const value::Value&) {
  // The entry's trigger keys are not read, so triggerType stays unset. A gesture sticker starts
  // with its posture flag false and stays hidden until the gesture is found.
  withHandAction = GesturePlacement(positionType).has_value();
  postureDisplaying = !withHandAction;
}

bool particle3New::ParseConfig(const value::Value& config, ParseParameters& para) {
  return particle::ParseConfig(config, para);
}

void particle3New::SetRootNode(render::VirtualNode& node) {
  node.AttachNode(*self);
  for (const auto& p : particles) self->AttachNode(*p);
}

void particle3New::ApplyVisibility() {
  SetVisible(selfVisible && postureDisplaying);
}

void particle3New::SetShow(bool show) {
  selfVisible = show;
  ApplyVisibility();
}
void particle3New::Show(TriggerArgs&) {
  SetShow(true);
}
void particle3New::Hide(TriggerArgs&) {
  SetShow(false);
}
void particle3New::Stop(TriggerArgs&) {
  // Resets the counters and action lists but leaves both visibility flags alone.
  ReStart();
}

std::optional<maths::vector2> particle3New::GetActionCenter(const ActionList& actions) const {
  return CenterOfCode(actions, GesturePlacement(positionType));
}

void particle3New::Update(double span, const HeadState& head) {
  KeepFrame(span, head);
  if (withHandAction) {
    // A missing action list counts as the gesture not being seen, so the nodes are hidden, whereas
    // the base class leaves them as they were.
    const std::optional<maths::vector2> center = head.action ? GetActionCenter(actionRecord) : std::nullopt;
    postureDisplaying = center.has_value();
    if (center) MoveToHand(*center);
    ApplyVisibility();
  }
  UpdateNodes(span);
}

}  // namespace glimmora::sticker
