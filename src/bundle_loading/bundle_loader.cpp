/*
 * Turns a scene bundle into live engine objects. The public load calls open a Scope, get a
 * SceneTable from a file, from bytes or from a memory table, let ObtainScene make or adopt the
 * scene, and read the body through _DeserializeWithAttributes. Mode, scene and root node flag
 * reach the readers through fields of BundleSystem, not as arguments, so they have to be set
 * before a record is read. Each body files its node list in bodies_, which lets Discard delete
 * what a failed load had made. After the body come references, finish notifications and, outside
 * the editor, the blueprints.
 */
#include "bundle_loading/bundle_loader.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "blueprint_defined/bluedefined.h"
#include "bundle_loading/deserialization.h"
#include "bundle_loading/layout_keys.h"
#include "bundle_loading/load_record.h"
#include "bundle_loading/loaded_nodes.h"
#include "bundle_loading/loading_names.h"
#include "bundle_loading/scene_records.h"
#include "bundle_loading/stored_ids.h"
#include "core/bundle/opened_bundle.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/string_to_uint64.h"
#include "platform/corelib/suspendable_context.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::bundle_loading {
namespace {

namespace bluedefined = glimmora::blueprint_defined;

bool EditorMode() {
  return Flags().editor;
}

// False for a value that is no table, so an optional method can be asked for on any object before
// CallMethod.
bool Offers(const Value& value, std::string_view name) {
  const Table* table = value.tablePointer();
  return table && table->get(name).isFunction();
}

// The engine node an object is, or null; an object of the node class itself is known by its type
// record, without a cast through the class tree.
const tamrixcore::Node* NodeOf(const Value& object) {
  const NativeObject* native = object.handlePointer();
  if (native == nullptr) return nullptr;
  if (native->RTTI() == &tamrixcore::Node::Type()) return static_cast<const tamrixcore::Node*>(native);
  return dynamic_cast<const tamrixcore::Node*>(native);
}

// The graph that a node's blueprint component holds under key, or absent.
Value GraphOf(const tamrixcore::NodePtr& node, std::string_view key) {
  // A null or released node and a node without a blueprint component both give an absent value, so
  // callers have a single result to test.
  if (!node || node->isReleased()) return {};
  auto component = node->GetComponentAs<tamrixcore::BlueprintComponent>(tamrixcore::CT_BLUEPRINT);
  return component ? component->Instances()->rawget(key) : Value();
}

// A graph without CompileCode counts as not compiled, as does a call that answers nothing or a
// false first value. One such graph is enough to keep the whole load's blueprints from starting.
bool Compile(const Value& graph) {
  if (!Offers(graph, "CompileCode")) return false;
  const Values answer = CallMethod(graph, "CompileCode");
  return !answer.empty() && answer.front().truthy();
}

void RunGraph(const Value& graph) {
  if (Offers(graph, "Run")) CallMethod(graph, "Run");
}

}  // namespace

// One load: refuses to start while another is paused, and for a load started from inside the
// running one puts the shared state back when it ends.
class BundleLoader::Scope {
 public:
  Scope(BundleLoader& loader, std::string_view what) : loader_(loader) {
    auto* context = corelib::SuspendableContext::Current();
    // The same context at a depth above 0 means the call comes from inside the running load, for
    // example from a finish hook, and may go on. Another context means that load is paused, and
    // entering would overwrite the shared fields it still needs.
    if (loader_.depth_ > 0 && context != loader_.owner_) {
      ERROR("BundleSystem: a load is under way; " + std::string(what) + " is not loaded");
      return;
    }
    BundleSystem& system = loader_.system_;
    // Has to be worked out before depth_ goes up: depth 0 makes this the outermost scope, 1 or
    // more a nested one.
    nested_ = loader_.depth_ > 0;
    if (nested_) {
      mode_ = system.CurrentDeserializeMode;
      scene_ = system.CurrentScene;
      skip_ = system.SkipRootNodeForScene;
      prefabIds_ = system.PrefabChangeIDMap;
    } else {
      loader_.owner_ = context;
    }
    ++loader_.depth_;
    // Stays false after a refusal, so that the destructor leaves the depth and the shared state of
    // the paused load alone.
    entered_ = true;
  }
  ~Scope() {
    if (!entered_) return;
    // Only the step from 1 to 0 frees the owner and drops leftover lists. A nested scope ending,
    // say from 2 to 1, must keep both for the load around it.
    if (--loader_.depth_ == 0) {
      loader_.owner_ = nullptr;
      loader_.bodies_.clear();
    }
    if (nested_) {
      BundleSystem& system = loader_.system_;
      system.CurrentDeserializeMode = mode_;
      system.CurrentScene = scene_;
      system.SkipRootNodeForScene = skip_;
      system.PrefabChangeIDMap = prefabIds_;
    }
  }
  bool entered() const { return entered_; }

