#pragma once
// KeyLoan: sets a key of the owner's board for the length of a scope and puts the earlier value back
// when the scope ends, so that the values of nested scope decorators nest.
#include <memory>
#include <string>
#include <string_view>

#include "behaviortree/blackboard.h"
#include "behaviortree/tick.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::behaviortree::effect {

class KeyLoan {
 public:
  KeyLoan(Blackboard& board, std::string_view key) : board_(board), key_(key), saved_(board.get(key)) {}
  KeyLoan(Blackboard& board, std::string_view key, value::Value value) : KeyLoan(board, key) {
    board_.set(key_, std::move(value));
  }
  ~KeyLoan() { board_.set(key_, saved_); }
  KeyLoan(const KeyLoan&) = delete;
  KeyLoan& operator=(const KeyLoan&) = delete;

  void Set(value::Value value) { board_.set(key_, std::move(value)); }

 private:
  Blackboard& board_;
  std::string_view key_;
  value::Value saved_;
};

// The resource lent under the key, or null when none of that kind is lent.
template <class T>
std::shared_ptr<T> Lent(Tick& tick, std::string_view key) {
  return tick.blackboard ? tick.blackboard->get(key).asHandleOf<T>() : nullptr;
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
