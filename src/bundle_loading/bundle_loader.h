#pragma once
// BundleLoader: the loading half of the bundle system. It takes a scene bundle (a file, or a memory
// table) and builds its objects into a scene of the engine:
//   1. read the scene table {version, typename, attributes};
//   2. set the shared load state of BundleSystem (CurrentDeserializeMode, CurrentScene,
//      SkipRootNodeForScene), then read the top scene object, which creates or adopts the scene and
//      gives it the load record;
//   3. read the body (layout version 2, or the older version 1), creating every object through the
//      readers, with a pause after each outside the editor;
//   4. resolve the pending references by static id; the unresolved ones stay in the record;
//   5. tell the loaded nodes that loading has finished, children first (in Scene mode the scene's
//      root node last);
//   6. outside the editor compile every blueprint of the load, and start them all only when each one
//      compiled.
// Every load answers (scene, nodes); nodes holds the nodes the readers created, each before its
// parent, never the scene's root node. A load that finds no scene, or a file that is not a scene
// bundle, logs an error, creates nothing and answers none for both.
//
// Loads never overlap: their state lives in shared fields. A load asked for while another one is
// paused (it waits for the host's next frame) is refused with a logged error and answers none; the
// caller asks again once the first has ended (Loading() tells). A load started from inside the
// running one (a clone made by a finish notification) is no overlap: it runs at once, and the outer
// load's shared state is put back afterwards.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bundle_loading/loading_names.h"
#include "bundle_loading/scene_records.h"
#include "core/bundle/bundle_system.h"
#include "runtime/runtime_fwd.h"
#include "value/table.h"

namespace glimmora::corelib {
class IFileSystem;
class SuspendableContext;
}  // namespace glimmora::corelib

namespace glimmora::tamrixcore {
class Engine;
}

namespace glimmora::bundle_loading {

struct LoadResult {
  Value scene;     // the engine scene, absent after an error
  TablePtr nodes;  // null after an error
  bool ok() const { return nodes != nullptr; }
};

// Called for each engine node of a finished load (the engine layer's OnDeserializeFinished).
using FinishNotifier = std::function<void(const Value& node)>;

class BundleLoader {
 public:
  // A service of the runtime: it loads with that runtime's bundle system, file service and engine.
  explicit BundleLoader(runtime::Runtime& runtime);

  LoadResult DeserializeFromPath(std::string_view path, std::optional<DeserializeMode> mode = std::nullopt,
                                 const Value& withScene = {}, const Value& window = {});
  // The same with attach mode on: the readers create engine nodes inactive.
  LoadResult DeactiveDeserializeFromPath(std::string_view path,
                                         std::optional<DeserializeMode> mode = std::nullopt,
                                         const Value& withScene = {}, const Value& window = {});
  LoadResult DeserializeFromMemoryTable(const TablePtr& memoryTable,
                                        std::optional<DeserializeMode> mode = std::nullopt,
                                        const Value& withScene = {});
  // The same as DeserializeFromPath, from the bytes of a bundle held in memory (as Serialize or
  // SerializeToMemoryBuffer wrote them), read where they lie as a bundle file's are; no window.
  LoadResult DeserializeFromBuffer(std::string bytes, std::optional<DeserializeMode> mode = std::nullopt,
                                   const Value& withScene = {});
  // Only the top scene object: the scene, with its pending references kept in its record.
  Value DeserializeScene(std::string_view path, std::optional<DeserializeMode> mode = std::nullopt,
                         const Value& withScene = {}, const Value& window = {});
  // Only the body, into the given scene; the top scene object is not read.
  TablePtr DeSerializeNodes(std::string_view path, const Value& scene,
                            std::optional<DeserializeMode> mode = std::nullopt);

  // The steps, shared with the editor's buffer operations.
  TablePtr _DeserializeWithAttributes(const Value& version, const RecordView& attributes, const Value& scene,
                                      std::optional<DeserializeMode> mode, bool skipRootNodeForScene,
                                      bool attachMode);
  void _DeSerializeVer1WithAttributes(const RecordView& attributes, const Value& nodes, const Value& record);
  void _DeSerializeVer2WithAttributes(const RecordView& attributes, const Value& nodes, const Value& record,
                                      bool attachMode);
  void _DeSerializeRootNodeWithAttributes(const RecordView& attributes, const Value& nodes,
                                          const Value& record);
  Value _DeSerializeSceneWithAttributes(const Value& key, const RecordView& attributes, const Value& host,
                                        const Value& nodes, const Value& record, const Value& existScene);
  Value _DeSerializeClsWithAttributes(const Value& key, const RecordView& attributes, const Value& host,
                                      const Value& nodes, const Value& record, bool attachMode);
  bool _DoCompileWork(const TablePtr& nodes, std::vector<Value>& runList);
  void _DoBlueRunWork(const std::vector<Value>& runList);

  // The engine layer's end-of-load pass of a node. Until one is set, a node runs the load-finished
  // hooks registered for its components' type names (BundleSystem::OnDeserializeFinished).
  void SetFinishNotifier(FinishNotifier notifier) { notifier_ = std::move(notifier); }
  // The end-of-load pass of one loaded object (the notifier's, or the load-finished hooks).
  void NotifyFinished(const Value& object) const { Notify(object); }
  // The scene manager's scene making and load records (not owned; null puts the loader's own engine
  // records back). The engine layer files its scene manager here at installation.
  void SetSceneRecords(SceneRecords* records) { records_ = records; }
  SceneRecords& Records() { return records_ ? *records_ : engineRecords_; }
  // A load is under way (possibly paused).
  bool Loading() const { return depth_ > 0; }

 private:
  struct SceneTable {
    Value version;
    Value typeName;
    RecordView attributes;
    std::shared_ptr<const std::string> bytes;  // what the attributes read, for a bundle file
    std::size_t storedIds = 0;                 // records of the bundle file that store an id
  };
  class Scope;

  std::optional<SceneTable> ReadSceneTable(std::string_view path, bool assemble) const;
  static std::optional<SceneTable> OpenSceneTable(std::string bytes);
  static std::optional<SceneTable> FromMemoryTable(const TablePtr& memoryTable);
  LoadResult Load(const SceneTable& table, std::string_view what, std::optional<DeserializeMode> mode,
                  const Value& withScene, const Value& window, bool attachMode);
  // Reads the bundle file and loads it, within one load scope.
  LoadResult LoadFromPath(std::string_view path, std::optional<DeserializeMode> mode, const Value& withScene,
                          const Value& window, bool attachMode);
  Value ObtainScene(const SceneTable& table, std::optional<DeserializeMode> mode, const Value& withScene,
                    const Value& window, bool& created);
  void SetSharedState(std::optional<DeserializeMode> mode, const Value& scene, bool skipRootNodeForScene);
  void Notify(const Value& object) const;
  void CompileAndRun(const TablePtr& nodes, const Value& scene);
  // Deletes the nodes of the bodies from mark on, and the scene when this load made it.
  void Discard(std::size_t mark, const Value& scene, bool sceneCreated);

  BundleSystem& system_;
  corelib::IFileSystem& files_;
  tamrixcore::Engine& engine_;
  FinishNotifier notifier_;
  EngineSceneRecords engineRecords_;
  SceneRecords* records_ = nullptr;
  int depth_ = 0;
  corelib::SuspendableContext* owner_ = nullptr;
  // The node lists of the bodies under way, so that a failed load can take its nodes away again.
  std::vector<TablePtr> bodies_;
  // Room the next body makes in its record's map of stored ids (the ids its bundle file stores).
  std::size_t expectedIds_ = 0;
};

}  // namespace glimmora::bundle_loading
