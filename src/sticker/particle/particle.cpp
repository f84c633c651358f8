/*
 * Builds particle nodes from the scene description, then on each frame either plays them directly
 * or ticks the shared trigger behaviour, which calls back into the sticker. Update first stores
 * the frame's input in members, because Play takes no arguments and reads the time step and head
 * from there. Parsing must come before SetRootNode, which attaches only the nodes that exist by
 * then. Hiding goes together with ReStart, so the next showing begins with its counters at zero.
 */
#include "sticker/particle/particle.h"

#include "core/logging.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/behavior/triggerfilter.h"
#include "sticker/headtarget/config_keys.h"

namespace glimmora::sticker {
namespace {

// A value of the wrong kind counts as absent instead of being converted: a bool is taken only from
// a boolean, everything else only from a number. An integer T drops the fraction, so a triggerType
// of 3.7 is kept as 3.
template <class T>
std::optional<T> Optional(const value::Value& given) {
  if constexpr (std::is_same_v<T, bool>) {
    if (given.isBoolean()) return given.asBoolean();
    return std::nullopt;
  } else {
    const std::optional<double> number = given.asNumber();
    if (!number) return std::nullopt;
    return static_cast<T>(*number);
  }
}

}  // namespace

particle::particle(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : maincamera(std::move(camera)), self(std::make_shared<render::RenderNode>()), runtime_(runtime) {
  self->SetShow(false);
}

bool particle::IsHand() const {
  const std::string* text = positionType.asString();
  return text && *text == "HAND";
}

void particle::TakeEntry(const value::Value& config) {
  const value::Value trigger = KeyOf(config, "showupTrigger");
  // Without a trigger table triggerType stays unset, HasTrigger answers false and the sticker
  // plays on every update.
  if (!trigger.isTable()) return;
  triggerType = Optional<std::int64_t>(KeyOf(trigger, "triggerType"));
  triggerDelay = Optional<double>(KeyOf(trigger, "triggerDelay"));
  triggerStop = Optional<bool>(KeyOf(trigger, "triggerStop"));
  // One key sets both limits, so they start out equal.
  triggerDisplayFrames = triggerLoop = Optional<double>(KeyOf(trigger, "displayFrames"));
}

value::Value particle::GetParticleSysConfig(std::string_view wanted, const value::Value& sysarrayconfig) {
  for (const value::Value& entry : ListEntries(sysarrayconfig))
    if (const std::string* entryName = KeyOf(entry, "name").asString(); entryName && *entryName == wanted)
      return entry;
  return value::Value();
}

bool particle::ParseConfig(const value::Value& config, ParseParameters& para) {
  const value::Value objects = KeyOf(para.metascene, "gameobject");
  if (!objects.isTable()) {
    core::LOG("particle:ParseConfig");
    return false;
  }
  positionType = KeyOf(config, "positionType");
  name = TextKey(config, "name");
  // positionType has to be set before this call, since particle3New's override derives its gesture
  // flag from it.
  TakeEntry(config);
  const std::vector<value::Value> list = ListEntries(objects);
  const value::Value* found = nullptr;
  for (const value::Value& object : list)
    if (TextKey(object, "name") == name) {
      found = &object;
      break;
    }
  // An unknown name is not a failure: particles stays empty and the loops over it do nothing.
  if (!found) return true;
  const value::Value systems = KeyOf(para.metascene, "particlesystemarray");
  para.keys->rawset("particlesystemarray", systems);
  const value::Value children = KeyOf(*found, "children");
  if (!children.isTable()) {
    if (auto node = BuildNode(*found, systems, para)) particles.push_back(std::move(node));
    return true;
  }
  if (const auto t = ListReals(KeyOf(*found, "translation"), 3)) self->SetLocalPosition(maths::vector3(*t));
  // The list's fourth number goes to the constructor first: a list of 0, 0, 0, 1 becomes
  // Quaternion(1, 0, 0, 0).
  if (const auto r = ListReals(KeyOf(*found, "rotation"), 4))
    self->SetLocalRotation(maths::Quaternion((*r)[3], (*r)[0], (*r)[1], (*r)[2]));
  if (const auto s = ListReals(KeyOf(*found, "scale"), 3)) self->SetLocalScale(maths::vector3(*s));
  for (const value::Value& index : ListEntries(children)) {
    const std::optional<double> at = index.asNumber();
    // Accepts whole indices inside the list only. With 4 objects, 3 passes, while -1, 4 and 2.5
    // are skipped. The range tests stand before the cast so that a huge number never reaches it.
    if (!at || *at < 0 || *at >= static_cast<double>(list.size()) || *at != static_cast<std::int64_t>(*at)) {
      core::WARNING("particle: " + name + " names a child that is not in gameobject; it is skipped");
      continue;
    }
    // A child whose node cannot be built is left out; its siblings are still built and the parse
    // still succeeds.
    if (auto node = BuildNode(list[static_cast<std::size_t>(*at)], systems, para))
      particles.push_back(std::move(node));
  }
  return true;
}

std::shared_ptr<particlenode> particle::BuildNode(const value::Value& object, const value::Value& systems,
                                                  ParseParameters& para) {
  auto node = std::make_shared<particlenode>(runtime_, maincamera);
  // Written for every node, even when no description was found: the absent value then replaces
  // what the previous child left under the same key, which this node would otherwise read as its
  // own.
  para.keys->rawset("particleparaconfig", GetParticleSysConfig(TextKey(object, "name"), systems));
  node->positionType = positionType;
  // A node that fails here is destroyed before the queue has been given it, so only parsed nodes
  // are ever queued.
  if (!node->ParseConfig(object, para)) {
    node->Destroy();
    return nullptr;
  }
  runtime_.Get<render::RenderQueue>().After(std::shared_ptr<render::RenderNode>(node));
  node->SetName(TextKey(object, "name"));
  return node;
}

void particle::SetRootNode(render::VirtualNode& node) {
  // In hand placement the sticker's own node stays without a parent, but the particle nodes are
  // still attached to it.
  if (!IsHand()) node.AttachNode(*self);
  for (const auto& p : particles) self->AttachNode(*p);
}

HeadState particle::LastHead() const {
  // The action pointer refers to this sticker's own list, so it is not null even when the frame's
  // head had no actions, and it must not outlive the sticker.
  return HeadState{face, position, rotation, &actionRecord};
}

void particle::UpdateNodes(double span) {
  const HeadState head = LastHead();
  for (const auto& p : particles) p->Update(span, head);
}

std::optional<maths::vector2> particle::CenterOfCode(const ActionList& actions,
                                                     std::optional<std::int64_t> code) {
  // Null actions are passed over. A match without a centre still returns a value, so callers can
  // tell it from no match at all.
  for (const auto& a : actions)
    if (a && code && a->GetActionID() == *code) return a->GetCenter().value_or(maths::vector2(0.0f));
  return std::nullopt;
}

std::optional<maths::vector2> particle::GetActionCenter(const ActionList& actions) const {
  return CenterOfCode(actions, triggerType);
}

void particle::KeepFrame(double span, const HeadState& head) {
  timespan = span;
  face = head.face;
  position = head.position;
  rotation = head.rotation;
  actionRecord = triggerfilter::ActionListOf(head.action);
  action = actionRecord;
}

void particle::MoveToHand(const maths::vector2& center) {
  for (const auto& p : particles) p->UpdateHandPosition(center);
}

void particle::Update(double span, const HeadState& head) {
  KeepFrame(span, head);
  // A frame without an action list leaves the nodes where they were; only a list that lacks the
  // code hides them.
  if (IsHand() && head.action) {
    if (const std::optional<maths::vector2> center = GetActionCenter(actionRecord)) {
      MoveToHand(*center);
    } else {
      SetVisible(false);
      // This also empties the action lists KeepFrame has just filled, so the tick below finds no
      // actions for this frame.
      ReStart();
    }
  }
  if (!HasTrigger()) return Play();
  ResetEvent();
  runtime_.Get<cutebehavior>().tick(*this);
}

// Uses the time step stored by KeepFrame. Each call adds one to the count GetLoopCount reports, so
// three calls after a reset give 3.
void particle::Play() {
  SetVisible(true);
  UpdateNodes(timespan);
  curFrame += 1;
}

void particle::SetVisible(bool vis) {
  for (const auto& p : particles) p->SetVisible(vis);
}

void particle::SetShow(bool isshow) {
  if (!HasTrigger()) {
    self->SetShow(isshow);
    SetVisible(isshow);
    if (!isshow) ReStart();
    return;
  }
  // With a trigger, a request to show is ignored because the trigger behaviour decides when to
  // play; a request to hide takes effect at once.
  if (isshow) return;
  self->SetShow(false);
  ReStart();
  SetVisible(false);
}

// Clears the running state only. The trigger settings, time step and head pose stay, so the
// sticker can run again without another parse.
void particle::ReStart() {
  curTime = initMark = curLoop = 0;
  frames = curFrame = 0;
  stateType = behdefined::stateType::NULL_STATE;
  needupd = false;
  disAction.clear();
  lastAction.reset();
  action.clear();
  curLen = 0;
  actionRecord.clear();
}

void particle::ReleaseResource() {
  // The render queue was handed these nodes too, so they are destroyed explicitly and not left to
  // the clearing of this list.
  for (const auto& p : particles) p->Destroy();
  particles.clear();
}

}  // namespace glimmora::sticker
