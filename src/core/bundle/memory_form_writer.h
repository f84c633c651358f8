#pragma once
// The memory form of a bundle written straight from the objects' members, by the bundle writer's
// rules (bundle_system.h) and into the same tables that the writer's info entries would give
// (memory_form.h), without making the entries, nor the containers of a node's parts (a member's
// parts, value/native_members.h). A native object with a type writer, one stored as a
// prefab instance, a script object and a value stored by a field writer are written through their
// entries, which are then stored as the entries' form is.
#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "core/bundle/bundle_hooks.h"
#include "core/bundle/form_map.h"
#include "core/value_names.h"
#include "value/native_members.h"
#include "value/table.h"

namespace glimmora::value {
class NativeTypeRecord;
}

namespace glimmora::core::bundle {

class BundleSystem;

class MemoryFormWriter {
 public:
  explicit MemoryFormWriter(BundleSystem& system);
  // The form's list of the root (no write notifications: SerializeToMemoryTable sends them).
  TablePtr Write(const Value& root);

 private:
  struct PlannedMember {
    const value::NativeMember* member;
    Value key;
    bool reference;
  };
  // What a write needs of a native type, found once a write.
  struct TypePlan {
    Value typeName;
    bool throughEntries = false;  // a type writer stores it
    const value::NativeMember* prefabPath = nullptr;
    std::vector<PlannedMember> members;
  };
  const TypePlan& PlanOf(const NativeObject& object);
  void Member(const Value& value, const Value& owner, const Value& key, FormMap& into);
  void NotReference(const Value& value, const Value& key, FormMap& into);
  void Reference(const Value& value, const Value& key, FormMap& into);
  void Native(const NativePtr& object, const TypePlan& plan, const Value& key, FormMap& into);
  void Container(const TablePtr& table, const Value& key, FormMap& into);
  void Parts(const NativeObject& object, const value::NativeMember& member, const Value& key, FormMap& into);
  const Value* ElementKey(const Value& key, const Value& element, Value& name) const;
  void Element(const Value& key, const Value& element, FormMap& into);
  void Maths(const Value& value, const Value& key, FormMap& into);
  void ThroughEntries(const Value& value, const Value& key, FormMap& into);
  void Field(const FieldWriter& writer, const Value& value, const Value& key, FormMap& into);
  const FieldWriter* FieldWriterOf(const Value& key) const;

  BundleSystem& system_;
  FormWriting writing_;
  bool byPrefab_;
  std::unordered_map<const value::NativeTypeRecord*, TypePlan> plans_;
  std::array<std::vector<Value>, static_cast<std::size_t>(value::Kind::Count)>
      mathsNames_;  // by kind: its name, then its components'
};

}  // namespace glimmora::core::bundle
