#include "core/bundle/memory_form_writer.h"

#include <array>
#include <string>

#include "core/bundle/bundle_system.h"
#include "core/bundle/maths_entry.h"
#include "core/bundle/memory_form.h"
#include "core/bundle/written_objects.h"
#include "core/global_flags.h"
#include "value/class_table.h"
#include "value/native_object.h"

namespace glimmora::core::bundle {

MemoryFormWriter::MemoryFormWriter(BundleSystem& system)
    : system_(system), byPrefab_(system.SerializeByPrefab && Flags().editor) {}

TablePtr MemoryFormWriter::Write(const Value& root) {
  // An object or a container is the top class; any other root is written through its entry.
  if (!root.isHandle() && !(root.isTable() && !IsScriptObject(root)))
    return WriteMemoryForm(system_._SerializeTraverse(root), BundleSystem::Version);
  FormMap held(writing_, Value());
  NotReference(root, Value(), held);
  const TablePtr list = held.Finish();
  const TablePtr attributes = list->at(1).asTable();
  return MemoryFormOf(attributes, attributes ? attributes->rawget(writing_.storedTypeName) : Value(),
                      BundleSystem::Version);
}

const MemoryFormWriter::TypePlan& MemoryFormWriter::PlanOf(const NativeObject& object) {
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
    plan.members.push_back({&member, member.key.isAbsent() ? Value(member.name) : member.key,
                            named != nullptr && named->memberType == MemberType::MT_REFRENCE});
  });
  return plan;
}

void MemoryFormWriter::Member(const Value& value, const Value& owner, const Value& key, FormMap& into) {
  if (system_.IsReferenceMember(owner, key)) return Reference(value, key, into);
  NotReference(value, key, into);
}

void MemoryFormWriter::NotReference(const Value& value, const Value& key, FormMap& into) {
  if (value.isHandle() || value.isTable()) {
    if (isNil(value)) return;
    const NativePtr native = value.asHandle();
    const TypePlan* plan = native ? &PlanOf(*native) : nullptr;
    if (plan) {
      if (plan->throughEntries) return ThroughEntries(value, key, into);
      if (byPrefab_ && plan->prefabPath && plan->prefabPath->get &&
          NonEmptyText(plan->prefabPath->get(*native)))
        return ThroughEntries(value, key, into);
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
  if (value.isNumeric()) return into.Put(key, Num(value.asNumber().value_or(0.0)));
  if (value.isBoolean()) return into.Put(key, Bool(value.truthy()));
  if (value.isString()) return into.Text(key, value);
  const FieldWriter* writer = FieldWriterOf(key);
  if (IsMathsValue(value) && !writer) return Maths(value, key, into);
  // Anything else only through the field writer under its key.
  if (writer) Field(*writer, value, key, into);
}

void MemoryFormWriter::Field(const FieldWriter& writer, const Value& value, const Value& key, FormMap& into) {
  auto [typeName, stored] = writer(value);
  if (!typeName.isString()) return;
  AddMemberless(into, key, typeName, stored, writing_);
}

void MemoryFormWriter::Reference(const Value& value, const Value& key, FormMap& into) {
  if (isNil(value)) return;
  if (value.isHandle() || IsScriptObject(value)) return into.Reference(key, Value(StaticIdOf(value)));
  if (const Table* list = value.tablePointer()) {
    FormMap map(writing_, key, list->count() + 1);
    map.TypeName(writing_.table);
    for (const auto& [k, element] : *list) {
      // A released target is left out like an absent one.
      if (isNil(element)) continue;
      map.Reference(k, Value(StaticIdOf(element)));
    }
    return into.Put(key, Value(map.Finish()));
  }
  if (value.isNumeric()) into.Put(key, Num(value.asNumber().value_or(0.0)));
  // A text or a boolean declared as a reference has no stored form; it is left out.
}

void MemoryFormWriter::Native(const NativePtr& object, const TypePlan& plan, const Value& key,
                              FormMap& into) {
  FormMap map(writing_, key, plan.members.size() + 2);
  map.TypeName(plan.typeName);
  if (const std::string& id = object->GetStaticID(); !id.empty()) map.Uuid(Value(id));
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
  into.Put(key, Value(map.Finish()));
}

void MemoryFormWriter::Container(const TablePtr& table, const Value& key, FormMap& into) {
  FormMap map(writing_, key, table->count() + 1);
  map.TypeName(writing_.table);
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
  into.Put(key, Value(map.Finish()));
}

// The container a member's getter would make, written from its parts as that container's walk gives
// them (a fresh plain table: nothing in it asks for member kinds, and it cannot contain itself).
void MemoryFormWriter::Parts(const NativeObject& object, const value::NativeMember& member, const Value& key,
                             FormMap& into) {
  FormMap map(writing_, key, 4);
  map.TypeName(writing_.table);
  member.parts(object, [&](const Value& k, const Value& v) { Element(k, v, map); });
  into.Put(key, Value(map.Finish()));
}

// The key an element of a container is stored under: a node's name for a node, null for a node on an
// editor layer (left out), else its own key.
const Value* MemoryFormWriter::ElementKey(const Value& key, const Value& element, Value& name) const {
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

void MemoryFormWriter::Element(const Value& key, const Value& element, FormMap& into) {
  Value name;
  if (const Value* at = ElementKey(key, element, name)) NotReference(element, *at, into);
}

// Its kind name, then a number per component: nothing in it repeats or refers, so the map is made as
// it is.
void MemoryFormWriter::Maths(const Value& value, const Value& key, FormMap& into) {
  std::vector<Value>& names = mathsNames_[static_cast<std::size_t>(value.kind())];
  std::array<float, kMostMathsComponents> components{};
  const std::size_t count = MathsComponents(value, components);
  if (names.empty()) {
    names.emplace_back(KindName(value.kind()));
    for (std::size_t i = 0; i < count; ++i) names.emplace_back(MathsComponentName(value.kind(), i));
  }
  TablePtr map = Table::Make(0, count + 1);
  map->rawset(writing_.storedTypeName, names[0]);
  for (std::size_t i = 0; i < count; ++i) map->rawset(names[i + 1], Num(static_cast<double>(components[i])));
  into.Put(key, Value(std::move(map)));
}

void MemoryFormWriter::ThroughEntries(const Value& value, const Value& key, FormMap& into) {
  const TablePtr held = Table::Make();
  system_.WriteValue(value, key, held, {});
  const Value entry = key.isAbsent() ? held->at(1) : held->rawget(key);
  if (const Table* member = entry.tablePointer()) AddEntry(into, key, *member, writing_);
}

const FieldWriter* MemoryFormWriter::FieldWriterOf(const Value& key) const {
  const std::string* name = key.asString();
  return name != nullptr ? system_.fieldWriters_.Find(*name) : nullptr;
}

}  // namespace glimmora::core::bundle
