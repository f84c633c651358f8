#pragma once
// transitionMakeup: the transition machine of one makeup head target. Several makeup types are
// loaded side by side, so beside the running list `transitions` it keeps `makeuptransitions`, every
// loaded type's transitions with their type, in the order they were parsed; the running list is
// always the transitions of that list, in order. A parse resets the machine's tracking tables to
// the config parsed last (the base ParseConfig), a release drops one type's transitions only.
#include <cstdint>
#include <vector>

#include "sticker/transition/transition.h"
#include "value/table.h"

namespace glimmora::beauty {

class transitionMakeup : public sticker::transition {
 public:
  struct TypedTransition {
    sticker::TransitionRecord transition;
    std::int64_t makeuptype = 0;
  };

  // The shared container is null for makeup machines: a part the head target lacks is absent.
  transitionMakeup(sticker::AgentLookup* headTarget, sticker::AgentLookup* immortal, std::mt19937_64& random);

  // Adds the config's `transitions` under the type and runs every loaded type's transitions.
  void MakeupParseConfig(const value::TablePtr& config, std::int64_t makeuptype);
  // Drops the type's transitions; the others keep running.
  void ReleaseMakeup(std::int64_t makeuptype);

  std::vector<TypedTransition> makeuptransitions;

 private:
  void RunLoaded();
};

}  // namespace glimmora::beauty
