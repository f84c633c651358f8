#pragma once
// StraightWriter: a bundle's stored form written straight from the objects' members, by the bundle
// writer's rules (bundle_system.h), without making the info entries, nor the containers of a node's
// parts (a member's parts, value/native_members.h). A native object with a type writer, one stored
// as a prefab instance, a script object and a value stored by a field writer are written through
// their entries, which the form then stores as it stores entries.
//
// The form is a parameter: the memory form's tables (memory_form_writer.h) or a binary bundle's
// bytes (bundle_buffer_writer.h). A form gives
//   Form::Map                     one class being written: Map(Form&, parentName, fields), then
//                                 TypeName(v), Uuid(v), Number(key, d), Boolean(key, b), Text(key, v),
//                                 Reference(key, id), Class(key, child) (the child finished and stored)
//                                 and Repeats() (the class may be given a key twice);
//   Entry(into, key, entry)       an info entry stored as the form stores entries;
//   Memberless(into, key, typeName, value)  the same for an entry without members;
//   Maths(into, key, names, components, count)  a maths value: its kind's name, then its components.
// Only the form's own files include this header, where the template is instantiated.
#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/bundle/bundle_hooks.h"
#include "core/bundle/bundle_system.h"
#include "core/bundle/maths_entry.h"
#include "core/bundle/written_objects.h"
#include "core/global_flags.h"
#include "core/value_names.h"
#include "value/class_table.h"
#include "value/native_members.h"
#include "value/native_object.h"
#include "value/table.h"

namespace glimmora::core::bundle {

bool NonEmptyText(const Value& value);

template <class Form>
class StraightWriter {
 public:
  using Map = typename Form::Map;

  StraightWriter(BundleSystem& system, Form& form)
      : system_(system), form_(form), byPrefab_(system.SerializeByPrefab && Flags().editor) {}

  // Whether the root is written as a class of its own (a native object or a plain container, neither
  // stored through an entry); any other root is for its entry to write.
  bool WritesAsClass(const Value& root) {
    if (isNil(root)) return false;
    if (const NativePtr native = root.asHandle()) return !ThroughEntry(*native, PlanOf(*native));
    return root.isTable() && !IsScriptObject(root);
  }
  // The root under the (absent) key into `held`.
  void WriteRoot(const Value& root, Map& held) { NotReference(root, Value(), held); }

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
    bool repeats = false;         // two of its members share a key
    const value::NativeMember* prefabPath = nullptr;
    std::vector<PlannedMember> members;
  };

  const TypePlan& PlanOf(const NativeObject& object) {
    auto [at, made] = plans_.try_emplace(object.RTTI());
    TypePlan& plan = at->second;
    if (!made) return plan;
    const std::string typeName = object.GetTypeName();
    plan.typeName = Value(typeName);
    plan.throughEntries = system_.FindTypeWriter(typeName) != nullptr;
    const value::ClassTable& classes = system_.classes_;
    plan.prefabPath = classes.Lookup(object, "PrefabPath");
    classes.ForEachMember(object, [&](const value::NativeMember& member) {
      // A member's kind is its name's: a base's member under a name its type uses again takes the type's.
      const value::NativeMember* named = classes.Lookup(object, member.name);
      const Value key = member.key.isAbsent() ? Value(member.name) : member.key;
      for (const PlannedMember& planned : plan.members) plan.repeats = plan.repeats || planned.key == key;
      plan.members.push_back(
          {&member, key, named != nullptr && named->memberType == MemberType::MT_REFRENCE});
    });
    return plan;
  }

  bool ThroughEntry(const NativeObject& object, const TypePlan& plan) const {
    if (plan.throughEntries) return true;
    return byPrefab_ && plan.prefabPath && plan.prefabPath->get && NonEmptyText(plan.prefabPath->get(object));
  }

  void Member(const Value& value, const Value& owner, const Value& key, Map& into) {
    if (system_.IsReferenceMember(owner, key)) return Reference(value, key, into);
    NotReference(value, key, into);
  }

  void NotReference(const Value& value, const Value& key, Map& into) {
    if (value.isHandle() || value.isTable()) {
      if (isNil(value)) return;
      const NativePtr native = value.asHandle();
      const TypePlan* plan = native ? &PlanOf(*native) : nullptr;
      if (plan) {
        if (ThroughEntry(*native, *plan)) return ThroughEntries(value, key, into);
      } else if (IsScriptObject(value)) {
        return ThroughEntries(value, key, into);
      }
      const BundleSystem::PathStep step(system_, value, key);
      if (!step.entered()) return;
      if (plan) return Native(native, *plan, key, into);
      return Container(value.asTable(), key, into);
    }
    if (value.isInteger()) {
      if (const FieldWriter* writer = FieldWriterOf(key)) return Field(*writer, value, key, into);
    }
    if (value.isNumeric()) return into.Number(key, value.asNumber().value_or(0.0));
    if (value.isBoolean()) return into.Boolean(key, value.truthy());
    if (value.isString()) return into.Text(key, value);
    const FieldWriter* writer = FieldWriterOf(key);
    if (IsMathsValue(value) && !writer) return Maths(value, key, into);
    // Anything else only through the field writer under its key.
    if (writer) Field(*writer, value, key, into);
  }

