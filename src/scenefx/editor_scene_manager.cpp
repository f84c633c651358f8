/*
 * Turns package configs and bundle paths into EditorScene objects inside the shared default scene
 * and drives them per frame. A load resolves the bundle, points the resource path at its folder,
 * reads the objects, makes a scene over them and appends both to two parallel lists. Initialize
 * has to come first, because new scenes take their layer and resource type from it. Staged use
 * goes through LoadScene, which reads objects hidden, then InitScene, which shows them, and
 * DisableCurrentScene, which hides them again without destroying anything.
 */
#include "scenefx/editor_scene_manager.h"

#include "bundle_loading/bundle_loader.h"
#include "bundle_loading/editor_bundle.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "engine/nodes/script_actors.h"
#include "engine/resources/device_resource.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"
#include "scenefx/package_paths.h"

namespace glimmora::scenefx {
namespace {

constexpr const char* kCaller = "editorscenemanager";
constexpr const char* kInputLayer = "Input";

// Each object's native node, in list order.
template <class Visit>
void ForEachNode(const value::TablePtr& objects, Visit visit) {
  // A null list counts as empty, which lets callers pass on a failed read unchecked. The list is
  // one-based, and entries without a live native node are skipped.
  if (!objects) return;
  for (std::int64_t i = 1, n = objects->length(); i <= n; ++i)
    if (const tamrixcore::NodePtr node = NativeNodeOf(objects->at(i)); !IsGone(node)) visit(node);
}

}  // namespace

EditorSceneManager::EditorSceneManager(runtime::Runtime& runtime)
    : runtime_(runtime), json_(runtime.Get<core::OrvelJson>()), files_(runtime.Get<corelib::IFileSystem>()) {
  engine::JointNode::Class(runtime.Get<value::ClassTable>());
}

// Only forgets the scenes; deleting their nodes and leaving the render queue is the work of
// ReleaseResource.
void EditorSceneManager::Initialize(std::string prevlayer, int resourceType) {
  scenes_.clear();
  baseobjects_.clear();
  sceneIndex_ = 0;
  currentSceneIndex_ = 0;
  prevLayer_ = std::move(prevlayer);
  resourceType_ = resourceType;
}

// Indices are one-based: with two scenes held, 2 gives slot 1, while 0 and 3 give null. This
// relies on sceneIndex_ staying equal to the size of both lists. A currentSceneIndex_ of 0
// therefore means that no scene is shown.
EditorScenePtr EditorSceneManager::scene(int index) const {
  return index >= 1 && index <= sceneIndex_ ? scenes_[static_cast<std::size_t>(index - 1)] : nullptr;
}

value::TablePtr EditorSceneManager::baseobjects(int index) const {
  return index >= 1 && index <= sceneIndex_ ? baseobjects_[static_cast<std::size_t>(index - 1)] : nullptr;
}

// Every failure ends as an empty result, so callers cannot tell a config without a scene from a
// broken one. A missing `scene` is passed over silently here, while one that is not a string is
// logged.
std::optional<EditorSceneManager::Config> EditorSceneManager::ReadConfig(const std::string& path) {
  const value::Value document = json_.LoadJsonFile(path);
  const value::Table* table = document.tablePointer();
  if (!table) return std::nullopt;  // unreadable (logged by the reader): no `scene`
  const value::Value scene = table->rawget("scene");
  if (scene.isAbsent()) return std::nullopt;
  const std::string* text = scene.asString();
  if (!text) {
    core::ERROR(std::string(kCaller) + ": the scene of " + path + " is not a path");
    return std::nullopt;
  }
  const std::optional<std::string> folder = PackageFolder(files_, path);
  if (!folder) return std::nullopt;
  const std::optional<std::string> bundle = BundleInside(*folder, *text, kCaller);
  if (!bundle) return std::nullopt;
  return Config{*folder, *bundle};
}

// The flag sits in a side file named after the bundle: `a/b` is looked up as `a/b.meta`. The
// existence test comes first so that a bundle without one is simply not advanced, instead of going
// through the JSON reader's error path.
bool EditorSceneManager::AdvancedShadingOf(const std::string& bundle) {
  const std::optional<std::string> resolved = files_.PathAssembly(bundle + ".meta");
  if (!resolved || !files_.isFileExist(*resolved)) return false;
  const value::Value meta = json_.LoadJsonFile(*resolved);
  const value::Table* table = meta.tablePointer();
  return table && table->rawget("AdvancedShading") == value::Bool(true);
}

void EditorSceneManager::PushLayerTexture(const std::string& layer) {
  auto& queue = runtime_.Get<render::RenderQueue>();
  const tamrixcore::TexturePtr texture = queue.GetTexture(layer);
  // Returning before the redirect leaves whatever was pushed earlier in force.
  if (!texture) return;  // an inactive layer has none
  runtime_.Get<tamrixcore::Engine>().GetResourceSystem().ResourcekeyRedirect(
      std::string(engine::DeviceResource::LAST_QUEUE_TEXTURE),
      std::string(engine::DeviceResource::LAST_QUEUE_TEXTURE_STICKER));
  engine::DeviceResource::PushDeviceResource(engine::DeviceResource::LAST_QUEUE_TEXTURE_STICKER,
                                             value::Value(texture));
}

// The scene receives its own copy of the collector here, so the manager's has to be set before
// scenes are made; EditorSceneFeature does so in its constructor.
EditorScenePtr EditorSceneManager::NewScene(const std::string& layer) {
  EditorScenePtr scene = EditorScene::Make(runtime_, layer, resourceType_);
  scene->SetGarbageCollector(collectGarbage_);
  return scene;
}

// Both lists grow together and the count doubles as the new scene's one-based index: the first
// scene lands in slot 0 and is answered as 1.
int EditorSceneManager::Append(const EditorScenePtr& scene, const value::TablePtr& objects) {
  scenes_.push_back(scene);
  baseobjects_.push_back(objects);
  return ++sceneIndex_;
}

value::TablePtr EditorSceneManager::CreateInstanceFromBundle(const std::string& bundlePath) {
  const std::optional<std::string> resolved = files_.PathAssembly(bundlePath);
  const tamrixcore::ScenePtr scene = DefaultScene();
  value::TablePtr objects;
  // The body only: the default scene keeps its own name, sequence and identity.
  if (resolved && scene)
    objects = runtime_.Get<bundle_loading::BundleLoader>().DeSerializeNodes(
        *resolved, value::Value(scene), core::bundle::DeserializeMode::Scene);
  // One message covers an unresolved path, an absent default scene and a failed read.
  if (!objects) core::ERROR("Error!!!!! Scene is nil");
  return objects;
}

// True does not mean that a scene was added: a missing config and a failed bundle read give the
// same answer.
bool EditorSceneManager::LoadConfig(const std::string& path, const std::optional<std::string>& insertLayer) {
  const std::optional<Config> config = ReadConfig(path);
  if (!config) return true;
  // The Input layer's picture, if there is one, stands under the sticker texture key while the
  // bundle is read and the scene set up. The push at the end replaces it with the previous
  // layer's, also after a failed read.
  PushLayerTexture(kInputLayer);
  files_.SetResourcePath(config->folder);
  const bool advanced = AdvancedShadingOf(config->bundle);
  const value::TablePtr objects = CreateInstanceFromBundle(config->bundle);
  if (objects) {
    EditorScenePtr scene = NewScene(insertLayer.value_or(prevLayer_));
    // UnloadConfig finds the scene by this config path, not by the bundle's path.
    scene->resourcePath = path;
    scene->isAdvanced = advanced;
    scene->LoadConfig(objects);
    Append(scene, objects);
  }
  PushLayerTexture(prevLayer_);
  return true;
}

void EditorSceneManager::UnloadConfig(const std::string& path) {
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    // Only the first match goes, so a config loaded twice needs two unloads.
    if (scenes_[i]->resourcePath != path) continue;
    // This copy keeps the scene alive through its release and its removal from the list.
    const EditorScenePtr scene = scenes_[i];
    scene->ReleaseResource();
    scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(i));
    baseobjects_.erase(baseobjects_.begin() + static_cast<std::ptrdiff_t>(i));
    --sceneIndex_;
    return;
  }
}

