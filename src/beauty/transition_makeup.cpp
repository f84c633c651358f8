/*
 * Merges the transitions of several makeup types into the one list the base class runs. Parsing
 * and releasing both edit the typed list first and then rebuild the running list from it.
 */
#include "beauty/transition_makeup.h"

#include <algorithm>

namespace glimmora::beauty {

transitionMakeup::transitionMakeup(sticker::AgentLookup* headTarget, sticker::AgentLookup* immortal,
                                   std::mt19937_64& random)
    : sticker::transition(headTarget, immortal, random) {}

void transitionMakeup::MakeupParseConfig(const value::TablePtr& config, std::int64_t makeuptype) {
  ParseConfig(config);
  // The records are moved out, so `transitions` must not be read again until RunLoaded refills it.
  for (sticker::TransitionRecord& record : transitions)
    makeuptransitions.push_back(TypedTransition{std::move(record), makeuptype});
  RunLoaded();
}

void transitionMakeup::ReleaseMakeup(std::int64_t makeuptype) {
  std::erase_if(makeuptransitions,
                [makeuptype](const TypedTransition& typed) { return typed.makeuptype == makeuptype; });
  RunLoaded();
}

void transitionMakeup::RunLoaded() {
  transitions.clear();
  for (const TypedTransition& typed : makeuptransitions) transitions.push_back(typed.transition);
}

}  // namespace glimmora::beauty
