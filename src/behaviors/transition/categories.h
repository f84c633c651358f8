#pragma once
// The stored choices of the sticker state machines: the category of a trigger, an action or a
// mutex-group item, a trigger leaf's condition and the machine's state, each kept as its stored
// text beside the parsed kind, and the inspector's visibility rule over the category.
#include <string>
#include <string_view>

#include "value/value.h"

namespace glimmora::behaviors::transition {

enum class Category { None, All, Any, Random, Sequential, Content, Behavior, Other };
enum class Condition { None, OffOn, OnOff, OnOn, OffOff, On, Off };

Category ParseCategory(const value::Value& stored);
Condition ParseCondition(const value::Value& stored);

// A stored choice: the value as it was set (stored and shown again as it stands) and its kind.
template <class Kind, Kind (*Parse)(const value::Value&)>
struct StoredChoice {
  value::Value text;
  Kind kind = Parse(value::Value());

  void Set(const value::Value& stored) {
    text = stored;
    kind = Parse(stored);
  }
};
using CategoryChoice = StoredChoice<Category, ParseCategory>;
using ConditionChoice = StoredChoice<Condition, ParseCondition>;

// A category choice holding the stored text from the start ("all", "content").
inline CategoryChoice InitialCategory(const char* text) {
  CategoryChoice choice;
  choice.Set(value::Value(text));
  return choice;
}

// Whether a condition holds for a previous value p and a current value c (on: the boolean true).
bool Holds(Condition condition, bool p, bool c);
// On means true; no value and every other value count as off.
inline bool IsOn(const value::Value& v) {
  const auto b = v.asBoolean();
  return b && *b;
}

// The visibility rule of the inspector for the members of triggers, actions and mutex-group items:
// whether the member `name` of an object of that category is shown. `root` is never shown and
// `category` always.
bool ShallShowByCategory(Category category, std::string_view name);

}  // namespace glimmora::behaviors::transition
