#include "behaviors/recognition/recognition_names.h"

namespace glimmora::behaviors::recognition {

PropertySet::PropertySet(std::span<const std::string_view> names) : texts_(names) {
  for (std::string_view name : names) names_.push_back(value::Value(name));
  values_.resize(names_.size());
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
  return i < 0 ? value::Value() : values_[static_cast<std::size_t>(i)];
}

void PropertySet::Set(const value::Value& name, const value::Value& v) {
  if (const int i = IndexOf(name); i >= 0) values_[static_cast<std::size_t>(i)] = v;
}

void PropertySet::AllOff() {
  for (value::Value& v : values_) v = value::Bool(false);
}

void PropertySet::SetOn(std::string_view name) {
  Set(name, true);
}

void PropertySet::Set(std::string_view name, bool on) {
  if (const int i = IndexOf(name); i >= 0) values_[static_cast<std::size_t>(i)] = value::Bool(on);
}

bool PropertySet::IsOn(std::string_view name) const {
  const int i = IndexOf(name);
  if (i < 0) return false;
  const auto b = values_[static_cast<std::size_t>(i)].asBoolean();
  return b && *b;
}

}  // namespace glimmora::behaviors::recognition
