#include "bundle_loading/stored_ids.h"

namespace glimmora::bundle_loading {

StoredIds::StoredIds() {
  KeepEntriesOutside();
}

void StoredIds::Expect(std::size_t writes) {
  if (!settled_) pending_.reserve(pending_.size() + writes);
}

void StoredIds::Take(Value id, Value object) {
  // A text id is written as rawset writes it into a table kept outside; any other key goes through
  // rawset for the same form (a whole number 1.0 is the key 1).
  if (!id.isString()) return rawset(id, std::move(object));
  if (settled_) return entries_->rawset(std::move(id), std::move(object));
  pending_.emplace_back(std::move(id), std::move(object));
}

void StoredIds::Settle() const {
  if (settled_) return;
  settled_ = true;
  entries_->reserve(0, pending_.size());
  for (auto& [key, value] : pending_) entries_->rawset(std::move(key), std::move(value));
  pending_.clear();
  pending_.shrink_to_fit();
}

Value StoredIds::OutsideGet(const Value& key) const {
  Settle();
  return entries_->rawget(key);
}

void StoredIds::OutsideSet(const Value& key, Value value) {
  if (settled_) {
    entries_->rawset(key, std::move(value));
  } else {
    pending_.emplace_back(key, std::move(value));
  }
}

std::int64_t StoredIds::OutsideLength() const {
  Settle();
  return entries_->length();
}

std::vector<std::pair<Value, Value>> StoredIds::OutsideEntries() const {
  Settle();
  std::vector<std::pair<Value, Value>> entries;
  for (const auto& entry : *entries_) entries.push_back(entry);
  return entries;
}

}  // namespace glimmora::bundle_loading
