#pragma once
// The gesture node library (module gesturemagic.behavior): three actions and one condition that a
// GestureAnimation's tree uses on top of the standard nodes. Each works on the tick's target, which
// must be a GestureAnimation (any other target answers ERROR).
//
//   PlayAnimation (Path, rgbtexture, alphatexture, fps, isloop): starts the sequence on the node's
//     first tick and never again in the tree's life; SUCCESS.
//   RotateAnimation (Radian): turns the sequence quad by Radian about z, adding up; SUCCESS.
//   UpdateAnimation: advances the sequence by the target's def; RUNNING while it plays, FAILURE
//     once it has ended.
//   isAction (Action): SUCCESS when the board's "gestureaction" sees the named gesture.
#include "behaviortree/base_node.h"
#include "behaviortree/node_registry.h"
#include "value/value.h"

namespace glimmora::sticker::gesture {

// The loop flag of an `isloop` property: false when absent or the exact text "false", true for any
// other value (a capitalised "False" included).
bool LoopFlag(const value::Value& isloop);

class PlayAnimation : public behaviortree::Action {
 public:
  explicit PlayAnimation(const behaviortree::NodeArgs& args = {});
  behaviortree::Status tick(behaviortree::Tick& tick) override;

  bool started = false;
};

class RotateAnimation : public behaviortree::Action {
 public:
  explicit RotateAnimation(const behaviortree::NodeArgs& args = {});
  behaviortree::Status tick(behaviortree::Tick& tick) override;
};

class UpdateAnimation : public behaviortree::Action {
 public:
  explicit UpdateAnimation(const behaviortree::NodeArgs& args = {});
  behaviortree::Status tick(behaviortree::Tick& tick) override;
};

class isAction : public behaviortree::Condition {
 public:
  explicit isAction(const behaviortree::NodeArgs& args = {});
  behaviortree::Status tick(behaviortree::Tick& tick) override;
};

// The name table: PlayAnimation, RotateAnimation, UpdateAnimation and isAction.
behaviortree::NodeRegistry GestureNodes();

}  // namespace glimmora::sticker::gesture
