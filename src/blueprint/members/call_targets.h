#pragma once
// What the nodes that reach other blueprints share: the blueprints a target input names (one, or a
// list of them) and the call of a custom event's installed entry.
#include <functional>
#include <string>

#include "value/value.h"

namespace glimmora::blueprint {

class BluePrint;

// Calls `visit` with the blueprint a target is, or with each blueprint of a list in list order; an
// absent target and list entries that are no blueprint are skipped.
void ForEachTargetBlueprint(const value::Value& target, const std::function<void(BluePrint&)>& visit);

// Calls the installed entry `name` of a blueprint with (blueprint, arguments), marked as running that
// custom event for the trace of executed links; a blueprint without the entry (not running) is skipped.
void RaiseCustomEvent(BluePrint& blueprint, const std::string& name, const value::Value& arguments);

}  // namespace glimmora::blueprint