// Makes no EditorScene and appends nothing: the objects wait hidden, with their cameras off, until
// InitScene receives them.
value::TablePtr EditorSceneManager::LoadScene(const std::string& path) {
  const std::optional<Config> config = ReadConfig(path);
  if (!config) return nullptr;
  files_.SetResourcePath(config->folder);
  const value::TablePtr objects = CreateInstanceFromBundle(config->bundle);
  DisableObjects(objects);
  return objects;
}

bool EditorSceneManager::LoadSceneByFilePath(const std::string& bundlePath, const std::string& folder) {
  if (bundlePath.empty()) return true;
  // The layer is activated before its texture is pushed, because an inactive layer would have none
  // to push.
  runtime_.Get<render::RenderQueue>().Activate(prevLayer_);
  PushLayerTexture(prevLayer_);
  files_.SetResourcePath(folder);
  const value::TablePtr objects = CreateInstanceFromBundle(bundlePath);
  if (!objects) return true;
  EditorScenePtr scene = NewScene(prevLayer_);
  scene->LoadConfig(objects);
  Append(scene, objects);
  return true;
}

EditorSceneManager::Shown EditorSceneManager::InitScene(const value::TablePtr& objects,
                                                        const std::optional<std::string>& insertLayer,
                                                        int index) {
  // An index already held reuses its scene; any other, such as 0, makes a new one. On an empty
  // manager the first call with 0 answers 1, and passing 1 later shows that same scene again. The
  // stored object list is not replaced on reuse, so the caller has to pass the same objects.
  EditorScenePtr shown = scene(index);
  if (!shown) {
    shown = NewScene(insertLayer.value_or(prevLayer_));
    index = Append(shown, objects);
  }
  // Objects from LoadScene or a hidden scene arrive with their cameras deactivated, so they are
  // switched on before LoadConfig collects them and inserts the camera group.
  EnableObjects(objects);
  shown->LoadConfig(objects);
  shown->Enable();
  // DisableCurrentScene works on this index, so hiding the previously shown scene has to happen
  // before this call.
  currentSceneIndex_ = index;
  return {shown, index};
}