 private:
  BundleLoader& loader_;
  bool entered_ = false;
  bool nested_ = false;
  DeserializeMode mode_ = DeserializeMode::Prefab;
  Value scene_;
  bool skip_ = false;
  TablePtr prefabIds_;
};

// The scene table is entry 1 of the memory table. Attributes are required, while a missing
// typename is taken from the attributes themselves. No file bytes stand behind this table, so
// bytes stays null and storedIds 0.
std::optional<BundleLoader::SceneTable> BundleLoader::FromMemoryTable(const TablePtr& memoryTable) {
  TablePtr first = memoryTable ? memoryTable->at(1).asTable() : nullptr;
  if (!first) return std::nullopt;
  SceneTable table{first->rawget("version"), first->rawget("typename"),
                   RecordView(first->rawget("attributes").asTable()), nullptr};
  if (!table.attributes) return std::nullopt;
  if (table.typeName.isAbsent()) table.typeName = table.attributes.TypeName();
  return table;
}

// Stands in for the engine's scene loader: the file is verified and read where it lies.
std::optional<BundleLoader::SceneTable> BundleLoader::ReadSceneTable(std::string_view path,
                                                                     bool assemble) const {
  // DeserializeScene and DeSerializeNodes pass assemble as false and have their path used as it
  // stands; the other path loads need PathAssembly to resolve it first.
  std::optional<std::string> full =
      assemble ? files_.PathAssembly(path) : std::optional<std::string>(std::string(path));
  if (!full) {
    ERROR("BundleSystem: the scene bundle path " + std::string(path) + " does not resolve");
    return std::nullopt;
  }
  std::optional<std::string> bytes = files_.ReadFile(*full);
  if (!bytes) {
    ERROR("BundleSystem: cannot read the scene bundle " + std::string(path));
    return std::nullopt;
  }
  std::optional<SceneTable> table = OpenSceneTable(std::move(*bytes));
  if (!table) ERROR("BundleSystem: " + std::string(path) + " is not a scene bundle; nothing is loaded");
  return table;
}

std::optional<BundleLoader::SceneTable> BundleLoader::OpenSceneTable(std::string bytes) {
  if (bytes.empty()) return std::nullopt;
  std::optional<OpenedBundle> opened = OpenBundle(std::move(bytes));
  if (!opened) return std::nullopt;
  const Value typeName = opened->root.TypeName();
  // The bytes move into the table together with the view, because the attributes are read in place
  // and need them for as long as the load runs.
  return SceneTable{opened->version, typeName, opened->root, std::move(opened->bytes), opened->storedIds};
}

void BundleLoader::SetSharedState(std::optional<DeserializeMode> mode, const Value& scene,
                                  bool skipRootNodeForScene) {
  BundleSystem& system = system_;
  // No mode means Prefab, so the mode of an earlier load never carries over into this one.
  system.CurrentDeserializeMode = mode.value_or(DeserializeMode::Prefab);
  system.CurrentScene = scene;
  system.SkipRootNodeForScene = skipRootNodeForScene;
}

Value BundleLoader::ObtainScene(const SceneTable& table, std::optional<DeserializeMode> mode,
                                const Value& withScene, const Value& window, bool& created) {
  created = false;
  const std::string* typeName = table.typeName.asString();
  // A withScene that is not a scene is treated as if none had been given.
  const Value given = SceneOf(withScene) ? withScene : Value();
  // Records of other types make no scene: the load goes into the given one, and without it Load
  // stops on the absent value.
  if (!typeName || (*typeName != "Scene" && *typeName != "Actor")) return given;
  const auto version = table.version.asInteger();
  if (version == 1) {
    if (!given.isAbsent()) return given;
    created = true;
    return Value(Records().CreateScene("Scene", window));
  }
  if (version == 2) {
    // The shared state is that of this load before the top scene object is read, so that the scene
    // takes its stored id in Scene mode and its record is the one the body works in.
    SetSharedState(mode, given, true);
    // The node table passed here is a throwaway; the body starts a list of its own later.
    Value scene = _DeSerializeSceneWithAttributes({}, table.attributes, {}, Value(Table::Make()),
                                                  Value(MakeLoadRecord()), given);
    // An adopted scene must not count as created, since Discard deletes a created scene when the
    // load fails.
    created = !scene.isAbsent() && given.isAbsent();
    return scene;
  }
  // A Scene or Actor of any other version yields no scene, even if one was given.
  return {};
}

