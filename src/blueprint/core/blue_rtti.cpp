#include "blueprint/core/blue_rtti.h"

#include <exception>

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/defined/bluedefined.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "core/types/pins/type_names.h"
#include "core/types/script_types.h"
#include "core/value/error.h"

namespace glimmora::blueprint {

namespace {

// The four marker types, whose values are never copied.
bool IsMarkerValue(const core::Value& value) {
  const core::Table* t = value.tablePointer();
  if (!t || t->isClassRecord() || !t->classLink()) return false;
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const core::ClassRecord* cls = t->classLink().get();
  return cls == c.NotNullType.get() || cls == c.NoneType.get() || cls == c.AnyType.get() ||
         cls == c.AnyArrayType.get();
}

core::Value FreshMarkerLike(const core::Value& value) {
  return core::Value(core::Construct(value.tablePointer()->classLink()));
}

// A new list of what `make` gives for each element of the given list, in order; absent results are
// left out. Anything but a list gives an empty list.
template <class Make>
core::Value EachElement(const core::Value& value, Make&& make) {
  core::TablePtr list = core::Table::Make();
  if (core::TablePtr source = value.asTable()) {
    for (std::int64_t i = 1; i <= source->length(); ++i) {
      core::Value made = make(source->at(i));
      if (!made.isAbsent()) list->push(std::move(made));
    }
  }
  return core::Value(list);
}

}  // namespace

BlueRtti::BlueRtti(runtime::Runtime& rt) : classIdPattern_(std::string(defined::REGULAR)) {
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
  index_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

const std::vector<std::pair<std::string, RttiEntry>>& BlueRtti::GetMap() const {
  core::ERROR("return map");
  return entries_;
}

std::string BlueRtti::GetRealTypeName(const core::Value& type) const {
  return core::types::pins::GetRealTypeName(type);
}

const RttiEntry* BlueRtti::LookUp(const core::Value& type) {
  core::Value current = type;
  while (!current.isAbsent()) {
    if (const RttiEntry* entry = FindEntry(GetRealTypeName(current))) return entry;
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

std::optional<bool> BlueRtti::ArrayFlag(const core::Value& type) {
  std::optional<bool> flag = AnswerIsArray(type);
  if (!flag) core::ERROR("isArray empty " + core::GetTypeNameText(type));
  return flag;
}

// ---- registration ----

void BlueRtti::Register(const core::Value& type, RttiOperations ops, core::Value typeInfo) {
  RegisterWithName(GetRealTypeName(type), type, std::move(ops), std::move(typeInfo));
}

void BlueRtti::RegisterWithName(std::string_view key, const core::Value& type, RttiOperations ops,
                                core::Value typeInfo) {
  if (FindEntry(key)) throw core::Error("BlueRtti.Register duplicate " + std::string(key));
  index_.emplace(std::string(key), entries_.size());
  entries_.emplace_back(std::string(key), RttiEntry{std::move(ops), std::move(typeInfo), type, {}});
}

void BlueRtti::RegisterDefaultCpp(RttiOperations ops, core::Value typeInfo) {
  if (defaultCpp_) throw core::Error("RegisterDefaultCpp twice");
  defaultCpp_ = RttiEntry{std::move(ops), std::move(typeInfo), {}, {}};
}

void BlueRtti::RegisterInputReflect(const core::Value& type, core::Value reflector) {
  const std::string key = GetRealTypeName(type);
  RttiEntry* entry = MutableEntry(key);
  if (!entry) throw core::Error(key + " is not registered");
  if (!entry->reflect.isAbsent()) throw core::Error(key + " registered twice");
  entry->reflect = std::move(reflector);
}

void BlueRtti::RegisterInputReflects(const core::Table& reflectors) {
  for (const auto& [key, reflector] : reflectors) {
    const std::string name = key.isString() ? *key.asString() : std::string();
    RttiEntry* entry = MutableEntry(name);
    if (!entry) throw core::Error(name + " is not registered");
    entry->reflect = reflector;
  }
}

// ---- value operations ----

core::Value BlueRtti::GetDefault(const core::Value& type) {
  std::optional<bool> array = ArrayFlag(type);
  if (!array) return {};
  if (*array) return core::Value(core::Table::Make());
  const RttiEntry* entry = LookUp(type);
  return entry && entry->ops.defaultOf ? entry->ops.defaultOf(type) : core::Value();
}

core::Value BlueRtti::CopyLike(const core::Value& type, const core::Value& value, bool literal) {
  if (IsMarkerValue(value)) return FreshMarkerLike(value);
  std::optional<bool> array = ArrayFlag(type);
  if (!array) return {};
  if (*array) {
    const core::Value element = ElementTypeOf(type);
    return EachElement(value, [&](const core::Value& v) { return CopyLike(element, v, literal); });
  }
  const RttiEntry* entry = LookUp(type);
  if (!entry) return {};
  const auto& op = literal ? entry->ops.literal : entry->ops.dup;
  return op ? op(type, value) : core::Value();
}

core::Value BlueRtti::GetLiteral(const core::Value& type, const core::Value& value) {
  return CopyLike(type, value, true);
}

core::Value BlueRtti::Dup(const core::Value& type, const core::Value& value) {
  return CopyLike(type, value, false);
}

core::Value BlueRtti::CreateArray(const core::Value& type, const core::Value& metadata,
                                  const core::Values& more) {
  core::TablePtr list = core::Table::Make();
  core::TablePtr source = metadata.asTable();
  if (!source) return core::Value(list);
  const core::Value element = ElementTypeOf(type);
  for (std::int64_t i = 1; i <= source->length(); ++i) {
    core::Value made = Create(element, source->at(i), more);
    if (!made.isAbsent()) list->push(std::move(made));
  }
  return core::Value(list);
}

core::Value BlueRtti::Create(const core::Value& type, const core::Value& metadata, const core::Values& more) {
  std::optional<bool> array = ArrayFlag(type);
  if (!array) return {};
  if (*array) return CreateArray(type, metadata, more);
  const RttiEntry* entry = LookUp(type);
  return entry && entry->ops.create ? entry->ops.create(type, metadata, more) : core::Value();
}

core::Value BlueRtti::GetTypeInfo(const core::Value& type) {
  const RttiEntry* entry = LookUp(type);
  return entry ? entry->typeInfo : core::Value();
}

}  // namespace glimmora::blueprint
