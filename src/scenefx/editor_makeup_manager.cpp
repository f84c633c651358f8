/*
 * Keeps makeup scenes in a map by type key and counts those that are not the shared camera scene.
 * Load and Release call themselves with the shared key: the first makeup brings the camera scene
 * in, and the release of the last one takes it out and deactivates the layer. The scenes and their
 * object tables sit in two maps that change together under the same key.
 */
#include "scenefx/editor_makeup_manager.h"

#include <cmath>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "engine/resources/device_resource.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "scenefx/editor_objects.h"
#include "scenefx/layer_scene_parts.h"
#include "value/text_form.h"

namespace glimmora::scenefx {
namespace {

constexpr const char* kCaller = "editormakeupmanager";
constexpr std::string_view kStage = engine::DeviceResource::LAST_QUEUE_TEXTURE_EDITORMAKEUP;

std::string SharedKey() {
  return std::to_string(static_cast<int>(makeupTypeNew::shared));
}

}  // namespace

std::string EditorMakeupManager::KeyOf(const value::Value& makeupType) {
  // Whole numbers lose their fraction, so 2 and 2.0 both give the key "2" and meet in the same
  // entry; 2.5 fails the floor test and goes by its text.
  if (const auto number = makeupType.asNumber(); number && std::floor(*number) == *number)
    return std::to_string(static_cast<long long>(*number));
  return value::ToText(makeupType);
}

bool EditorMakeupManager::IsShared(const std::string& key) {
  return key == SharedKey();
}

void EditorMakeupManager::Initialize(std::string layer, int resourceType) {
  layer_ = std::move(layer);
  resourceType_ = resourceType;
  // The scenes are forgotten here, not released: their nodes and cameras stay unless each type was
  // released before.
  scenes_.clear();
  baseobjects_.clear();
  counter_ = 0;
  inputTex_ = nullptr;
}

EditorScenePtr EditorMakeupManager::scene(const value::Value& makeupType) const {
  const Held* held = record(makeupType);
  return held ? held->scene : nullptr;
}

const EditorMakeupManager::Held* EditorMakeupManager::record(const value::Value& makeupType) const {
  const auto found = scenes_.find(KeyOf(makeupType));
  return found == scenes_.end() ? nullptr : &found->second;
}

value::TablePtr EditorMakeupManager::baseobjects(const value::Value& makeupType) const {
  const auto found = baseobjects_.find(KeyOf(makeupType));
  return found == baseobjects_.end() ? nullptr : found->second;
}

value::TablePtr EditorMakeupManager::CreateInstanceFromBundle(const std::string& bundlePath) {
  return ReadIntoDefaultScene(runtime_, bundlePath, core::bundle::DeserializeMode::Prefab);
}

void EditorMakeupManager::RemoveCameraFromScene(const value::TablePtr& objects) {
  if (!objects) return;
  for (std::int64_t i = 1, n = objects->length(); i <= n; ++i) {
    const tamrixcore::NodePtr node = NativeNodeOf(objects->at(i));
    if (!IsGone(node) && node->HaveComponent(tamrixcore::CT_CAMERA))
      node->DeleteComponent(tamrixcore::CT_CAMERA);
  }
}

void EditorMakeupManager::PushInputTex() {
  inputTex_ = runtime_.Get<render::RenderQueue>().GetTexture(layer_);
  // A null texture is still kept in inputTex_, but the stage is then left untouched.
  if (inputTex_) RedirectAndPush(runtime_, kStage, inputTex_);
}

void EditorMakeupManager::OnInputTextureChange() {
  PushInputTex();
}

bool EditorMakeupManager::LoadConfig(const std::string& path, const value::Value& makeupType,
                                     const value::Value& document) {
  return Load(path, KeyOf(makeupType), document);
}

bool EditorMakeupManager::Load(const std::string& path, const std::string& key,
                               const value::Value& document) {
  if (!HoldsScene(document)) return true;
  // Must come before Activate: releasing the only makeup also deactivates the layer. The counter
  // is then back at 0, so the block below loads the camera scene afresh.
  if (scenes_.count(key)) Release(key);
  core::WARNING("EditorMakeup Activate layer " + layer_);
  auto& queue = runtime_.Get<render::RenderQueue>();
  queue.Activate(layer_);
  const bool shared = IsShared(key);
  // The nested call ends after one step, because with the shared key this condition is false. It
  // also leaves counter_ at 0, which only makeup types raise.
  if (counter_ == 0 && !shared) {
    PushInputTex();
    const std::string camera = kMakeupCameraScene;
    Load(camera, SharedKey(), runtime_.Get<core::OrvelJson>().LoadJsonFile(camera));
  }
  const std::optional<EditorPackage> package = PackageOf(runtime_, path, document, kCaller);
  value::TablePtr objects;
  if (package) {
    // Set after the nested camera load, which may have pointed the resource path at its own
    // folder.
    runtime_.Get<corelib::IFileSystem>().SetResourcePath(package->folder);
    objects = CreateInstanceFromBundle(package->bundle);
  }
  // While other makeups are held (counter_ above 0) they still need the cameras, so a failed load
  // then leaves the camera scene and the layer as they are.
  if (!objects) {
    // Nothing held for the type: a camera scene loaded for it alone goes again with the layer.
    if (!shared && counter_ == 0 && Release(SharedKey())) queue.Deactivate(layer_);
    return true;
  }
  // Has to run before the scene collects the objects; otherwise the makeup's own cameras would be
  // inserted as a second group beside the shared ones.
  if (!shared) RemoveCameraFromScene(objects);
  EditorScenePtr scene = EditorScene::Make(runtime_, layer_, resourceType_);
  scene->SetGarbageCollector(collectGarbage_);
  // The delegate captures a bare this, and the scene drops it on release, so the manager must live
  // at least that long.
  if (shared)
    scene->SetInputTexChangeDelegate([this](const tamrixcore::TexturePtr&) { OnInputTextureChange(); });
  scene->LoadConfig(objects);
  // The index is read after LoadConfig, since inserting the cameras is what sets it.
  scenes_[key] = {scene->index(), scene};
  baseobjects_[key] = objects;
  if (!shared) ++counter_;
  return true;
}

bool EditorMakeupManager::ReleaseResource(const value::Value& makeupType) {
  return Release(KeyOf(makeupType));
}

bool EditorMakeupManager::Release(const std::string& key) {
  const auto found = scenes_.find(key);
  if (found == scenes_.end()) return false;
  baseobjects_.erase(key);
  // This copy keeps the scene alive once its map entry is erased, and the release then runs with
  // the entry already gone.
  const EditorScenePtr scene = found->second.scene;
  scenes_.erase(found);
  scene->ReleaseResource();
  if (IsShared(key)) return true;
  // With eye and lips held the counter is 2: releasing eye leaves 1 and the cameras stay,
  // releasing lips gives 0 and they go too. The nested shared release has returned before this
  // line, so it does not lower the counter.
  if (--counter_ == 0) {
    Release(SharedKey());
    core::WARNING("EditorMakeup Deactivate layer " + layer_);
    runtime_.Get<render::RenderQueue>().Deactivate(layer_);
  }
  return true;
}

bool EditorMakeupManager::SetMakeupStrength(double strength, const value::Value& makeupType) {
  const EditorScenePtr held = scene(makeupType);
  if (!held) return false;
  held->SetMakeupStrength(strength, makeupType);
  return true;
}

std::optional<double> EditorMakeupManager::GetMakeupStrengthByType(const value::Value& makeupType) const {
  const EditorScenePtr held = scene(makeupType);
  return held ? held->GetMakeupStrength(makeupType) : std::nullopt;
}

void EditorMakeupManager::Update(double frameTime) {
  // A copy: a scene's update may change what is held.
  std::vector<EditorScenePtr> scenes;
  for (const auto& [key, held] : scenes_) scenes.push_back(held.scene);
  for (const EditorScenePtr& scene : scenes) scene->UpdateWithOutPhysic(frameTime);
}

}  // namespace glimmora::scenefx
