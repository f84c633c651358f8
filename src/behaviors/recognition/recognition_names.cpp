/*
 * Keeps one state per name of a fixed list, with texts_, names_, states_ and others_ sharing the
 * same index. Reads and writes by name go through IndexOf, and the state then decides whether the
 * answer is a flag, a kept value or nothing.
 */
#include "behaviors/recognition/recognition_names.h"

#include <algorithm>

namespace glimmora::behaviors::recognition {

// texts_ only views the caller's array, which must therefore outlive the set.
PropertySet::PropertySet(std::span<const std::string_view> names) : texts_(names) {
  for (std::string_view name : names) names_.push_back(value::Value(name));
  states_.assign(names_.size(), kUnset);
  others_.resize(names_.size());
}

int PropertySet::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < texts_.size(); ++i)
    if (texts_[i] == name) return static_cast<int>(i);
  return -1;
}

int PropertySet::IndexOf(const value::Value& name) const {
  const std::string* text = name.asString();
  return text ? IndexOf(std::string_view(*text)) : -1;
}

value::Value PropertySet::Get(const value::Value& name) const {
  const int i = IndexOf(name);
  if (i < 0) return value::Value();
  switch (states_[static_cast<std::size_t>(i)]) {
    case kOff:
      return value::Bool(false);
    case kOn:
      return value::Bool(true);
    case kOther:
      return others_[static_cast<std::size_t>(i)];
    case kUnset:
    default:
      return value::Value();
  }
}

void PropertySet::Set(const value::Value& name, const value::Value& v) {
  const int i = IndexOf(name);
  if (i < 0) return;
  const auto at = static_cast<std::size_t>(i);
  if (const auto b = v.asBoolean()) {
    states_[at] = *b ? kOn : kOff;
  } else if (v.isAbsent()) {
    states_[at] = kUnset;
  } else {
    // others_ is read only in this state, so a flag set later need not clear the old entry.
    states_[at] = kOther;
    others_[at] = v;
  }
}

void PropertySet::AllOff() {
  // Names that were unset read as false afterwards, no longer as absent.
  std::fill(states_.begin(), states_.end(), kOff);
}

void PropertySet::SetOn(std::string_view name) {
  // The bool argument picks the string_view overload, so no value::Value is built.
  Set(name, true);
}

void PropertySet::Set(std::string_view name, bool on) {
  if (const int i = IndexOf(name); i >= 0) states_[static_cast<std::size_t>(i)] = on ? kOn : kOff;
}

bool PropertySet::IsOn(std::string_view name) const {
  const int i = IndexOf(name);
  return i >= 0 && states_[static_cast<std::size_t>(i)] == kOn;
}

}  // namespace glimmora::behaviors::recognition
