#pragma once
// The actions on the model lent under "modelscope" and its physics set under "physicsscope". Each
// does nothing and answers FAILURE when no model is lent (a node ticked outside its ModelScope).
#include "behaviortree/base_node.h"

namespace glimmora::behaviortree::effect {

#define GLIMMORA_EFFECT_ACTION(Name)          \
  class Name : public Action {                \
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
GLIMMORA_EFFECT_ACTION(ModelUpdate);
// Switch the lent physics set on or off; SUCCESS with or without one.
GLIMMORA_EFFECT_ACTION(EnablePhysics);
GLIMMORA_EFFECT_ACTION(DisablePhysics);

}  // namespace glimmora::behaviortree::effect
