#pragma once
// MemberList: the members a reader collected for one engine object, in the order they were read, as
// a member filler with a list form takes them (bundle_system.h). It holds what a table of them would
// hold, in the same order, without making the table: a key set again keeps its place and takes the
// new value, an absent value takes the key out. Each entry may name the registered member its value
// was read for, so that the filler stores it without looking the name up again.
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/value_names.h"
#include "value/native_members.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::core::bundle {

class MemberList {
 public:
  struct Entry {
    Value key;
    Value value;
    const NativeMember* member = nullptr;  // the registered member read for this key, if any
  };

  void reserve(std::size_t count) { entries_.reserve(count); }
  void Set(Value key, Value value, const NativeMember* member = nullptr);
  // The value under a text key; absent when there is none.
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
  std::vector<Entry> entries_;
  Value referenceId_;
};

}  // namespace glimmora::core::bundle
