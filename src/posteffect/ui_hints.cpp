/*
 * Builds the editor hints as tables: Hint makes a new table with its `uiType`, and the public
 * functions add the keys of their type and wrap it as a value.
 */
#include "posteffect/ui_hints.h"

#include "value/table.h"

namespace glimmora::posteffect {
namespace {

value::TablePtr Hint(const char* type) {
  auto hint = value::Table::Make();
  hint->rawset("uiType", value::Value(type));
  return hint;
}

}  // namespace

value::Value ComboHint(const std::vector<std::pair<std::string, double>>& choices) {
  auto hint = Hint("Combo");
  auto labels = value::Table::Make();
  // A label listed twice ends up with its last number, because the second rawset replaces the
  // first.
  for (const auto& [label, number] : choices) labels->rawset(label, value::Num(number));
  hint->rawset("value", value::Value(labels));
  return value::Value(hint);
}

value::Value ColorSelectorHint() {
  return value::Value(Hint("ColorSelector"));
}

value::Value ColorSelectorHint(const maths::Color& value) {
  auto hint = Hint("ColorSelector");
  hint->rawset("value", value::Value(value));
  return value::Value(hint);
}

// The bounds are stored as given, without checking that `min` lies below `max`.
value::Value DragFloatMinMaxHint(double min, double max) {
  auto hint = Hint("DragFloatMinMax");
  hint->rawset("min", value::Num(min));
  hint->rawset("max", value::Num(max));
  return value::Value(hint);
}

}  // namespace glimmora::posteffect
