#pragma once
// The records an effect passes with RegisterScriptParameter to say how an editor offers a field:
// a table with `uiType` and the keys of that type. A field registered without one gets the
// editor's default control for the kind of its value.
#include <string>
#include <utility>
#include <vector>

#include "value/value.h"

namespace glimmora::posteffect {

// "Combo": a choice list of labels, each standing for a number (the field holds a one-component
// vector of the chosen number); `value` maps each label to its number, in the order given.
value::Value ComboHint(const std::vector<std::pair<std::string, double>>& choices);
// "ColorSelector": a colour picker over a four-component RGBA vector in 0 to 1.
value::Value ColorSelectorHint();
// The same with the colour it starts from (`value`, a colour).
value::Value ColorSelectorHint(const maths::Color& value);
// "DragFloatMinMax": a drag field from `min` to `max` over a one-component vector.
value::Value DragFloatMinMaxHint(double min, double max);

}  // namespace glimmora::posteffect
