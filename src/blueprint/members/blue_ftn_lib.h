#pragma once
// BlueFtnLib ("BlueFtnLib"): a named function library of the scene blueprint. It owns its global
// functions (BlueFunctions without owner, whose host node is the scene's root node) under their uids
// (`_LibFtns`); its own uid (`_LibId`) is its key in the scene blueprint's library map. Call nodes
// find a library by uid, never by name.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/object_model.h"

namespace glimmora::blueprint {

class BlueFunction;

class BlueFtnLib : public value::Object {
 public:
  // The class record, registered as "BlueFtnLib" once per type registry.
  static value::ClassPtr Class();
  static std::shared_ptr<BlueFtnLib> Make(std::string name, std::int64_t uid);

  std::int64_t GetLibId() const { return _LibId; }
  const std::string& GetLibName() const { return _LibName; }
  void ChgLibName(std::string name) { _LibName = std::move(name); }
  // The function table itself (function uid -> BlueFunction).
  const value::TablePtr& GetLibFtns() const { return _LibFtns; }
  std::shared_ptr<BlueFunction> GetFunction(std::int64_t uid) const;
  // Every function's resource paths, one list, repeats kept.
  value::TablePtr GetResourceDependencies() const;

  // Compiles every function (all of them, also after a failure); false when one failed. The message
  // names each failing function: "<lib> Compile Error\n\t\t\t" then the entries, "\n\t\t\t" between.
  bool CompileCode(bool prefabMode = false);
  const std::optional<std::string>& GetErrorMessage() const { return errorMessage_; }
  void Run();
  void Stop();
  void SyncEd();
  // Every function takes the host node (the scene's root node) and finishes its reading.
  void _OnAwake(const value::Value& hostNode);

  // Editor operations.
  bool TryNameEd(const std::string& functionName) const;
  bool IsConflictUidEd(std::int64_t functionUid) const;
  // Stores a function under a free uid; a taken one logs "AddFtnEd Conflict" and stores nothing.
  bool AddFtnEd(std::int64_t functionUid, const std::shared_ptr<BlueFunction>& function);
  void DelFtnEd(std::int64_t functionUid);
  void DeleteLibEd();
  void LeaveCurrentSceneEd();
  void EnterNextSceneEd(const value::Value& hostNode);

  std::string _LibName;
  std::int64_t _LibId = 0;
  value::TablePtr _LibFtns = value::Table::Make();

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 private:
  template <class Visit>
  void ForEachFunction(Visit&& visit) const;

  std::optional<std::string> errorMessage_;
};
using BlueFtnLibPtr = std::shared_ptr<BlueFtnLib>;

}  // namespace glimmora::blueprint
