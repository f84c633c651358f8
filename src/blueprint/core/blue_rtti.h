#pragma once
// BlueRtti: the blueprint type registry of one runtime (runtime::Current().Get<BlueRtti>()).
//
// For every type a pin, a variable or a function parameter can have, an entry (rtti_entry.h) says how
// its default, literal, copy and run-time value are made, and under which descriptor a default is
// stored. A type is known by its registry key (GetRealTypeName): the class id of a blueprint class
// type, else the type's name. Every array type carries the name "AnyArrayType"; the value operations
// treat arrays element by element before any entry is consulted.
//
// Entry lookup climbs from the type to its base types until an entry is found; a native type without
// an entry of its own is served by the native fallback entry (with a warning). The built-in entries
// are registered when the registry is made (builtin_types.h).
//
// Blueprint classes: every blueprint is a class, and a class is a type. Outside the editor class types
// are made on demand by GetRttiByClsId and never kept (compare them with isType). In the editor the
// registry keeps the class types and the class declarations (ClassInfo) of the loaded scene, counted.
//
// Registration faults (a key twice, a reflector twice) are assertion failures raised as core::Error
// and leave the registry unchanged. Lookups that stored data can reach (an unknown type name, a type
// without entry) log an error and answer nothing.
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "blueprint/core/class_info.h"
#include "blueprint/core/rtti_entry.h"
#include "core/value/table.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

class BlueRtti {
 public:
  explicit BlueRtti(runtime::Runtime& rt);
  ~BlueRtti();
  BlueRtti(const BlueRtti&) = delete;
  BlueRtti& operator=(const BlueRtti&) = delete;

  // Value operations.
  core::Value GetDefault(const core::Value& type);
  core::Value GetLiteral(const core::Value& type, const core::Value& value);
  core::Value Dup(const core::Value& type, const core::Value& value);
  core::Value Create(const core::Value& type, const core::Value& metadata, const core::Values& more = {});
  core::Value GetTypeInfo(const core::Value& type);

  // Type lookup.
  std::string GetRealTypeName(const core::Value& type) const;
  core::Value GetRttiByClsId(const core::Value& classId);
  // The type the name names and, with the array flag, an array type of it.
  std::pair<core::Value, core::Value> GetRtti(const core::Value& name, bool array = false);
  core::Value GetReflector(const core::Value& type);
  // {key, value} records of the types a variable or parameter may take.
  core::TablePtr GetComboData();
  // class id -> display name of the blueprint classes.
  core::TablePtr GetComboDataOfClass();
  // Every entry by key, in registration order (logs "return map").
  const std::vector<std::pair<std::string, RttiEntry>>& GetMap() const;
  const RttiEntry* FindEntry(std::string_view key) const;
  const RttiEntry* DefaultCpp() const { return defaultCpp_ ? &*defaultCpp_ : nullptr; }

  // Registration.
  void Register(const core::Value& type, RttiOperations ops, core::Value typeInfo = {});
  void RegisterWithName(std::string_view key, const core::Value& type, RttiOperations ops,
                        core::Value typeInfo = {});
  void RegisterDefaultCpp(RttiOperations ops, core::Value typeInfo = {});
  void RegisterInputReflect(const core::Value& type, core::Value reflector);
  void RegisterInputReflects(const core::Table& reflectors);

  // Blueprint classes (a blueprint answers GetClassId, GetClassName and SetClassID).
  void RegisterClassAddRef(const core::Value& blueprint, const core::Value& hostNode);
  void UnRefBluePrintClass(const core::Value& blueprint);
  void AppendCustomEventToClassInfoEd(const core::Value& blueprint, const core::Value& node);
  void AppendEventDispatcherToClassInfo(const core::Value& blueprint, const core::Value& dispatcher);
  void AppendBlueFunctionToClassInfo(const core::Value& blueprint, const core::Value& function);
  void RegisterBluePrintClassInfoEd(const std::shared_ptr<ClassInfo>& declaration);
  void ClearClassEd();
  core::Value ClearPrefabClassEd(const core::Value& blueprint);
  void DeleteClassByClsIdEd(const std::string& classId);
  const std::map<std::string, std::shared_ptr<ClassInfo>>& GetClassesEd() const { return classDeclared_; }
  std::shared_ptr<ClassInfo> GetClassesByIdEd(const std::string& classId) const;
  void DumpClassDeclaredMapEd() const;
  core::Value SignatureClassIdEd(const core::Value& staticId) const;

 private:
  const RttiEntry* LookUp(const core::Value& type);
  // The array flag, or nullopt (logged) when the type cannot answer.
  std::optional<bool> ArrayFlag(const core::Value& type);
  core::Value CopyLike(const core::Value& type, const core::Value& value, bool literal);
  core::Value CreateArray(const core::Value& type, const core::Value& metadata, const core::Values& more);
  RttiEntry* MutableEntry(std::string_view key);
  void EraseEntry(std::string_view key);
  core::ClassPtr ClassTypeFor(const std::string& classId, const std::string& className, bool renameWhenKept);
  void RegisterClassEntry(const std::string& classId, const core::ClassPtr& classType);
  std::shared_ptr<ClassInfo> DeclarationOf(const core::Value& blueprint) const;
  std::string ClassIdForHost(const core::Value& hostNode);

  std::vector<std::pair<std::string, RttiEntry>> entries_;  // registration order
  std::map<std::string, std::size_t, std::less<>> index_;
  std::optional<RttiEntry> defaultCpp_;
  // REGULAR: the search pattern that finds a class id inside a text.
  const std::regex classIdPattern_;
  // Editor only.
  std::map<std::string, core::ClassPtr> blueprintTypes_;
  std::map<std::string, std::shared_ptr<ClassInfo>> classDeclared_;
  std::map<std::string, std::string> classPathEd_;  // host content path -> class id
};

}  // namespace glimmora::blueprint
