#pragma once
// KeyLoan: sets an entry of the owner's board for the length of a scope and puts the earlier value
// back when the scope ends, so that the values of nested scope decorators nest.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "behaviortree/board_key.h"
#include "behaviortree/tick.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::behaviortree::effect {

class KeyLoan {
 public:
  // Board entries never move, so the loan may hold the entry itself.
  explicit KeyLoan(value::Value& entry) : entry_(entry), saved_(entry) {}
  KeyLoan(value::Value& entry, value::Value value)
      : entry_(entry), saved_(std::exchange(entry, std::move(value))) {}
  ~KeyLoan() { entry_ = std::move(saved_); }
  KeyLoan(const KeyLoan&) = delete;
  KeyLoan& operator=(const KeyLoan&) = delete;

  void Set(value::Value value) { entry_ = std::move(value); }

 private:
  value::Value& entry_;
  value::Value saved_;
};

// The resource lent under the key, or null when none of that kind is lent.
template <class T>
std::shared_ptr<T> Lent(Tick& tick, BoardKey& key) {
  return tick.blackboard ? key.On(tick).asHandleOf<T>() : nullptr;
}

// The property as text, or null when absent or not a text.
inline const std::string* TextProperty(const value::TablePtr& properties, std::string_view key) {
  return properties ? properties->rawget(key).asString() : nullptr;
}
// A switch is on only for the text "true".
inline bool SwitchProperty(const value::TablePtr& properties, std::string_view key) {
  const std::string* text = TextProperty(properties, key);
  return text && *text == "true";
}

}  // namespace glimmora::behaviortree::effect
