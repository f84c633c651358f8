#pragma once
// MemberList: the members a reader collected for one engine object, in the order they were read, as
// a member filler with a list form takes them (bundle_system.h). It holds what a table of them would
// hold, in the same order, without making the table: a key set again keeps its place and takes the
// new value, an absent value takes the key out. Each entry may name the registered member its value
// was read for, so that the filler stores it without looking the name up again.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/value_names.h"
#include "value/native_members.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::core::bundle {

// Values under stored keys, in stored order, as a reader collected them (the children of a node).
struct KeyedValue {
  std::string_view key;  // a text key as stored; the reader keeps the buffer it lies in
  Value value;
};
using KeyedValues = std::vector<KeyedValue>;

class MemberList {
 public:
  // A value as read, or one of three forms that a reader hands on as they are and a filler may take
  // as they are (AsValue makes the value a table would hold):
  //   text     a stored text, read where it lies (the reader keeps the buffer);
  //   keyed    values under their stored keys, in order (the reader keeps the list);
  //   current  what the member holds on `owner` now: the record read gives that value back as it is.
  struct Entry {
    Value key;
    Value value;
    const NativeMember* member = nullptr;  // the registered member read for this key, if any
    std::optional<std::string_view> text;
    const KeyedValues* keyed = nullptr;
    const NativeObject* owner = nullptr;

    bool isStored() const { return text.has_value() || keyed != nullptr || owner != nullptr; }
    Value AsValue() const;
    // The key: the member's name as its shared text where the reader gave no key of its own.
    const Value& Key() const { return key.isAbsent() && member != nullptr ? member->key : key; }
  };

  void reserve(std::size_t count) { entries_.reserve(count); }
  // Empties the list (and its stored id), keeping its room for the next record.
  void clear() {
    entries_.clear();
    referenceId_ = Value();
  }
  void Set(Value key, Value value, const NativeMember* member = nullptr);
  // The same for a stored text, and for values under stored keys (see Entry).
  void SetText(Value key, std::string_view text, const NativeMember* member);
  void SetKeyed(Value key, const KeyedValues& values, const NativeMember* member);
  // The member's current value on the object (the member has a getter).
  void SetCurrent(const NativeMember& member, const NativeObject& owner);
  void AppendKeyed(const NativeMember& member, const KeyedValues& values);
  // Set for a member the list does not hold yet (a reader that collects each member once), under
  // the member's name.
  void Append(const NativeMember& member, Value value);
  void AppendText(const NativeMember& member, std::string_view text);
  void AppendCurrent(const NativeMember& member, const NativeObject& owner);
  // The value under a text key (a stored form made a value); absent when there is none.
  Value Get(std::string_view key) const;
  // The entry under a text key, or null.
  const Entry* Find(std::string_view key) const;

  std::size_t size() const { return entries_.size(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  // The entries as a table, in order: for a filler that takes a table.
  TablePtr ToTable() const;

  // The record's stored "__reference_uuid", kept beside the members: the object takes it before
  // it is filled, and no filler sees it. Setting it takes out a member stored under that key.
  void SetReferenceId(Value id);
  const Value& ReferenceId() const { return referenceId_; }

 private:
  // The entry under the key, or a new one at the end.
  Entry& Slot(const Value& key, const NativeMember* member);

  std::vector<Entry> entries_;
  Value referenceId_;
};

}  // namespace glimmora::core::bundle
