#include "bundle_loading/member_collect.h"

#include <array>
#include <type_traits>

#include "bundle_loading/deserialization.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::bundle_loading {
namespace {

constexpr std::string_view kReferenceIdKey = "__reference_uuid";
constexpr std::string_view kTypeNameKey = "__typename";
// Room made for the members collected from one record before any is stored: what a typical engine
// object's record holds, its children and its id.
constexpr std::size_t kCollectedMembers = 12;
// Classes of up to this many members (bases included) find them all in one pass over a record read
// in place; larger ones look each member up.
constexpr std::size_t kScannedMembers = 48;

void Store(const TablePtr& out, const Value& key, Value value, const NativeMember*) {
  out->rawset(key, std::move(value));
}
void Store(MemberList& out, const Value& key, Value value, const NativeMember* member) {
  out.Set(key, std::move(value), member);
}
void Reserve(const TablePtr& out, std::size_t count) {
  out->reserve(0, count);
}
void Reserve(MemberList& out, std::size_t count) {
  out.reserve(count);
}

// One collected member: a nested record by its reader, with the object as host and owner (`self`
// is made on the first such read), a plain value as stored.
template <class Out>
void CollectField(const NativePtr& native, Value& self, const NativeMember& member, const RecordField& stored,
                  Out& out, const Value& nodes, const Value& referenceinfo) {
  if (stored.isAbsent()) return;
  if (!stored.isRecord()) {
    Store(out, member.key, stored.plain(), &member);
    return;
  }
  if (self.isAbsent()) self = Value(native);
  const Value current = member.get ? member.get(*native) : Value();
  Value read = ReadRecordView(stored.record(), self, current, member.key, nodes, referenceinfo, self);
  if (!read.isAbsent()) Store(out, member.key, std::move(read), &member);
}

// The class's members in order, when they are few enough to be found in one pass.
struct ClassMembers {
  std::array<const NativeMember*, kScannedMembers> members;
  std::array<std::string_view, kScannedMembers> names;
  std::size_t count = 0;
  bool fits = true;
};

template <class Out>
const NativeMember* Collect(const NativePtr& native, const RecordView& attributes, Out& out,
                            const Value& nodes, const Value& referenceinfo, std::string_view skip) {
  const value::ClassTable& classes = runtime::Current().Get<value::ClassTable>();
  Value self;
  const NativeMember* skipped = nullptr;
  Reserve(out, kCollectedMembers);
  ClassMembers list;
  classes.ForEachMember(*native, [&](const NativeMember& member) {
    if (list.count == kScannedMembers || member.name == kTypeNameKey) {
      list.fits = false;  // "__typename" names the type, not a member the pass can find
      return;
    }
    list.members[list.count] = &member;
    list.names[list.count] = member.name;
    ++list.count;
  });
  const EntryView* entry = attributes.entry();
  std::array<std::int64_t, kScannedMembers> positions{};
  if (!list.fits || entry == nullptr || !entry->FindLastOf(list.names.data(), list.count, positions.data())) {
    // Member by member, each looked up by name.
    classes.ForEachMember(*native, [&](const NativeMember& member) {
      if (member.name == skip) {
        if (skipped == nullptr) skipped = &member;
        return;
      }
      CollectField(native, self, member, attributes.Get(member.key), out, nodes, referenceinfo);
    });
    return skipped;
  }
  for (std::size_t i = 0; i < list.count; ++i) {
    const NativeMember& member = *list.members[i];
    if (member.name == skip) {
      if (skipped == nullptr) skipped = &member;
      continue;
    }
    const std::int64_t at = positions[i];
    if (at == 0) continue;
    if constexpr (std::is_same_v<Out, MemberList>) {
      if (entry->StoredKind(at) == FDatatype::DT_STRING) {
        if (auto text = entry->String(at)) out.SetText(member.key, *text, &member);
        continue;
      }
    }
    CollectField(native, self, member, attributes.FieldAt(at), out, nodes, referenceinfo);
  }
  return skipped;
}

}  // namespace

const NativeMember* CollectNativeMembers(const NativePtr& native, const RecordView& attributes,
                                         const TablePtr& out, const Value& nodes, const Value& referenceinfo,
                                         std::string_view skip) {
  return Collect(native, attributes, out, nodes, referenceinfo, skip);
}

const NativeMember* CollectNativeMembers(const NativePtr& native, const RecordView& attributes,
                                         MemberList& out, const Value& nodes, const Value& referenceinfo,
                                         std::string_view skip) {
  return Collect(native, attributes, out, nodes, referenceinfo, skip);
}

void CarryId(const RecordView& attributes, const TablePtr& out) {
  Value uuid = attributes.GetOnce(kReferenceIdKey).value();
  if (!uuid.isAbsent()) out->rawset(Value(kReferenceIdKey), std::move(uuid));
}

void CarryId(const RecordView& attributes, MemberList& out) {
  Value uuid = attributes.GetOnce(kReferenceIdKey).value();
  if (!uuid.isAbsent()) out.SetReferenceId(std::move(uuid));
}

}  // namespace glimmora::bundle_loading
