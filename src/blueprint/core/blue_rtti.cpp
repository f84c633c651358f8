/*
 * Keeps the type entries in a vector with a map from key to position beside it, and serves the
 * value operations by finding a type's entry and calling the function stored there. Making a
 * default, a copy or a run-time value asks for the array flag first; copies and run-time values of
 * an array come from running the same operation on each element with the element type. Other types
 * go through LookUp, and an entry that lacks the wanted function gives an absent value. The
 * constructor registers the built-in types, so they are there before the first lookup.
 */
#include "blueprint/core/blue_rtti.h"

#include <exception>

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "core/rtti_manager.h"
#include "core/types/pins/type_names.h"
#include "core/types/script_types.h"
#include "value/error.h"

namespace glimmora::blueprint {

namespace {

// The four marker types, whose values are never copied.
bool IsMarkerValue(const value::Value& value) {
  const value::Table* t = value.tablePointer();
  // Only an instance can be a marker value, so class records and tables without a class link drop
  // out first. The value's own class is compared by identity, so an instance of a class derived
  // from a marker class does not count.
  if (!t || t->isClassRecord() || !t->classLink()) return false;
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const value::ClassRecord* cls = t->classLink().get();
  return cls == c.NotNullType.get() || cls == c.NoneType.get() || cls == c.AnyType.get() ||
         cls == c.AnyArrayType.get();
}

// Call this only for a value that IsMarkerValue accepts: the table pointer is used without a test.
value::Value FreshMarkerLike(const value::Value& value) {
  return value::Value(core::Construct(value.tablePointer()->classLink()));
}

// A new list of what `make` gives for each element of the given list, in order; absent results are
// left out. Anything but a list gives an empty list.
template <class Make>
value::Value EachElement(const value::Value& value, Make&& make) {
  value::TablePtr list = value::Table::Make();
  if (value::TablePtr source = value.asTable()) {
    for (std::int64_t i = 1; i <= source->length(); ++i) {
      value::Value made = make(source->at(i));
      // Leaving out an absent result closes the gap: if the second of three elements gives
      // nothing, the new list has length 2 and the third element stands at index 2.
      if (!made.isAbsent()) list->push(std::move(made));
    }
  }
  return value::Value(list);
}

}  // namespace

BlueRtti::BlueRtti(runtime::Runtime& rt)
    : nativeTypes_(rt.Get<core::RttiManager>()), classIdPattern_(std::string(blueprint_defined::REGULAR)) {
  // A failure is logged and goes no further, so the registry is still made, with whatever entries
  // were registered before the fault.
  try {
    RegisterBuiltinTypes(*this, rt);
  } catch (const std::exception& e) {
    core::ERROR(std::string("the built-in blueprint types (blueprint/core/builtin_types) failed to load: ") +
                e.what());
  }
}

BlueRtti::~BlueRtti() = default;

// ---- entries ----

const RttiEntry* BlueRtti::FindEntry(std::string_view key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

RttiEntry* BlueRtti::MutableEntry(std::string_view key) {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void BlueRtti::EraseEntry(std::string_view key) {
  auto it = index_.find(key);
  if (it == index_.end()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
  // The erase moves each later entry down by one, so their positions in the map no longer fit and
  // the map is built anew. Erasing position 1 of 4 turns 2 and 3 into 1 and 2. Entry pointers
  // handed out earlier must not be used after this.
  index_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

const std::vector<std::pair<std::string, RttiEntry>>& BlueRtti::GetMap() const {
  core::ERROR("return map");
  return entries_;
}

std::string BlueRtti::GetRealTypeName(const value::Value& type) const {
  return core::types::pins::GetRealTypeName(type);
}

// The pointer returned leads into entries_ or defaultCpp_, so use it at once: a registration or an
// erase can move the entries.
const RttiEntry* BlueRtti::LookUp(const value::Value& type) {
  value::Value current = type;
  while (!current.isAbsent()) {
    if (const RttiEntry* entry = FindEntry(GetRealTypeName(current))) return entry;
    // Tested at each step of the climb, after the entry search. A script type without an entry
    // whose chain reaches a native type therefore ends at the fallback too, while a native type
    // with its own entry never gets this far. Without a fallback the search ends in the error
    // below.
    if (IsNativeType(current)) {
      core::WARNING(core::GetTypeNameText(current) + ": This Class BastType not ready, use default");
      if (defaultCpp_) return &*defaultCpp_;
      break;
    }
    current = BaseTypeOf(current);
  }
  core::ERROR("assertion failed! rtti not found: " + core::GetTypeNameText(type));
  return nullptr;
}

std::optional<bool> BlueRtti::ArrayFlag(const value::Value& type) {
  std::optional<bool> flag = AnswerIsArray(type);
  if (!flag) core::ERROR("isArray empty " + core::GetTypeNameText(type));
  return flag;
}

// ---- registration ----

void BlueRtti::Register(const value::Value& type, RttiOperations ops, value::Value typeInfo) {
  RegisterWithName(GetRealTypeName(type), type, std::move(ops), std::move(typeInfo));
}

void BlueRtti::RegisterWithName(std::string_view key, const value::Value& type, RttiOperations ops,
                                value::Value typeInfo) {
  if (FindEntry(key)) throw value::Error("BlueRtti.Register duplicate " + std::string(key));
  // The size before the append is the new entry's position, so this line must come before
  // emplace_back. The duplicate test above runs before either container changes, which keeps the
  // two in step.
  index_.emplace(std::string(key), entries_.size());
  entries_.emplace_back(std::string(key), RttiEntry{std::move(ops), std::move(typeInfo), type, {}});
}

void BlueRtti::RegisterDefaultCpp(RttiOperations ops, value::Value typeInfo) {
  if (defaultCpp_) throw value::Error("RegisterDefaultCpp twice");
  // The fallback is held apart from entries_, so no key finds it and GetMap does not list it;
  // LookUp alone falls back on it.
  defaultCpp_ = RttiEntry{std::move(ops), std::move(typeInfo), {}, {}};
}

void BlueRtti::RegisterInputReflect(const value::Value& type, value::Value reflector) {
  const std::string key = GetRealTypeName(type);
  RttiEntry* entry = MutableEntry(key);
  if (!entry) throw value::Error(key + " is not registered");
  if (!entry->reflect.isAbsent()) throw value::Error(key + " registered twice");
  entry->reflect = std::move(reflector);
}

void BlueRtti::RegisterInputReflects(const value::Table& reflectors) {
  for (const auto& [key, reflector] : reflectors) {
    const std::string name = key.isString() ? *key.asString() : std::string();
    RttiEntry* entry = MutableEntry(name);
    if (!entry) throw value::Error(name + " is not registered");
    entry->reflect = reflector;
  }
}

// ---- value operations ----

value::Value BlueRtti::GetDefault(const value::Value& type) {
  std::optional<bool> array = ArrayFlag(type);
  if (!array) return {};
  // A new table for each call, so that filling one default list does not change another.
  if (*array) return value::Value(value::Table::Make());
  const RttiEntry* entry = LookUp(type);
  return entry && entry->ops.defaultOf ? entry->ops.defaultOf(type) : value::Value();
}

value::Value BlueRtti::CopyLike(const value::Value& type, const value::Value& value, bool literal) {
  // Tested before the type is looked at, so a marker value gives a fresh marker even where the
  // type is an array. Elements pass through here as well, since the array branch calls back into
  // this method.
  if (IsMarkerValue(value)) return FreshMarkerLike(value);
  std::optional<bool> array = ArrayFlag(type);
  if (!array) return {};
  if (*array) {
    const value::Value element = ElementTypeOf(type);
    return EachElement(value, [&](const value::Value& v) { return CopyLike(element, v, literal); });
  }
  const RttiEntry* entry = LookUp(type);
  if (!entry) return {};
  // If the entry lacks the chosen function the result is absent, and within an array that element
  // is then left out.
  const auto& op = literal ? entry->ops.literal : entry->ops.dup;
  return op ? op(type, value) : value::Value();
}

value::Value BlueRtti::GetLiteral(const value::Value& type, const value::Value& value) {
  return CopyLike(type, value, true);
}

value::Value BlueRtti::Dup(const value::Value& type, const value::Value& value) {
  return CopyLike(type, value, false);
}

value::Value BlueRtti::CreateArray(const value::Value& type, const value::Value& metadata,
                                   const value::Values& more) {
  value::TablePtr list = value::Table::Make();
  value::TablePtr source = metadata.asTable();
  if (!source) return value::Value(list);
  const value::Value element = ElementTypeOf(type);
  for (std::int64_t i = 1; i <= source->length(); ++i) {
    // Goes back through Create, so an element type that is itself an array reads its metadata as a
    // list in turn. The extra arguments reach each element unchanged.
    value::Value made = Create(element, source->at(i), more);
    if (!made.isAbsent()) list->push(std::move(made));
  }
  return value::Value(list);
}

value::Value BlueRtti::Create(const value::Value& type, const value::Value& metadata,
                              const value::Values& more) {
  std::optional<bool> array = ArrayFlag(type);
  if (!array) return {};
  if (*array) return CreateArray(type, metadata, more);
  const RttiEntry* entry = LookUp(type);
  return entry && entry->ops.create ? entry->ops.create(type, metadata, more) : value::Value();
}

value::Value BlueRtti::GetTypeInfo(const value::Value& type) {
  // The array flag is not asked for here: an array type is looked up by the name that array types
  // share.
  const RttiEntry* entry = LookUp(type);
  return entry ? entry->typeInfo : value::Value();
}

}  // namespace glimmora::blueprint
