/*
 * Keeps track of scenes for scripts, the bundle loader and the editor, mostly by static id, asking
 * the engine's manager for the scene at each use so that a deleted one comes back as null. Install
 * files the nested records object with the bundle loader and picks the operation behind
 * GetOrCreateScene: a lookup by type, or the preview scene in the editor build. Loads then call
 * back through that records object to create scenes and to keep a record per scene id. The editor
 * calls share the edit and preview ids and tear scenes down through EmptyScene before deleting
 * them. SceneOwnerScope swaps the operation for a while and puts the earlier one back.
 */
#include "engine/scene/scene_manager_extension.h"

#include <vector>

#include "bundle_loading/bundle_loader.h"
#include "core/object_model.h"
#include "core/script_class.h"
#include "engine/defaults/defined.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/scene/scene_extension.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::engine {

using value::Value;
using value::Values;

namespace {

// Operations answer a list of values; an empty list becomes nil here, so callers can convert the
// result without checking its size.
Value First(const Values& v) {
  return v.empty() ? Value() : v[0];
}

// A scene operation on the scene if its class offers it (editor set-up steps).
Value CallSceneOperation(const ScenePtr& scene, const char* name) {
  if (!HasOperation(Value(scene), name)) return {};
  return First(CallOperation(Value(scene), name));
}

// A node's per-frame operation, for engine nodes (through their class) and script nodes alike.
void CallNodeStep(const Value& node, const char* name, double timespan) {
  // Engine nodes arrive as handles and are asked through their class, script nodes as tables
  // holding the function themselves. A node without the operation, or a value of another kind, is
  // passed over silently.
  if (node.isHandle()) {
    if (HasOperation(node, name)) CallOperation(node, name, {value::Num(timespan)});
  } else if (value::TablePtr t = node.asTable(); t && t->get(name).isFunction()) {
    core::CallMethod(node, name, {value::Num(timespan)});
  }
}

Value RefObj(const Value& holder) {
  value::TablePtr t = holder.asTable();
  if (!t || !t->get("GetRefObj").isFunction()) return {};
  return First(core::CallMethod(holder, "GetRefObj"));
}

}  // namespace

SceneManagerExtension::SceneManagerExtension(runtime::Runtime& runtime)
    : scenes_(runtime.Get<Engine>().GetSceneManager()),
      loader_(runtime.Get<bundle_loading::BundleLoader>()),
      loaderRecords_(*this) {}

SceneManagerExtension::~SceneManagerExtension() {
  FileWithLoader(false);
}

void SceneManagerExtension::FileWithLoader(bool filed) {
  // With no current runtime there is no loader to reach, so both filing and unfiling do nothing.
  runtime::Runtime* rt = runtime::CurrentOrNull();
  if (!rt) return;
  if (filed) {
    rt->Get<bundle_loading::BundleLoader>().SetSceneRecords(&loaderRecords_);
  } else if (auto* loader = rt->Find<bundle_loading::BundleLoader>();
             loader && &loader->Records() == &loaderRecords_) {
    loader->SetSceneRecords(nullptr);
  }
}

void SceneManagerExtension::Install(bool editor) {
  if (installed_) return;
  installed_ = true;
  FileWithLoader(true);
  editor_ = editor;
  // A fresh table, so types recorded before installation, for instance through CreateSceneByType,
  // are forgotten.
  typeToId_ = value::Table::Make();
  if (editor) {
    PreviewSceneID.reset();
    EditSceneID.reset();
    EditorUIID.reset();
    EditCamera = EditCamera2D = FaceEditorCamera = Grid = nullptr;
    syncScenes_ = value::Table::Make();
    getOrCreate_ = PreviewSceneOperation();
  } else {
    getOrCreate_ = TypeSceneOperation();
  }
}

void SceneManagerExtension::Reset() {
  FileWithLoader(false);
  installed_ = false;
  editor_ = false;
  getOrCreate_ = nullptr;
  typeToId_ = value::Table::Make();
  // Null rather than an empty table: HasReferences tells the two apart, and SetReference makes the
  // table again when it is first needed.
  references_ = nullptr;
  makeup_mark_irisL = makeup_mark_irisR = makeup_maskcam = Value();
  makeupMaskIrisLArrays = makeupMaskIrisRArrays = makeupMaskCamArrays = nullptr;
  PreviewSceneID.reset();
  EditSceneID.reset();
  EditorUIID.reset();
  EditCamera = EditCamera2D = FaceEditorCamera = Grid = nullptr;
  syncScenes_ = value::Table::Make();
}

