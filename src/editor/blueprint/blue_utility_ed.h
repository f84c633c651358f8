#pragma once
// BlueUtilityEd: the editor's blueprint utilities, one per editor-mode runtime (a service; the
// script module "common/script/bluecore/editor/blueutility_ed" is its table).
//
// - The breakpoint hook (BlueDebugYield), which the editor library installs as the blueprint
//   runtime's debugger: a node with a breakpoint of a running graph selects the graph's host node in
//   the edit scene, records {graph, node uid} in changedata when yielding is allowed, and stops in
//   BlueDebug::DebugYield. PushChangeData hands the record over.
// - The class registry kept in step with the prefab files beside the opened scene
//   (RefreshPrefabBlueprintClass: each "<prefab>.meta" with a clsId declares a prefab class), and the
//   clash of a scene blueprint's class id with a stale prefab's (_CheckClassIdConflictEd: the prefab
//   and its metadata file move into "proj:recycle_bin/").
// - The scene's function libraries handed to a prefab being edited and back (PushBlueLibToPrefab,
//   PopBlueLibFromPrefab).
// - The graph panels' services: IndexContext, GetIconColor, GetInsByNode, CheckExecRing with
//   ClearPinExtraLabel, IsCallNode, and OnlyOneNodeMap (the events a blueprint holds once).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "maths/maths.h"
#include "runtime/runtime_fwd.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::blueprint {
class BlueNode;
class BluePrint;
}  // namespace glimmora::blueprint

namespace glimmora::editor::blueprint {

class BlueDebug;

// The folder prefab files leave for when their class clashes with a scene blueprint's.
inline constexpr const char* kRecycleBin = "proj:recycle_bin/";

// A node or pin record of a blueprint by uid (its bluePrintAllList), or absent.
using RecordLookup = std::function<value::Value(std::int64_t uid)>;

class BlueUtilityEd {
 public:
  BlueUtilityEd(runtime::Runtime& runtime, BlueDebug& debug);

  // The breakpoint hook and the record of the last stop.
  void BlueDebugYield(::glimmora::blueprint::BlueNode& blueNode);
  value::TablePtr PushChangeData();

  // Prefab classes.
  void RefreshPrefabBlueprintClass(const std::string& scenefile,
                                   const std::optional<std::string>& excludeFilePath);
  void ClearBlueprintClass();
  void _CheckClassIdConflictEd(const std::shared_ptr<::glimmora::blueprint::BluePrint>& blueprint);

  // Libraries to and from the prefab editor.
  void PushBlueLibToPrefab();
  void PopBlueLibFromPrefab();

  // Graph panels.
  static std::optional<value::Value> IndexContext(const value::Value& target,
                                                  const value::Value& indexContext);
  static maths::vector4 GetIconColor(const value::Value& pinInfoRtti);
  static value::Value GetInsByNode(const value::Value& node);
  // Whether the exec flow behind headNode comes back to a pin on its path, and the node where it closes.
  static std::pair<bool, value::Value> CheckExecRing(const ::glimmora::blueprint::BlueNode& headNode,
                                                     const RecordLookup& pinList);
  static void ClearPinExtraLabel(const value::Table& pinList);
  static void ClearPinExtraLabel(const ::glimmora::blueprint::BluePrint& graph);
  static bool IsCallNode(const ::glimmora::blueprint::BlueNode* node);

  // Told after each change of the fields below (the script module mirrors them).
  void SetObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  value::TablePtr OnlyOneNodeMap;
  bool EDITOR_DEBUG_ON = false;
  value::TablePtr blueFtnLibMapInEditor, blueFtnLibMapInGame;
  value::TablePtr changedata = value::Table::Make();

 private:
  void VisitPrefabs(const value::Table& listing, const std::string& folder,
                    const std::optional<std::string>& excludeFilePath);
  void RegisterPrefabClass(const std::string& prefabPath);

  void Changed() {
    if (observer_) observer_();
  }

  runtime::Runtime& runtime_;
  BlueDebug& debug_;
  std::function<void()> observer_;
};

}  // namespace glimmora::editor::blueprint