void BundleLoader::Discard(std::size_t mark, const Value& scene, bool sceneCreated) {
  tamrixcore::ScenePtr target = SceneOf(scene);
  // Lists below mark belong to loads still running further out. With mark 1 and three lists, the
  // nodes of lists 1 and 2 are deleted and list 0 is left alone.
  for (std::size_t i = mark; i < bodies_.size(); ++i) {
    const TablePtr& nodes = bodies_[i];
    for (std::int64_t i = 1; i <= nodes->length(); ++i) {
      auto node = nodes->at(i).asHandleOf<tamrixcore::Node>();
      // Nodes already released are passed over, so one that went earlier is not deleted a second
      // time.
      if (target && node && !node->isReleased()) target->DeleteNode(node);
    }
  }
  // The minimum keeps resize from growing the vector, which would append null lists if it were
  // already shorter than mark.
  bodies_.resize(std::min(mark, bodies_.size()));
  if (sceneCreated && target) engine_.GetSceneManager().DeleteSceneById(target->GetStaticID());
}

LoadResult BundleLoader::Load(const SceneTable& table, std::string_view what,
                              std::optional<DeserializeMode> mode, const Value& withScene,
                              const Value& window, bool attachMode) {
  bool created = false;
  Value scene;
  // Taken before anything is read, so that a failure undoes only the bodies added since.
  const std::size_t mark = bodies_.size();
  try {
    scene = ObtainScene(table, mode, withScene, window, created);
    if (!SceneOf(scene)) {
      ERROR("Error!!!!! Scene is nil");
      return {};
    }
    // Handed to the next body through a field, and therefore set directly before that body starts,
    // once the scene has been read.
    expectedIds_ = table.storedIds;
    // The first true makes a stored root node update the root the scene already has, instead of
    // creating another.
    TablePtr nodes =
        _DeserializeWithAttributes(table.version, table.attributes, scene, mode, true, attachMode);
    return {scene, nodes};
  } catch (const Error& error) {
    // A record that cannot be read stops the load: what it made so far goes again.
    ERROR("BundleSystem: the load of " + std::string(what) + " failed: " + error.what());
    Discard(mark, scene, created);
    return {};
  }
}

LoadResult BundleLoader::LoadFromPath(std::string_view path, std::optional<DeserializeMode> mode,
                                      const Value& withScene, const Value& window, bool attachMode) {
  // Opened before the file is touched, so a refused load reads nothing. It ends after Load
  // returns, so a nested load's state is put back only when its hooks and blueprints have run.
  Scope scope(*this, path);
  if (!scope.entered()) return {};
  auto table = ReadSceneTable(path, true);
  if (!table) return {};
  return Load(*table, path, mode, withScene, window, attachMode);
}

// engineRecords_ is built from engine_, so engine_ has to stay declared before it in the class:
// members are initialised in the order of declaration.
BundleLoader::BundleLoader(runtime::Runtime& runtime)
    : system_(runtime.Get<BundleSystem>()),
      files_(runtime.Get<corelib::IFileSystem>()),
      engine_(runtime.Get<tamrixcore::Engine>()),
      engineRecords_(engine_.GetSceneManager()) {}

LoadResult BundleLoader::DeserializeFromPath(std::string_view path, std::optional<DeserializeMode> mode,
                                             const Value& withScene, const Value& window) {
  return LoadFromPath(path, mode, withScene, window, false);
}

LoadResult BundleLoader::DeactiveDeserializeFromPath(std::string_view path,
                                                     std::optional<DeserializeMode> mode,
                                                     const Value& withScene, const Value& window) {
  return LoadFromPath(path, mode, withScene, window, true);
}

LoadResult BundleLoader::DeserializeFromMemoryTable(const TablePtr& memoryTable,
                                                    std::optional<DeserializeMode> mode,
                                                    const Value& withScene) {
  Scope scope(*this, "a memory table");
  if (!scope.entered()) return {};
  auto table = FromMemoryTable(memoryTable);
  if (!table) {
    ERROR("BundleSystem: the memory table holds no scene bundle; nothing is loaded");
    return {};
  }
  return Load(*table, "a memory table", mode, withScene, {}, false);
}

