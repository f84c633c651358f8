#include "core/bundle/member_list.h"

#include <algorithm>
#include <utility>

namespace glimmora::core::bundle {

namespace {

constexpr std::string_view kReferenceIdKey = "__reference_uuid";

// Keys are nearly always texts: those compare as texts, others as values.
bool SameKey(const Value& a, const Value& b) {
  const std::string* x = a.asString();
  const std::string* y = b.asString();
  if (x && y) return *x == *y;
  return !x && !y && a == b;
}

}  // namespace

void MemberList::Set(Value key, Value value, const NativeMember* member) {
  const auto same = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& entry) { return SameKey(entry.key, key); });
  if (same == entries_.end()) {
    if (!value.isAbsent()) entries_.push_back({std::move(key), std::move(value), member});
  } else if (value.isAbsent()) {
    entries_.erase(same);
  } else {
    same->value = std::move(value);  // the first member read for the key stays the one it names
  }
}

const MemberList::Entry* MemberList::Find(std::string_view key) const {
  for (const Entry& entry : entries_) {
    if (const std::string* text = entry.key.asString(); text && *text == key) return &entry;
  }
  return nullptr;
}

Value MemberList::Get(std::string_view key) const {
  const Entry* entry = Find(key);
  return entry ? entry->value : Value();
}

void MemberList::SetReferenceId(Value id) {
  if (Find(kReferenceIdKey) != nullptr) Set(Value(kReferenceIdKey), Value());
  referenceId_ = std::move(id);
}

TablePtr MemberList::ToTable() const {
  TablePtr table = Table::Make(0, entries_.size());
  for (const Entry& entry : entries_) table->rawset(entry.key, entry.value);
  return table;
}

}  // namespace glimmora::core::bundle
