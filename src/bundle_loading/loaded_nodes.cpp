/*
 * Splits one table between a queue for positions 1..n and a plain table for the other keys. Reads
 * and writes ask Position which part a key belongs to, and a write can move elements from one part
 * to the other. The length counts the queue alone.
 */
#include "bundle_loading/loaded_nodes.h"
#include "bundle_loading/loading_names.h"

#include <utility>

namespace glimmora::bundle_loading {

LoadedNodes::LoadedNodes() {
  KeepEntriesOutside();
}

void LoadedNodes::PushFront(Value object) {
  // An absent element would be a hole within 1..n, so it is not taken and nothing shifts.
  if (object.isAbsent()) return;
  list_.push_front(std::move(object));
}

std::int64_t LoadedNodes::Position(const Value& key) const {
  // A number names a position only when it is whole (1.5 is a key of its own).
  const auto whole = key.asInteger();
  if (!whole || *whole < 1 || *whole > static_cast<std::int64_t>(list_.size())) return 0;
  return *whole;
}

Value LoadedNodes::OutsideGet(const Value& key) const {
  if (const std::int64_t at = Position(key)) return list_[static_cast<std::size_t>(at - 1)];
  return others_->rawget(key);
}

void LoadedNodes::OutsideSet(const Value& key, Value value) {
  if (const std::int64_t at = Position(key)) {
    if (!value.isAbsent()) {
      list_[static_cast<std::size_t>(at - 1)] = std::move(value);
      return;
    }
    // The list ends before the position; what followed it is kept under its number.
    for (std::size_t i = static_cast<std::size_t>(at); i < list_.size(); ++i)
      others_->rawset(Value::integer(static_cast<std::int64_t>(i + 1)), std::move(list_[i]));
    // Writing absent at 3 in a list of 5 has put elements 4 and 5 beside it under their numbers;
    // the list now keeps 2.
    list_.resize(static_cast<std::size_t>(at - 1));
    return;
  }
  const auto whole = key.asInteger();
  const bool next = whole && *whole == static_cast<std::int64_t>(list_.size()) + 1;
  if (next && !value.isAbsent()) {
    // The number may already have a value beside the list; clearing it keeps the key out of both
    // parts at once.
    others_->rawset(key, Value());
    list_.push_back(std::move(value));
    TakeFollowersIntoList();
    return;
  }
  others_->rawset(key, std::move(value));
}

// Numbers kept beside the list that now continue it join it.
void LoadedNodes::TakeFollowersIntoList() {
  for (;;) {
    const Value key = Value::integer(static_cast<std::int64_t>(list_.size()) + 1);
    Value follower = others_->rawget(key);
    // Stops at the first gap. With 1..2 listed and 4 and 5 beside them, writing 3 draws both in
    // and the length is 5.
    if (follower.isAbsent()) return;
    others_->rawset(key, Value());
    list_.push_back(std::move(follower));
  }
}

std::int64_t LoadedNodes::OutsideLength() const {
  return static_cast<std::int64_t>(list_.size());
}

std::vector<std::pair<Value, Value>> LoadedNodes::OutsideEntries() const {
  std::vector<std::pair<Value, Value>> entries;
  entries.reserve(list_.size());
  for (std::size_t i = 0; i < list_.size(); ++i)
    entries.emplace_back(Value::integer(static_cast<std::int64_t>(i + 1)), list_[i]);
  for (const auto& entry : *others_) entries.push_back(entry);
  return entries;
}

}  // namespace glimmora::bundle_loading