void EditorSceneManager::EnableObjects(const value::TablePtr& objects) {
  ForEachNode(objects, [](const tamrixcore::NodePtr& node) {
    if (auto render = node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER))
      render->SetRenderProperty(tamrixcore::RP_SHOW);
    if (auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA))
      camera->Activate();
  });
}

// Touches just the nodes in the list, not their children. It mirrors EnableObjects, and a property
// added to one belongs in the other.
void EditorSceneManager::DisableObjects(const value::TablePtr& objects) {
  ForEachNode(objects, [](const tamrixcore::NodePtr& node) {
    if (auto render = node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER))
      render->EraseRenderProperty(tamrixcore::RP_SHOW);
    if (auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA))
      camera->Deactivate();
  });
}

void EditorSceneManager::DisableCurrentScene() {
  const EditorScenePtr current = scene(currentSceneIndex_);
  const value::TablePtr objects = baseobjects(currentSceneIndex_);
  // Nothing happens before the first InitScene, as scenes added by LoadConfig or
  // LoadSceneByFilePath do not become the current one.
  if (!current || !objects) return;
  DisableObjects(objects);
  current->RemoveCurrentSceneCameras();
  current->Disable();
}

void EditorSceneManager::Update(double frameTime) {
  // A copy: a scene's update may change the list.
  const std::vector<EditorScenePtr> scenes = scenes_;
  for (const EditorScenePtr& scene : scenes)
    if (scene->enable()) scene->Update(frameTime);
}

void EditorSceneManager::ReleaseResource() {
  const std::vector<EditorScenePtr> scenes = scenes_;
  for (const EditorScenePtr& scene : scenes) scene->ReleaseResource();
  scenes_.clear();
  baseobjects_.clear();
  // Comes after the scenes have deleted their trees, so the shared default scene does not go on
  // naming one of their cameras as its main camera.
  if (const tamrixcore::ScenePtr scene = DefaultScene()) scene->SetMainCamera(nullptr);
  runtime_.Get<engine::SceneManagerExtension>().ClearReferences();
  sceneIndex_ = 0;
}

// Gathers the bundle under one holder node and answers a list with just that node. No scene is
// made or appended.
value::TablePtr EditorSceneManager::CreateInstanceFromBundle2(const std::string& bundlePath) {
  const std::optional<std::string> resolved = files_.PathAssembly(bundlePath);
  const std::optional<std::string> bytes = resolved ? files_.ReadFile(*resolved) : std::nullopt;
  const tamrixcore::ScenePtr scene = DefaultScene();
  if (!bytes || !scene) {
    core::ERROR(std::string(kCaller) + ": cannot read " + bundlePath);
    return nullptr;
  }
  const value::TablePtr read = runtime_.Get<bundle_loading::EditorBundle>().DeSerialize(
      *bytes, value::Value(scene), core::bundle::DeserializeMode::Scene);
  if (!read) return nullptr;  // not the editor, or not a bundle (logged)
  tamrixcore::NodePtr holder = scene->CreateNode(tamrixcore::CT_NODE);
  // Uses the index the next appended scene would get: with two scenes held the name is
  // `stickerNode3`. Calls with no append between them repeat the name.
  holder->SetName("stickerNode" + std::to_string(sceneIndex_ + 1));
  // The bundle's top nodes: their subtrees come along as they were read.
  const tamrixcore::NodePtr root = scene->GetRootNode();
  // The walk goes over the list that was read, not over the root's children, so moving nodes to
  // the holder does not disturb it.
  ForEachNode(read, [&holder, &root](const tamrixcore::NodePtr& node) {
    if (node->GetParent() == root) holder->AttachNode(node);
  });
  holder->CreateComponent(tamrixcore::CT_TRANSFORM);
  if (auto* transform = holder->GetTransform()) transform->SetLocalPosition({0.0f, 0.0f, 0.0f});
  return value::Table::List({value::Value(holder)});
}

}  // namespace glimmora::scenefx
