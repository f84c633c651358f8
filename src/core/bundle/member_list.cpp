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

Value MemberList::Entry::AsValue() const {
  if (text) return Value(*text);
  if (owner != nullptr) return member && member->get ? member->get(*owner) : Value();
  if (keyed != nullptr) {
    TablePtr table = Table::Make(0, keyed->size());
    for (const KeyedValue& entry : *keyed) table->rawset(entry.key, entry.value);
    return Value(table);
  }
  return value;
}

void MemberList::Set(Value key, Value value, const NativeMember* member) {
  const auto same = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& entry) { return SameKey(entry.Key(), key); });
  if (same == entries_.end()) {
    if (!value.isAbsent()) {
      Entry& entry = entries_.emplace_back();
      entry.key = std::move(key);
      entry.value = std::move(value);
      entry.member = member;
    }
  } else if (value.isAbsent()) {
    entries_.erase(same);
  } else {
    same->value = std::move(value);  // the first member read for the key stays the one it names
    same->text.reset();
    same->keyed = nullptr;
    same->owner = nullptr;
  }
}

MemberList::Entry& MemberList::Slot(const Value& key, const NativeMember* member) {
  for (Entry& entry : entries_) {
    if (!SameKey(entry.Key(), key)) continue;
    entry.value = Value();
    entry.text.reset();
    entry.keyed = nullptr;
    entry.owner = nullptr;
    return entry;
  }
  Entry& entry = entries_.emplace_back();
  entry.key = key;
  entry.member = member;
  return entry;
}

void MemberList::SetText(Value key, std::string_view text, const NativeMember* member) {
  Slot(key, member).text = text;
}

void MemberList::SetKeyed(Value key, const KeyedValues& values, const NativeMember* member) {
  Slot(key, member).keyed = &values;
}

void MemberList::SetCurrent(const NativeMember& member, const NativeObject& owner) {
  Slot(member.key, &member).owner = &owner;
}

// The appends make their entry in place: a reader appends every member of thousands of records.
void MemberList::Append(const NativeMember& member, Value value) {
  if (value.isAbsent()) return;
  Entry& entry = entries_.emplace_back();
  entry.value = std::move(value);
  entry.member = &member;
}

void MemberList::AppendKeyed(const NativeMember& member, const KeyedValues& values) {
  Entry& entry = entries_.emplace_back();
  entry.member = &member;
  entry.keyed = &values;
}

void MemberList::AppendCurrent(const NativeMember& member, const NativeObject& owner) {
  Entry& entry = entries_.emplace_back();
  entry.member = &member;
  entry.owner = &owner;
}

void MemberList::AppendText(const NativeMember& member, std::string_view text) {
  Entry& entry = entries_.emplace_back();
  entry.member = &member;
  entry.text = text;
}

const MemberList::Entry* MemberList::Find(std::string_view key) const {
  for (const Entry& entry : entries_) {
    if (const std::string* text = entry.Key().asString(); text && *text == key) return &entry;
  }
  return nullptr;
}

Value MemberList::Get(std::string_view key) const {
  const Entry* entry = Find(key);
  return entry ? entry->AsValue() : Value();
}

void MemberList::SetReferenceId(Value id) {
  if (Find(kReferenceIdKey) != nullptr) Set(Value(kReferenceIdKey), Value());
  referenceId_ = std::move(id);
}

TablePtr MemberList::ToTable() const {
  TablePtr table = Table::Make(0, entries_.size());
  for (const Entry& entry : entries_) table->rawset(entry.Key(), entry.AsValue());
  return table;
}

}  // namespace glimmora::core::bundle