LoadResult BundleLoader::DeserializeFromBuffer(std::string bytes, std::optional<DeserializeMode> mode,
                                               const Value& withScene) {
  Scope scope(*this, "a bundle in memory");
  if (!scope.entered()) return {};
  auto table = OpenSceneTable(std::move(bytes));
  if (!table) {
    ERROR("BundleSystem: the bytes in memory are not a scene bundle; nothing is loaded");
    return {};
  }
  return Load(*table, "a bundle in memory", mode, withScene, {}, false);
}

Value BundleLoader::DeserializeScene(std::string_view path, std::optional<DeserializeMode> mode,
                                     const Value& withScene, const Value& window) {
  Scope scope(*this, path);
  if (!scope.entered()) return {};
  auto table = ReadSceneTable(path, false);
  if (!table) return {};
  const std::string* typeName = table->typeName.asString();
  // Unlike ObtainScene, this answers nothing for other type names, even when withScene holds a
  // scene.
  if (!typeName || (*typeName != "Scene" && *typeName != "Actor")) return {};
  const auto version = table->version.asInteger();
  try {
    // Version 1 makes a new scene here without looking at withScene.
    if (version == 1) return Value(Records().CreateScene("Scene", window));
    if (version != 2) return {};
    bool created = false;
    return ObtainScene(*table, mode, withScene, window, created);
  } catch (const Error& error) {
    ERROR("BundleSystem: the scene of " + std::string(path) + " cannot be read: " + error.what());
    return {};
  }
}

TablePtr BundleLoader::DeSerializeNodes(std::string_view path, const Value& scene,
                                        std::optional<DeserializeMode> mode) {
  Scope scope(*this, path);
  if (!scope.entered()) return nullptr;
  // Replaced only once the scope is entered: a nested scope has saved the outer load's map by then
  // and puts it back at the end.
  system_.PrefabChangeIDMap = Table::Make();
  auto table = ReadSceneTable(path, false);
  if (!table) return nullptr;
  if (!SceneOf(scene)) {
    ERROR("Error!!!!! Scene is nil");
    return nullptr;
  }
  const std::size_t mark = bodies_.size();
  try {
    expectedIds_ = table->storedIds;
    return _DeserializeWithAttributes(table->version, table->attributes, scene, mode, true, false);
  } catch (const Error& error) {
    ERROR("BundleSystem: the load of " + std::string(path) + " failed: " + error.what());
    // The scene came from the caller, so a failure takes away the nodes but leaves the scene.
    Discard(mark, scene, false);
    return nullptr;
  }
}

TablePtr BundleLoader::_DeserializeWithAttributes(const Value& version, const RecordView& attributes,
                                                  const Value& scene, std::optional<DeserializeMode> mode,
                                                  bool skipRootNodeForScene, bool attachMode) {
  // Needed even where ObtainScene has set the state: at that point the scene was the one given,
  // perhaps absent, and now it is the one obtained.
  SetSharedState(mode, scene, skipRootNodeForScene);
  const bool sceneMode = system_.CurrentDeserializeMode == DeserializeMode::Scene;
  tamrixcore::ScenePtr target = SceneOf(scene);
  TablePtr nodes = LoadedNodes::Make();
  // In Scene mode the body continues in the record filed under the scene's static id, so that what
  // the scene object left there is resolved along with the body. Other modes, and a scene with no
  // record filed, get a fresh one.
  TablePtr record = sceneMode && target ? Records().GetReference(target->GetStaticID()) : nullptr;
  if (!record) record = MakeLoadRecord();
  // Filed before the first record is read, so that Discard can find the nodes of a body that fails
  // halfway.
  bodies_.push_back(nodes);
  // A failed body leaves its list for the load to take its nodes away (Discard).
  struct Leave {
    std::vector<TablePtr>& bodies;
    // Counts are compared because a body may run while another exception is already unwinding: it
    // starts at 1, and 1 again at the end means it finished normally and its list is popped. A
    // throw of its own makes it 2, and the list stays.
    int raised = std::uncaught_exceptions();
    ~Leave() {
      if (std::uncaught_exceptions() == raised) bodies.pop_back();
    }
  } leave{bodies_};

  // The map of stored ids takes one entry per stored record: room for them all at once.
  if (const std::size_t expected = std::exchange(expectedIds_, 0); expected > 0) {
    if (auto* ids = dynamic_cast<StoredIds*>(NodeMap(Value(record)).get())) ids->Expect(expected);
  }
  const Value list(nodes), info(record);
  if (attributes) {
    // Any version other than 1, an absent one included, is read in the version 2 layout.
    if (version.asInteger() == 1) {
      _DeSerializeVer1WithAttributes(attributes, list, info);
    } else {
      _DeSerializeVer2WithAttributes(attributes, list, info, attachMode);
    }
  }
  // References wait until the whole body is read, as a node may refer to one stored after it.
  // Notifications come afterwards, so that finish hooks find the references already resolved.
  ResolvePendingReferences(info);
  LoadedNodes::ForEachListed(nodes, [this](const Value& node) { Notify(node); });
  if (sceneMode && target) Notify(Value(target->GetRootNode()));
  if (!EditorMode()) CompileAndRun(nodes, scene);
  return nodes;
}