ScenePtr SceneManagerExtension::EngineCreateScene(const std::string& name) const {
  return scenes_.CreateScene(name);
}

ScenePtr SceneManagerExtension::SceneById(const std::optional<std::string>& id) const {
  return id ? scenes_.GetSceneById(*id) : nullptr;
}

// Looks the type up in the registry and creates a scene only when that fails. For type "A", the
// first call creates a scene and records its id, and the second finds the id and answers the same
// scene. Once that scene is deleted the id finds nothing, so a new scene is made and its id
// overwrites the old entry. The function holds this manager by pointer and must not be called
// after it is gone.
SceneManagerExtension::SceneOperation SceneManagerExtension::TypeSceneOperation() {
  return core::BindFunction("GetOrCreateScene", [this](const Value& sceneType) {
    const std::string type = value::ToText(sceneType);
    if (Value id = typeToId_->rawget(type); id.isString()) {
      if (ScenePtr scene = scenes_.GetSceneById(*id.asString())) return scene;
      // The recorded scene has been deleted: the type gets a fresh one.
    }
    ScenePtr scene = EngineCreateScene(type);
    typeToId_->rawset(type, Value(scene->GetStaticID()));
    return scene;
  });
}

SceneManagerExtension::SceneOperation SceneManagerExtension::PreviewSceneOperation() {
  // The arguments are ignored, so the requested type makes no difference, and nothing is created:
  // without a live preview scene the answer is absent.
  return value::MakeFunction("GetPreviewScene",
                             [this](const Values&) -> Values { return {Value(GetPreviewScene())}; });
}

ScenePtr SceneManagerExtension::CreateScene(const std::string& name, const Value& /*window*/) {
  ScenePtr scene = EngineCreateScene(name);
  if (!editor_) return scene;
  // Init runs before the cameras and grid are requested. Each operation the Scene class lacks
  // gives nil, which leaves the matching handle null instead of failing.
  CallSceneOperation(scene, "Init");
  EditCamera = CallSceneOperation(scene, "CreateEditorCamera").asHandleOf<Node>();
  EditCamera2D = CallSceneOperation(scene, "CreateEditorCamera2D").asHandleOf<Node>();
  FaceEditorCamera = CallSceneOperation(scene, "CreateFaceEditorCamera").asHandleOf<Node>();
  Grid = CallSceneOperation(scene, "CreateGrid").asHandleOf<Node>();
  EditSceneID = scene->GetStaticID();
  scene->SetPhyscisDebugMesh(true);
  // The engine takes the camera component rather than the node, and gets null when no editor
  // camera was made.
  scene->SetEditorCamera(EditCamera ? EditCamera->GetComponentAs<CameraComponent>(CT_CAMERA) : nullptr);
  return scene;
}

ScenePtr SceneManagerExtension::GetOrCreateScene(const std::string& type) const {
  SceneOperation op = getOrCreate_;  // the operation in force at this call
  // No operation is set before Install or after Reset, and the answer is then null.
  if (!op) return nullptr;
  return First(op->body({Value(type)})).asHandleOf<Scene>();
}

SceneManagerExtension::SceneOperation SceneManagerExtension::SetGetOrCreateSceneOperation(SceneOperation op) {
  // After the swap the parameter holds the replaced operation, which the caller keeps in order to
  // restore it.
  std::swap(op, getOrCreate_);
  return op;
}

// Only looks up: a type never recorded, or one whose scene has been deleted, gives null and
// nothing is created.
ScenePtr SceneManagerExtension::GetSceneByType(const std::string& type) const {
  Value id = typeToId_->rawget(type);
  return id.isString() ? scenes_.GetSceneById(*id.asString()) : nullptr;
}

ScenePtr SceneManagerExtension::CreateSceneByType(const std::string& type) {
  // Does not check for an existing scene. An earlier scene of this type stays in the engine, but
  // the registry now leads to the new one.
  ScenePtr scene = EngineCreateScene(type);
  typeToId_->rawset(type, Value(scene->GetStaticID()));
  return scene;
}

