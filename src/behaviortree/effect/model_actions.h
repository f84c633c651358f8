#pragma once
// The actions on the model lent under "modelscope" and its physics set under "physicsscope". Each
// does nothing and answers FAILURE when no model is lent (a node ticked outside its ModelScope).
#include <memory>
#include <string_view>

#include "behaviortree/base_node.h"
#include "behaviortree/board_key.h"
#include "behaviortree/effect/board_keys.h"
#include "behaviortree/effect/key_loan.h"

namespace glimmora::behaviortree::effect {

// An action on what is lent under one key of the owner's board (its constructor names the key).
class LentAction : public Action {
 protected:
  LentAction(const NodeArgs& args, std::string_view key) : Action(args), lent_(key) {}
  // The resource lent, or null when none of that kind is.
  template <class T>
  std::shared_ptr<T> LentOf(Tick& tick) {
    return Lent<T>(tick, lent_);
  }

  BoardKey lent_;
};

#define GLIMMORA_EFFECT_ACTION(Name)          \
  class Name : public LentAction {            \
   public:                                    \
    explicit Name(const NodeArgs& args = {}); \
    Status tick(Tick& tick) override;         \
  }

GLIMMORA_EFFECT_ACTION(ModelSetShow);
GLIMMORA_EFFECT_ACTION(ModelSetHide);
// Every tick: SetLoop(`loop`), SetAnimationInterval(`framebegin`, `frameend`), Reset(), Play().
GLIMMORA_EFFECT_ACTION(ModelPlay);
// Reset to `frame`, or without a frame.
GLIMMORA_EFFECT_ACTION(ModelReset);
GLIMMORA_EFFECT_ACTION(ModelStop);
// Advances by "timespan": RUNNING while playing, SUCCESS when done, FAILURE otherwise.
class ModelUpdate : public LentAction {
 public:
  explicit ModelUpdate(const NodeArgs& args = {});
  Status tick(Tick& tick) override;

 private:
  BoardKey timespan_{keys::kTimespan};
};
// Switch the lent physics set on or off; SUCCESS with or without one.
GLIMMORA_EFFECT_ACTION(EnablePhysics);
GLIMMORA_EFFECT_ACTION(DisablePhysics);

}  // namespace glimmora::behaviortree::effect
