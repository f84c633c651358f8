#pragma once
// BlueScene ("BlueScene"): the scene blueprint, the blueprint on the scene's root node (held by the
// root node's blueprint component under ScenePath). It is a full blueprint that also owns the scene's
// function libraries (`_libMap`: library uid -> BlueFtnLib, stored after the blueprint's members).
//
// Order: it compiles after every node blueprint of the scene and runs after them; within it the
// libraries compile before its own graph (which is left uncompiled when a library fails) and run
// after it, so global functions are the last of the scene to become callable. Its class is a
// blueprint class marked as a scene class; it never gives itself a class id.
#include <cstdint>
#include <memory>
#include <string>

#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_ftn_lib.h"

namespace glimmora::blueprint {

class BlueScene : public BluePrint {
 public:
  using BluePrint::BluePrint;
  // The class record, registered as "BlueScene" once per type registry.
  static value::ClassPtr Class();
  // A new scene blueprint: an empty library map; logs "BlueScene created".
  static std::shared_ptr<BlueScene> Make();

  const value::TablePtr& GetLibs() const { return _libMap; }
  BlueFtnLibPtr GetLib(std::int64_t uid) const;
  // A library read with a scene or prefab: every library already bearing its name logs "library name
  // conflict, use last one"; it is stored under its own uid (replacing one of the same uid).
  bool AppendLib(const std::string& name, const BlueFtnLibPtr& library);

  // The libraries (all of them; messages joined by "\n\n\t\t\t\t\t"), then, when all passed, the
  // blueprint's own graph.
  bool CompileCode(bool prefabMode = false);
  // The blueprint's own graph, then every library.
  void Run();
  // Not running: logs "BlueScene stop yet" and stops nothing; else the blueprint, then the libraries.
  void Stop();
  void SyncEd();

  // Class set-up after reading and at creation in the editor: raises "BlueScene _OnDeserialize Fail "
  // + class id when the class id gives no blueprint class type.
  void _OnDeserialize();
  void EditorCreate();

  // Editor operations on the libraries (failures logged as errors, answered false).
  bool TryNameEd(const std::string& name) const;
  bool AddLibEd(const std::string& name, std::int64_t uid);
  bool InsertLibEd(const BlueFtnLibPtr& library);
  std::shared_ptr<BlueFunction> CreateFunctionForLibraryEd(std::int64_t libUid, const std::string& ftnName,
                                                           std::int64_t ftnUid);
  bool DeleteFunctionForLibraryEd(std::int64_t libUid, std::int64_t ftnUid);
  bool IsConflictUidEd(std::int64_t uid) const;
  bool ChgLibNameEd(const std::string& oldName, const std::string& newName);
  bool DeleteLibEd(const std::string& name);
  // Adopts the map itself; raises "BlueScene _libMap not empty" when a library is held already.
  void SetLibsEd(const value::TablePtr& libraries);
  void FoundReferEd(const std::string& /*name*/) const {}

  value::TablePtr _libMap = value::Table::Make();

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  void _OnAwake() override;
  void _OnDestroy() override;

 private:
  template <class Visit>
  void ForEachLib(Visit&& visit) const {
    for (const auto& [uid, entry] : *_libMap)
      if (auto library = std::dynamic_pointer_cast<BlueFtnLib>(entry.asTable())) visit(*library);
  }
  void SetUpClass();
  bool StoreLib(const BlueFtnLibPtr& library, const char* operation);
};

// The scene blueprint a scene node's scene holds (root node, its blueprint component, the instance
// under ScenePath); none when a step finds nothing, with the step's text in `failure` when given.
std::shared_ptr<BlueScene> SceneBlueprintOf(const value::Value& hostNode, std::string* failure = nullptr);

// Sets GraphMakers' scene and library makers (the library's installation does it).
void InstallSceneBlueprintMakers(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
