#pragma once
// ClassInfo: the declaration of one blueprint class in the editor: its class id and name, its member
// functions, custom events and event dispatchers (each held by uid), the blueprint it was declared
// from (held weakly) and the number of blueprints of the class that are loaded. Member functions,
// custom event nodes and dispatchers are filed as records of their own (FuncInfo, EventInfo,
// DispatcherInfo) that listen to them; other members (script stand-ins) are filed as they are.
#include <map>
#include <memory>
#include <string>

#include "core/json/json_value.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::blueprint {

class BlueRtti;

class ClassInfo : public std::enable_shared_from_this<ClassInfo> {
 public:
  ClassInfo() = default;
  ClassInfo(std::string classId, std::string className)
      : classId_(std::move(classId)), className_(std::move(className)) {}

  // Takes class id, class name, member functions, custom event nodes and dispatchers from the
  // blueprint (GetClassId, GetClassName, GetBlueFtnList, GetCustomEventNodes, GetEventDispatchers).
  void RegisterBlueprint(const value::Value& blueprint);
  // From a prefab class metadata file (blueprint/core/class_metadata.h): a prefab class.
  void RegisterPrefab(const core::Json& file, const std::string& path);
  // The record of a custom event or dispatcher (an EventInfo, DispatcherInfo), by uid; none when absent.
  value::Value GetCustomEvent(std::int64_t uid) const { return events_->rawget(uid); }
  value::Value GetEventDispatcher(std::int64_t uid) const { return dispatchers_->rawget(uid); }
  value::Value GetBlueprint() const;
  value::Value GetBluePrint() const { return GetBlueprint(); }
  // A class declared by a loaded blueprint (no prefab metadata file recorded).
  bool IsBlueprintClass() const { return prefabMetaPath_.empty(); }

  void AddRef() { ++refCount_; }
  // Logs "Class <name>, Ref <count>" as a warning when the count is 0 or less after the step.
  void UnRef();
  int GetRef() const { return refCount_; }

  const std::string& GetClassId() const { return classId_; }
  const std::string& GetClassName() const { return className_; }
  // True when the name changed or is the name already; false (nothing changes) when another declared
  // class of `registry` (the one declaring this class) bears it. The class type takes the new display
  // name.
  bool SetClassNameEd(std::string name, BlueRtti& registry);

  // Each adds a record under the uid once; a second time logs "... again <uid>" and adds nothing.
  void AppendCustomEvent(const value::Value& node);
  void AppendEventDispatcher(const value::Value& dispatcher);
  void AppendBlueFunction(const value::Value& function);
  value::TablePtr GetCustomEventNodes() const { return events_; }
  value::TablePtr GetEventDispatchers() const { return dispatchers_; }
  value::TablePtr GetBlueFunctions() const { return functions_; }
  // Drops a member declaration from the map of its kind; anything else raises "ClassInfo miss matach ".
  void ToBeDeletedEd(const value::Value& record);

  // The prefab metadata file the class was declared from (empty for a class of the scene).
  void SetPrefabMetaPath(std::string path) { prefabMetaPath_ = std::move(path); }
  // Answers the prefab metadata path and clears it.
  std::string ClearPrefabClass();
  // Tells every member declaration that it goes (each leaves its map); the maps end empty.
  void DeleteClassInfoEd();
  // "--ClsId: ", "--CName: ", then each member's uid line and dump (warnings; members at information).
  void Dump() const;

 private:
  // The record a member is filed as: a new EventInfo or DispatcherInfo for a custom event node or a
  // dispatcher, the member itself otherwise.
  value::Value RecordOf(const value::Value& member);
  void FileByUid(const value::Value& members, const value::TablePtr& into);

  std::string classId_, className_, prefabMetaPath_;
  std::weak_ptr<value::Table> blueprint_;
  value::TablePtr functions_ = value::Table::Make();
  value::TablePtr events_ = value::Table::Make();
  value::TablePtr dispatchers_ = value::Table::Make();
  int refCount_ = 0;
};

// The uid of a node, dispatcher or function: its GetUid answer, else its field `uid`.
value::Value UidOf(const value::Value& record);

}  // namespace glimmora::blueprint
