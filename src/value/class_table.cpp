#include "value/class_table.h"

#include <iostream>
#include <stdexcept>
#include <string>

#include "runtime/runtime.h"
#include "value/hash_code.h"

namespace glimmora::value {
namespace {

NativeTypePtr SharedRecord(const NativeTypeRecord& type) {
  std::weak_ptr<const NativeObject> weak = type.weak_from_this();
  auto object = weak.lock();
  if (!object) return nullptr;
  return std::const_pointer_cast<NativeTypeRecord>(std::static_pointer_cast<const NativeTypeRecord>(object));
}

}  // namespace

ClassTable::ClassTable(runtime::Runtime& runtime) : runtime_(runtime), ids_(runtime.Get<TypeIds>()) {}

const ClassTable& ClassTableOf(const Table& object) {
  for (const ClassRecord* record = object.classLink().get(); record; record = record->classLink().get())
    if (const ClassTable* classes = record->describedBy()) return *classes;
  throw std::logic_error("an object of no described script class asked for its class table");
}

void ClassTable::MissingScriptClass(const char* type) {
  throw std::logic_error(std::string("the script class of ") + type +
                         " is not described in this runtime: the library that describes it is not installed");
}

NativeClass& ClassTable::Install(const NativeTypeRecord& type) {
  if (auto it = classes_.find(&type); it != classes_.end()) return *it->second.cls;
  if (type.base()) Install(*type.base());
  ids_.Record(static_cast<std::uint64_t>(type.id()), type.name());
  Entry entry{std::make_unique<NativeClass>(type), SharedRecord(type)};
  NativeClass& cls = *entry.cls;
  cls.hooks_ = &HooksOf(type.name());
  classes_.emplace(&type, std::move(entry));
  names_.try_emplace(type.name(), &type);
  return cls;
}

const ClassTable::Entry* ClassTable::Named(std::string_view name) const {
  auto it = names_.find(name);
  if (it == names_.end()) return nullptr;
  return &classes_.at(it->second);
}

bool ClassTable::haveClass(std::string_view name) const {
  return names_.find(name) != names_.end();
}

const NativeTypeRecord* ClassTable::GetRtti(std::string_view name) const {
  const Entry* e = Named(name);
  return e ? e->cls->type() : nullptr;
}

NativeTypePtr ClassTable::GetRttiShared(std::string_view name) const {
  const Entry* e = Named(name);
  return e ? e->shared : nullptr;
}

NativePtr ClassTable::Newinstance(std::string_view name, const NativePtr& host) const {
  const NativeTypeRecord* type = GetRtti(name);
  if (!type || !type->factory()) return nullptr;
  return type->factory()(host, false, {});
}

NativePtr ClassTable::NewinstanceDeactive(std::string_view name, const NativePtr& host) const {
  const NativeTypeRecord* type = GetRtti(name);
  if (!type || !type->factory()) return nullptr;
  return type->factory()(host, true, {});
}

std::vector<std::string> ClassTable::Names() const {
  std::vector<std::string> names;
  names.reserve(names_.size());
  for (const auto& [name, type] : names_) names.push_back(name);
  return names;
}

NativeClass* ClassTable::Find(const NativeTypeRecord* type) {
  auto it = classes_.find(type);
  return it == classes_.end() ? nullptr : it->second.cls.get();
}

const NativeClass* ClassTable::Find(const NativeTypeRecord* type) const {
  auto it = classes_.find(type);
  return it == classes_.end() ? nullptr : it->second.cls.get();
}

const NativeMember* ClassTable::Lookup(const NativeObject& object, std::string_view name) const {
  for (const NativeTypeRecord* t = object.RTTI(); t; t = t->base())
    if (const NativeClass* c = Find(t))
      if (const NativeMember* m = c->find(name)) return m;
  return nullptr;
}

std::vector<const NativeMember*> ClassTable::All(const NativeObject& object) const {
  std::vector<const NativeMember*> out;
  ForEachMember(object, [&out](const NativeMember& m) { out.push_back(&m); });
  return out;
}

Value ClassTable::Get(const NativeObject& object, std::string_view name) const {
  const NativeMember* m = Lookup(object, name);
  return m && m->get ? m->get(object) : Value();
}

bool ClassTable::Writable(const NativeObject& object, std::string_view name) const {
  const NativeMember* m = Lookup(object, name);
  return m && m->set;
}

bool ClassTable::Set(NativeObject& object, std::string_view name, const Value& value) const {
  const NativeMember* m = Lookup(object, name);
  if (!m || !m->set) return false;
  return m->set(object, value);
}

std::optional<MemberType> ClassTable::TypeOf(const NativeObject& object, std::string_view name) const {
  const NativeMember* m = Lookup(object, name);
  if (!m) return std::nullopt;
  return m->memberType;
}

void ClassTable::EngineOperation(const NativeTypeRecord& type, std::string name, FunctionPtr op) {
  Install(type).setOperation(std::move(name), NativeOperation{std::move(op), ""});
  ++changes_;
}

bool ClassTable::InstallOperation(std::string_view extension, const NativeTypeRecord& type, std::string name,
                                  const std::function<FunctionPtr(FunctionPtr kept)>& make) {
  NativeClass& cls = Install(type);
  if (const NativeOperation* own = cls.operation(name); own && own->owner == extension) return false;
  FunctionPtr replacement = make(FindOperation(&type, name));
  cls.setOperation(std::move(name), NativeOperation{std::move(replacement), std::string(extension)});
  ++installs_;
  ++changes_;
  return true;
}

FunctionPtr ClassTable::FindOperation(const NativeTypeRecord* type, std::string_view name) const {
  for (; type; type = type->base())
    if (const NativeClass* c = Find(type))
      if (const NativeOperation* op = c->operation(name); op && op->op) return op->op;
  return nullptr;
}

FunctionPtr ClassTable::FindOperation(const NativeObject& object, std::string_view name) const {
  return FindOperation(object.RTTI(), name);
}

std::optional<std::string> ClassTable::OwnerOf(const NativeTypeRecord& type, std::string_view name) const {
  const NativeClass* c = Find(&type);
  const NativeOperation* op = c ? c->operation(name) : nullptr;
  if (!op) return std::nullopt;
  return op->owner;
}

const FrameOperations& ClassTable::FrameOf(const NativeTypeRecord* type) const {
  static const FrameOperations none;  // immutable: the answer for a type not installed here
  auto it = classes_.find(type);
  if (it == classes_.end()) return none;
  NativeClass& cls = *it->second.cls;
  if (cls.frameResolvedAt_ != changes_) {
    cls.frame_ = {FindOperation(type, kStartOperation), FindOperation(type, kUpdateOperation),
                  FindOperation(type, kLateUpdateOperation), FindOperation(type, kAfterRenderOperation)};
    cls.frameResolvedAt_ = changes_;
  }
  return cls.frame_;
}

ClassHooks& ClassTable::HooksOf(std::string_view name) {
  const TypeId id = ids_.Record(name);
  auto& slot = hooks_[id];
  if (!slot) slot = std::make_unique<ClassHooks>(id, std::string(name));
  return *slot;
}

ClassHooks* ClassTable::FindHooks(std::string_view name) const {
  return FindHooks(HashCode(name));
}

ClassHooks* ClassTable::FindHooks(TypeId id) const {
  auto it = hooks_.find(id);
  return it == hooks_.end() ? nullptr : it->second.get();
}

void ClassTable::Refuse(std::string_view message) const {
  if (refusalLog_)
    refusalLog_(message);
  else
    std::cerr << message << '\n';
}

}  // namespace glimmora::value
