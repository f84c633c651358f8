#pragma once
// BlueRtti: the blueprint type registry of one runtime (runtime.Get<BlueRtti>()).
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
// Registration faults (a key twice, a reflector twice) are assertion failures raised as value::Error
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
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::core {
class RttiManager;
}

namespace glimmora::blueprint {

class BlueRtti {
 public:
  explicit BlueRtti(runtime::Runtime& rt);
  ~BlueRtti();
  BlueRtti(const BlueRtti&) = delete;
  BlueRtti& operator=(const BlueRtti&) = delete;

  // Value operations.
  value::Value GetDefault(const value::Value& type);
  value::Value GetLiteral(const value::Value& type, const value::Value& value);
  value::Value Dup(const value::Value& type, const value::Value& value);
  value::Value Create(const value::Value& type, const value::Value& metadata, const value::Values& more = {});
  value::Value GetTypeInfo(const value::Value& type);

  // Type lookup.
  std::string GetRealTypeName(const value::Value& type) const;
  value::Value GetRttiByClsId(const value::Value& classId);
  // The type the name names and, with the array flag, an array type of it.
  std::pair<value::Value, value::Value> GetRtti(const value::Value& name, bool array = false);
  value::Value GetReflector(const value::Value& type);
  // {key, value} records of the types a variable or parameter may take.
  value::TablePtr GetComboData();
  // class id -> display name of the blueprint classes.
  value::TablePtr GetComboDataOfClass();
  // Every entry by key, in registration order (logs "return map").
  const std::vector<std::pair<std::string, RttiEntry>>& GetMap() const;
  const RttiEntry* FindEntry(std::string_view key) const;
  const RttiEntry* DefaultCpp() const { return defaultCpp_ ? &*defaultCpp_ : nullptr; }

  // Registration.
  void Register(const value::Value& type, RttiOperations ops, value::Value typeInfo = {});
  void RegisterWithName(std::string_view key, const value::Value& type, RttiOperations ops,
                        value::Value typeInfo = {});
  void RegisterDefaultCpp(RttiOperations ops, value::Value typeInfo = {});
  void RegisterInputReflect(const value::Value& type, value::Value reflector);
  void RegisterInputReflects(const value::Table& reflectors);

  // Blueprint classes (a blueprint answers GetClassId, GetClassName and SetClassID).
  void RegisterClassAddRef(const value::Value& blueprint, const value::Value& hostNode);
  void UnRefBluePrintClass(const value::Value& blueprint);
  void AppendCustomEventToClassInfoEd(const value::Value& blueprint, const value::Value& node);
  void AppendEventDispatcherToClassInfo(const value::Value& blueprint, const value::Value& dispatcher);
  void AppendBlueFunctionToClassInfo(const value::Value& blueprint, const value::Value& function);
  void RegisterBluePrintClassInfoEd(const std::shared_ptr<ClassInfo>& declaration);
  void ClearClassEd();
  value::Value ClearPrefabClassEd(const value::Value& blueprint);
  void DeleteClassByClsIdEd(const std::string& classId);
  const std::map<std::string, std::shared_ptr<ClassInfo>>& GetClassesEd() const { return classDeclared_; }
  std::shared_ptr<ClassInfo> GetClassesByIdEd(const std::string& classId) const;
  void DumpClassDeclaredMapEd() const;
  value::Value SignatureClassIdEd(const value::Value& staticId) const;

 private:
  const RttiEntry* LookUp(const value::Value& type);
  // The array flag, or nullopt (logged) when the type cannot answer.
  std::optional<bool> ArrayFlag(const value::Value& type);
  value::Value CopyLike(const value::Value& type, const value::Value& value, bool literal);
  value::Value CreateArray(const value::Value& type, const value::Value& metadata, const value::Values& more);
  RttiEntry* MutableEntry(std::string_view key);
  void EraseEntry(std::string_view key);
  value::ClassPtr ClassTypeFor(const std::string& classId, const std::string& className, bool renameWhenKept);
  void RegisterClassEntry(const std::string& classId, const value::ClassPtr& classType);
  std::shared_ptr<ClassInfo> DeclarationOf(const value::Value& blueprint) const;
  std::string ClassIdForHost(const value::Value& hostNode);

  // The native types of the same runtime, for names no blueprint class answers.
  core::RttiManager& nativeTypes_;
  std::vector<std::pair<std::string, RttiEntry>> entries_;  // registration order
  std::map<std::string, std::size_t, std::less<>> index_;
  std::optional<RttiEntry> defaultCpp_;
  // REGULAR: the search pattern that finds a class id inside a text.
  const std::regex classIdPattern_;
  // Editor only.
  std::map<std::string, value::ClassPtr> blueprintTypes_;
  std::map<std::string, std::shared_ptr<ClassInfo>> classDeclared_;
  std::map<std::string, std::string> classPathEd_;  // host content path -> class id
};

}  // namespace glimmora::blueprint