void SceneManagerExtension::DeleteSceneByID(const std::optional<std::string>& id) {
  if (!id) return;
  scenes_.DeleteSceneById(*id);
  // Storing nil removes the entry, and with it the table's hold on the record.
  if (references_) references_->rawset(*id, Value());
}

void SceneManagerExtension::DeleteScene(const ScenePtr& scene) {
  if (!scene) return;
  const std::string id = scene->GetStaticID();
  scenes_.DeleteScene(scene);
  if (references_) references_->rawset(id, Value());
}

void SceneManagerExtension::SetReference(const std::string& sceneId, Value record) {
  if (!references_) references_ = value::Table::Make();
  references_->rawset(sceneId, std::move(record));
}

Value SceneManagerExtension::GetReference(const std::string& sceneId) const {
  return references_ ? references_->rawget(sceneId) : Value();
}

ScenePtr SceneManagerExtension::LoadScene(const std::string& path) {
  // A failed load leaves no scene handle in the result, so the conversion gives null.
  return loader_.DeserializeFromPath(path, core::bundle::DeserializeMode::Scene).scene.asHandleOf<Scene>();
}

ScenePtr SceneManagerExtension::LoaderRecords::CreateScene(const std::string& name, const Value& window) {
  return manager_.CreateScene(name, window);
}

value::TablePtr SceneManagerExtension::LoaderRecords::GetReference(const std::string& sceneStaticId) {
  manager_.DropRecordsOfGoneScenes();
  return manager_.GetReference(sceneStaticId).asTable();
}

void SceneManagerExtension::LoaderRecords::SetReference(const std::string& sceneStaticId,
                                                        value::TablePtr record) {
  manager_.DropRecordsOfGoneScenes();
  // A null record is stored as nil, which clears the scene's entry.
  manager_.SetReference(sceneStaticId, record ? Value(record) : Value());
}

// A scene deleted through the engine's own manager takes its load record (and the objects the
// record holds) with it at the loader's next look at the records, as a scene deleted here does at
// once; so a later load does not pay for letting the earlier scene's objects go.
void SceneManagerExtension::DropRecordsOfGoneScenes() {
  if (!references_ || references_->empty()) return;
  // The ids are gathered first and erased in a second loop, so the table is not changed while it
  // is being walked.
  std::vector<Value> gone;
  for (const auto& [id, record] : *references_)
    if (id.isString() && !scenes_.GetSceneById(*id.asString())) gone.push_back(id);
  for (const Value& id : gone) references_->rawset(id, Value());
}

void SceneManagerExtension::UpdateMakeupMask(double timespan) {
  // Each holder is handled on its own: if the left one is nil or has no node, the right one still
  // gets its Update and LateUpdate.
  for (const Value* holder : {&makeup_mark_irisL, &makeup_mark_irisR}) {
    if (holder->isNil()) continue;
    const Value node = RefObj(*holder);
    if (node.isNil()) continue;
    CallNodeStep(node, "Update", timespan);
    CallNodeStep(node, "LateUpdate", timespan);
  }
}

// ---- editor build ----

ScenePtr SceneManagerExtension::CreatePreviewScene(const std::string& name) {
  if (!editor_) return nullptr;
  ScenePtr scene = EngineCreateScene(name);
  scene->SetSequence(SceneSequence::MID);
  PreviewSceneID = scene->GetStaticID();
  return scene;
}

ScenePtr SceneManagerExtension::GetPreviewScene() const {
  return editor_ ? SceneById(PreviewSceneID) : nullptr;
}

ScenePtr SceneManagerExtension::GetEditScene() const {
  return editor_ ? SceneById(EditSceneID) : nullptr;
}

void SceneManagerExtension::SetPreviewScene(const ScenePtr& scene) {
  if (!editor_ || !scene) return;
  PreviewSceneID = scene->GetStaticID();
  scene->SetSequence(SceneSequence::MID);
}

void SceneManagerExtension::SetEditScene(const ScenePtr& scene) {
  if (!editor_ || !scene) return;
  EditSceneID = scene->GetStaticID();
}