void BundleLoader::_DeSerializeVer1WithAttributes(const RecordView& attributes, const Value& nodes,
                                                  const Value& record) {
  const Value scene = system_.CurrentScene;
  // Only an "Actor" record is taken apart below; any other type is read as a single object with
  // the scene as its host.
  if (!attributes.TypeName().isText("Actor")) {
    _DeSerializeClsWithAttributes({}, attributes, scene, nodes, record, false);
    return;
  }
  attributes.ForEach([&](const Value& key, const RecordField& value) {
    if (KeyContains(key, "ChildNodes")) {
      if (value.isRecord()) _DeSerializeClsWithAttributes(key, value.record(), {}, nodes, record, false);
    } else if (key.isText("Name")) {
      // No object is made for the actor itself, so its name goes to the scene's root node.
      if (tamrixcore::ScenePtr target = SceneOf(scene)) target->GetRootNode()->SetName(ToText(value.value()));
    }
  });
}

void BundleLoader::_DeSerializeVer2WithAttributes(const RecordView& attributes, const Value& nodes,
                                                  const Value& record, bool attachMode) {
  BundleSystem& system = system_;
  const Value scene = system.CurrentScene;
  // A record that is not a scene is read as one object under the current scene. Of a scene, only
  // keys containing "RootNode" that hold a record are followed, and its other members are passed
  // over.
  if (attributes.TypeNameText() != tamrixcore::Scene::Type().name()) {
    _DeSerializeClsWithAttributes({}, attributes, scene, nodes, record, attachMode);
    return;
  }
  attributes.ForEach([&](const Value& key, const RecordField& value) {
    if (!KeyContains(key, "RootNode") || !value.isRecord()) return;
    if (system.SkipRootNodeForScene) {
      _DeSerializeRootNodeWithAttributes(value.record(), nodes, record);
    } else {
      _DeSerializeClsWithAttributes(key, value.record(), scene, nodes, record, attachMode);
    }
  });
}

void BundleLoader::_DeSerializeRootNodeWithAttributes(const RecordView& attributes, const Value& nodes,
                                                      const Value& record) {
  const Value scene = system_.CurrentScene;
  tamrixcore::ScenePtr target = SceneOf(scene);
  if (!target) return;
  tamrixcore::NodePtr root = target->GetRootNode();
  // Stored members are applied to the existing root: children are read with the scene as host,
  // components with the root node as host. Keys not named here are ignored.
  attributes.ForEach([&](const Value& key, const RecordField& field) {
    if (KeyContains(key, "ChildNodes")) {
      if (field.isRecord()) _DeSerializeClsWithAttributes(key, field.record(), scene, nodes, record, false);
      return;
    }
    if (key.isText("Name")) {
      root->SetName(ToText(field.value()));
    } else if (key.isText("Components")) {
      if (field.isRecord())
        _DeSerializeClsWithAttributes(key, field.record(), Value(root), nodes, record, false);
    } else if (key.isText("Layer")) {
      const Value value = field.value();
      std::optional<std::uint64_t> mask;
      // An integer is taken over bit for bit, so -1 becomes a mask with all 64 bits set. Anything
      // else goes through its text form, which also covers masks too large for a signed integer.
      if (auto whole = value.asInteger(); whole && value.isInteger()) {
        mask = static_cast<std::uint64_t>(*whole);
      } else {
        mask = corelib::ConvertStringToUInt64(value.isString() ? *value.asString() : ToText(value));
      }
      // A value that does not convert leaves the root's layer as it was.
      if (mask) root->SetLayer(*mask);
    }
  });
}

