#pragma once
// GestureAnimation: the gesture prototype's player. It owns a sequence animation (a quad in the
// default scene), a behaviour tree read from a JSON file, a blackboard whose base memory holds the
// simulated gesture source under "gestureaction", and that source. Every update ticks the tree with
// the GestureAnimation itself as the tick's target; the gesture nodes (gesture_nodes.h) play, turn
// and advance its sequence and read its gestures.
//
// Made with Create (the object is a table owned by a shared pointer, so a tick can hand it to the
// tree). The tree has no root until a Load succeeds; updates before that tick nothing.
#include <functional>
#include <memory>
#include <string>

#include "behaviortree/behavior_tree.h"
#include "behaviortree/blackboard.h"
#include "behaviortree/node_registry.h"
#include "maths/maths.h"
#include "render/textures/sequence_animation.h"
#include "runtime/runtime_fwd.h"
#include "sticker/gesture/gesture_action.h"
#include "value/class_record.h"

namespace glimmora::sticker::gesture {

inline constexpr const char* kAnimationMaterial = "docs:bodyeffect/material/bhtree_animation.material";
inline constexpr const char* kGestureActionKey = "gestureaction";

class GestureAnimation : public value::Object {
 public:
  // Seconds of the timer the updates measure with (a steady clock unless given).
  using Clock = std::function<double()>;

  static std::shared_ptr<GestureAnimation> Create(runtime::Runtime& runtime, Clock clock = {});

  // Reads, decodes and loads the tree file (a prefixed path) with the gesture nodes as name table.
  // False with a logged error for a file that does not exist, cannot be decoded or that the tree
  // runtime refuses; the tree then stays as it was.
  bool Load(const std::string& btpath);
  // def = now - begintime, begintime = now; then one tick of the tree on this object.
  void Update();
  void SetSimulateActionPoint(const maths::vector2& point) { gestureaction->SetSimulateActionPoint(point); }
  std::string ToString() const { return "GestureAnimation"; }

  double begintime = 0;
  double def = 0;
  std::unique_ptr<render::SequenceAnimation> sequenceAnimation;
  std::unique_ptr<behaviortree::BehaviorTree> behaviortree;
  behaviortree::Blackboard blackboard;
  std::shared_ptr<GestureAction> gestureaction;

  GestureAnimation(runtime::Runtime& runtime, Clock clock);

 private:
  runtime::Runtime& runtime_;
  Clock clock_;
  behaviortree::NodeRegistry nodes_;
};

}  // namespace glimmora::sticker::gesture
