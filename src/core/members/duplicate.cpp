/*
 * Copies a script object by recursion. Copy sorts each value by its kind and descriptor and hands
 * lists to CopyList, script objects to CopyObject and native handles to CopyNative; the first two
 * come back to Copy one level deeper. No record of visited objects is kept, so the depth limit is
 * what ends a cycle, and a record reached through two members is copied twice. The clones table is
 * only read.
 */
#include "core/members/duplicate.h"

#include <string>

#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/rtti_manager.h"
#include "core/types/descriptor.h"
#include "core/types/script_types.h"
#include "runtime/runtime.h"
#include "value/error.h"

namespace glimmora::core {
namespace {

// The starting object has depth 0, so depth 100 is still copied and 101 raises.
constexpr int kMaxDepth = 100;

Value Copy(const Value& v, const Value& descriptor, const TablePtr& clones, int depth);

Value CopyNative(const NativePtr& h, const Value& descriptor, const TablePtr& clones);

// referenceList: the reference-list descriptor, whose native elements map through the clones as
// single references do; absent for lists of values.
Value CopyList(const Table& list, const Value& referenceList, const TablePtr& clones, int depth) {
  auto copy = Table::Make();
  for (std::int64_t i = 1;; ++i) {
    Value element = list.rawget(i);
    if (element.isAbsent()) break;
    NativePtr h = element.asHandle();
    copy->push(h && !referenceList.isAbsent() ? CopyNative(h, referenceList, clones)
                                              : Copy(element, Value(), clones, depth + 1));
  }
  return Value(copy);
}

Value CopyObject(const Value& v, const Table& source, const TablePtr& clones, int depth) {
  const Value name = source.get("__name");
  Value made = runtime::Current().Get<RttiManager>().Newinstance(name);
  TablePtr copy = made.asTable();
  if (!copy) throw Error("_Duplicate: the type " + GetTypeNameText(v) + " cannot be created by name");
  const ClassPtr& cls = copy->classLink();
  TablePtr members = cls ? cls->get("__members").asTable() : nullptr;
  // Without a member list there is nothing to carry over, and the object stays as Newinstance made
  // it.
  if (!members) return made;
  for (std::int64_t i = 1; i <= members->length(); ++i) {
    const Value member = members->at(i);
    const std::string* key = member.asString();
    if (!key) continue;
    copy->set(member, Copy(source.get(member), GetTypeInfomation(v, *key), clones, depth + 1));
  }
  return made;
}

Value CopyNative(const NativePtr& h, const Value& descriptor, const TablePtr& clones) {
  // References are settled before the released test, so a released handle is still mapped or
  // shared here, while an owned one comes out absent.
  if (!descriptor.isAbsent() && types::IsMemberTypeReference(descriptor)) {
    Value replacement = clones ? clones->rawget(h->GetStaticID()) : Value();
    return replacement.isAbsent() ? Value(h) : replacement;
  }
  if (h->isReleased()) return Value();
  return Value(h->Duplicate());
}

Value Copy(const Value& v, const Value& descriptor, const TablePtr& clones, int depth) {
  if (depth > kMaxDepth)
    throw Error("_Duplicate: records nested deeper than " + std::to_string(kMaxDepth) + " (a cycle?)");
  if (v.isTable() && !v.isClass()) {
    const Table& record = *v.tablePointer();
    const Table* d = descriptor.tablePointer();
    const types::ScriptTypeCatalogue& catalogue = types::ScriptTypes();
    if (d && (Is(*d, catalogue.ArrayType) || Is(*d, catalogue.FilePathArrayType)))
      return CopyList(record, Value(), clones, depth);
    if (d && Is(*d, catalogue.ReferenceArrayType)) return CopyList(record, descriptor, clones, depth);
    // The list tests must come first: a list has no type name and would end here as absent.
    if (record.get("__name").isAbsent()) return Value();
    return CopyObject(v, record, clones, depth);
  }
  if (NativePtr h = v.asHandle()) return CopyNative(h, descriptor, clones);
  return v;
}

}  // namespace

Value _Duplicate(const Value& self, const TablePtr& clones) {
  return Copy(self, Value(), clones, 0);
}

}  // namespace glimmora::core