Value BundleLoader::_DeSerializeSceneWithAttributes(const Value& key, const RecordView& attributes,
                                                    const Value& host, const Value& nodes,
                                                    const Value& record, const Value& existScene) {
  return ReadRecordView(system_, attributes, host, {}, key, nodes, record, existScene);
}

Value BundleLoader::_DeSerializeClsWithAttributes(const Value& key, const RecordView& attributes,
                                                  const Value& host, const Value& nodes, const Value& record,
                                                  bool attachMode) {
  // Attach mode travels to the reader as a trailing argument that is either true or absent, never
  // false.
  return ReadRecordView(system_, attributes, host, {}, key, nodes, record, {},
                        attachMode ? Bool(true) : Value());
}

void BundleLoader::Notify(const Value& object) const {
  // Table objects are told through their own method and never reach the notifier or the component
  // hooks.
  if (object.isTable()) {
    if (Offers(object, "OnDeserializeFinished")) CallMethod(object, "OnDeserializeFinished");
    return;
  }
  const tamrixcore::Node* node = NodeOf(object);
  if (!node || node->isReleased()) return;
  // An installed notifier replaces the component hooks below; the two do not both run for a node.
  if (notifier_) {
    notifier_(object);
    return;
  }
  if (node->GetComponents().empty()) return;  // no hooks to run
  BundleSystem& system = system_;
  // A copy: a hook may add or remove components.
  const std::vector<tamrixcore::ComponentPtr> components = node->GetComponents();
  for (const auto& component : components) {
    // A hook that ran earlier in this loop may have released this component, while the copied list
    // still holds a pointer to it.
    if (component->isReleased()) continue;
    if (const ComponentHook* hook = system.FindDeserializeFinished(component->GetTypeName()))
      (*hook)(Value(component), {});
  }
}

bool BundleLoader::_DoCompileWork(const TablePtr& nodes, std::vector<Value>& runList) {
  bool compiled = true;
  if (!nodes) return compiled;
  LoadedNodes::ForEachListed(nodes, [&](const Value& entry) {
    if (entry.isTable()) return;
    const tamrixcore::Node* found = NodeOf(entry);
    if (!found || found->isReleased() || !found->HaveComponent(tamrixcore::CT_BLUEPRINT)) return;
    // NodeOf has already established the type, so the static cast holds; GraphOf needs the shared
    // pointer, not the raw one.
    const auto node = std::static_pointer_cast<tamrixcore::Node>(entry.asHandle());
    const Value graph = GraphOf(node, bluedefined::BlueprintInstanceKey);
    // A blueprint component without a graph only earns a warning and does not stop the other
    // graphs from starting.
    if (graph.isAbsent()) {
      WARNING("[_DoCompileWork] node " + node->GetName() + " bluecomp do NOT contain blueprint");
    } else if (Compile(graph)) {
      runList.push_back(graph);
    } else {
      // The loop goes on after a failure, so one load logs every graph that does not compile.
      ERROR("[_DoCompileWork] node " + node->GetName() + " bluecomp compile fail");
      compiled = false;
    }
  });
  return compiled;
}

void BundleLoader::_DoBlueRunWork(const std::vector<Value>& runList) {
  for (const Value& graph : runList) RunGraph(graph);
}

void BundleLoader::CompileAndRun(const TablePtr& nodes, const Value& scene) {
  std::vector<Value> runList;
  // Compiling is finished for all node graphs before any of them runs, so a failure leaves none
  // started.
  if (!_DoCompileWork(nodes, runList)) {
    ERROR("---blue compile fail---");
    return;
  }
  tamrixcore::ScenePtr target = SceneOf(scene);
  // The scene's blueprint sits on the root node under a key of its own. The root is not in nodes,
  // so _DoCompileWork has not compiled this graph.
  const Value sceneGraph = target ? GraphOf(target->GetRootNode(), bluedefined::SceneInstanceKey) : Value();
  // The scene blueprint reports its own error when it does not compile.
  if (!sceneGraph.isAbsent() && !Compile(sceneGraph)) return;
  // Node graphs start in the order of the list, children before their parents, and the scene's
  // graph follows when they have all been started.
  _DoBlueRunWork(runList);
  if (!sceneGraph.isAbsent()) RunGraph(sceneGraph);
}

}  // namespace glimmora::bundle_loading