  void Field(const FieldWriter& writer, const Value& value, const Value& key, Map& into) {
    auto [typeName, stored] = writer(value);
    if (!typeName.isString()) return;
    form_.Memberless(into, key, typeName, stored);
  }

  void Reference(const Value& value, const Value& key, Map& into) {
    if (isNil(value)) return;
    if (value.isHandle() || IsScriptObject(value)) return into.Reference(key, StaticIdOf(value));
    if (const Table* list = value.tablePointer()) {
      Map map(form_, key, list->count() + 1);
      map.TypeName(table_);
      for (const auto& [k, element] : *list) {
        // A released target is left out like an absent one.
        if (isNil(element)) continue;
        map.Reference(k, StaticIdOf(element));
      }
      return into.Class(key, map);
    }
    if (value.isNumeric()) into.Number(key, value.asNumber().value_or(0.0));
    // A text or a boolean declared as a reference has no stored form; it is left out.
  }

  void Native(const NativePtr& object, const TypePlan& plan, const Value& key, Map& into) {
    Map map(form_, key, plan.members.size() + 2);
    if (plan.repeats) map.Repeats();
    map.TypeName(plan.typeName);
    map.Uuid(object->GetStaticID());
    for (const PlannedMember& planned : plan.members) {
      const value::NativeMember& member = *planned.member;
      if (member.parts && !planned.reference) {
        Parts(*object, member, planned.key, map);
        continue;
      }
      const Value value = member.get ? member.get(*object) : Value();
      if (planned.reference) {
        Reference(value, planned.key, map);
      } else {
        NotReference(value, planned.key, map);
      }
    }
    into.Class(key, map);
  }

  void Container(const TablePtr& table, const Value& key, Map& into) {
    Map map(form_, key, table->count() + 1);
    map.Repeats();  // nodes are stored under their names, which may repeat
    map.TypeName(table_);
    const Value owner(table);
    // A plain table has no member kinds to ask for, unless it offers the question.
    const bool asks = Offers(owner, "isMemberTypeReference");
    for (const auto& [k, v] : *table) {
      if (asks) {
        Value name;
        if (const Value* at = ElementKey(k, v, name)) Member(v, owner, *at, map);
      } else {
        Element(k, v, map);
      }
    }
    into.Class(key, map);
  }

  // The container a member's getter would make, written from its parts as that container's walk
  // gives them (a fresh plain table: nothing in it asks for member kinds, and it cannot contain itself).
  void Parts(const NativeObject& object, const value::NativeMember& member, const Value& key, Map& into) {
    Map map(form_, key, 4);
    map.Repeats();
    map.TypeName(table_);
    member.parts(object, [&](const Value& k, const Value& v) { Element(k, v, map); });
    into.Class(key, map);
  }

  // The key an element of a container is stored under: a node's name for a node, null for a node on
  // an editor layer (left out), else its own key.
  const Value* ElementKey(const Value& key, const Value& element, Value& name) const {
    const SceneTreeAccess& trees = system_.trees_;
    NativeObject* native = element.handlePointer();
    if (!native || !trees.childNode || isNil(element)) return &key;
    switch (trees.childNode(*native, name)) {
      case ChildNode::LeftOut:
        return nullptr;
      case ChildNode::Named:
        return &name;
      case ChildNode::No:
        break;
    }
    return &key;
  }

  void Element(const Value& key, const Value& element, Map& into) {
    Value name;
    if (const Value* at = ElementKey(key, element, name)) NotReference(element, *at, into);
  }

  // Its kind name, then a number per component.
  void Maths(const Value& value, const Value& key, Map& into) {
    std::vector<Value>& names = mathsNames_[static_cast<std::size_t>(value.kind())];
    std::array<float, kMostMathsComponents> components{};
    const std::size_t count = MathsComponents(value, components);
    if (names.empty()) {
      names.emplace_back(KindName(value.kind()));
      for (std::size_t i = 0; i < count; ++i) names.emplace_back(MathsComponentName(value.kind(), i));
    }
    form_.Maths(into, key, names, components, count);
  }

  void ThroughEntries(const Value& value, const Value& key, Map& into) {
    const TablePtr held = Table::Make();
    system_.WriteValue(value, key, held, {});
    const Value entry = key.isAbsent() ? held->at(1) : held->rawget(key);
    if (const Table* member = entry.tablePointer()) form_.Entry(into, key, *member);
  }

  const FieldWriter* FieldWriterOf(const Value& key) const {
    const std::string* name = key.asString();
    return name != nullptr ? system_.fieldWriters_.Find(*name) : nullptr;
  }

  BundleSystem& system_;
  Form& form_;
  bool byPrefab_;
  Value table_{"table"};
  std::unordered_map<const value::NativeTypeRecord*, TypePlan> plans_;
  std::array<std::vector<Value>, static_cast<std::size_t>(value::Kind::Count)>
      mathsNames_;  // by kind: its name, then its components'
};

}  // namespace glimmora::core::bundle