std::optional<std::string> SceneManagerExtension::GetUISceneID() {
  if (!editor_) return std::nullopt;
  // The search by name repeats on each call until a scene is found, and the id is then kept. The
  // loop does not stop at a match, so of two scenes with this name the later in the list wins.
  if (!EditorUIID)
    for (const ScenePtr& s : scenes_.GetAllScenes())
      if (s->GetName() == "EditorUI") EditorUIID = s->GetStaticID();
  return EditorUIID;
}

// Clears the main camera, deletes the root's children through the scene's DeleteNode operation,
// then handles the root's own components. The root node itself stays. With removeRootComponents
// its components are deleted from it; otherwise they are only destroyed.
void SceneManagerExtension::EmptyScene(const ScenePtr& scene, bool removeRootComponents) {
  scene->SetMainCamera(nullptr);
  NodePtr root = scene->GetRootNode();
  if (!root) return;
  // A copy of the list, because deleting a child changes the root's own list during the loop. The
  // components below are copied for the same reason.
  const auto children = root->GetChildrens();
  for (const NodePtr& child : children) DeleteNode(scene, Value(child));
  const auto components = root->GetComponents();
  for (const ComponentPtr& c : components) {
    if (removeRootComponents)
      root->DeleteComponent(c->GetComponentType());
    else
      c->Destroy();
  }
}

void SceneManagerExtension::DeleteEditScene() {
  if (!editor_) return;
  if (ScenePtr edit = GetEditScene()) {
    // The manager lets go of these nodes before EmptyScene destroys them, so its getters do not
    // hand out dead nodes.
    EditCamera = EditCamera2D = Grid = nullptr;
    EmptyScene(edit, false);
    scenes_.DeleteSceneById(edit->GetStaticID());
  }
  // Drops the load records of all scenes, not just the edit scene's, and does so even when no edit
  // scene was found.
  references_ = nullptr;
}

void SceneManagerExtension::DeleteGameScene() {
  if (!editor_ || !PreviewSceneID) return;
  if (ScenePtr preview = GetPreviewScene()) EmptyScene(preview, false);
  // PreviewSceneID keeps its value, so GetPreviewScene looks the id up and answers null until
  // another preview scene is set.
  scenes_.DeleteSceneById(*PreviewSceneID);
}

void SceneManagerExtension::ClearScene() {
  if (!editor_) return;
  if (ScenePtr edit = GetEditScene()) {
    EditCamera = EditCamera2D = Grid = nullptr;
    EmptyScene(edit, false);
    scenes_.DeleteSceneById(edit->GetStaticID());
    // The preview scene is emptied, root components included, but not deleted, so its id stays
    // valid for the next use. This happens only when there was an edit scene to clear.
    if (ScenePtr preview = GetPreviewScene()) EmptyScene(preview, true);
  }
  references_ = nullptr;
}

void SceneManagerExtension::AddSyncScene(const ScenePtr& scene) {
  if (!editor_ || !scene) return;
  // The first entry for an id stays: adding another scene with the same id changes nothing until
  // ClearSyncScene removes it.
  if (syncScenes_->rawget(scene->GetStaticID()).isAbsent())
    syncScenes_->rawset(scene->GetStaticID(), Value(scene));
}

void SceneManagerExtension::ClearSyncScene(const ScenePtr& scene) {
  if (!editor_ || !scene) return;
  syncScenes_->rawset(scene->GetStaticID(), Value());
}

SceneOwnerScope::SceneOwnerScope(SceneManagerExtension& scenes, const ScenePtr& scene) : scenes_(scenes) {
  // The operation holds the scene weakly, so the scope does not keep it alive; if the scene goes
  // while the scope lives, the operation answers absent.
  std::weak_ptr<Scene> weak = scene;
  previous_ = scenes_.SetGetOrCreateSceneOperation(value::MakeFunction(
      "GetOrCreateScene", [weak](const Values&) -> Values { return {Value(weak.lock())}; }));
}

SceneOwnerScope::~SceneOwnerScope() {
  // Scopes must end in reverse order of creation. With B opened inside A, ending B brings back A's
  // operation and ending A the original one; ending A first would leave A's operation in force
  // after B ends.
  scenes_.SetGetOrCreateSceneOperation(previous_);
}

}  // namespace glimmora::engine
