/*
 * Loads, updates and releases the sticker scene and the VR scene, both held in sceneList_ under
 * their kind's key. A load releases the scene of its kind, reads the package, sets the engine's
 * shading and the resource path, and only then builds the scene, which reads its bundle under
 * those settings. A sticker load also prepares the render queue layer and its input texture. An
 * update feeds the recognition components before the scene itself runs.
 */
#include "scenefx/scene_loader.h"

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "engine/resources/device_resource.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "scenefx/package_paths.h"
#include "scenefx/recognition_feed.h"
#include "scenefx/sticker_scene.h"
#include "scenefx/vr_scene.h"

namespace glimmora::scenefx {

// The JSON reader and the engine are looked up once and kept as references, so both must outlive
// the loader.
SceneLoader::SceneLoader(runtime::Runtime& runtime)
    : runtime_(runtime), json_(runtime.Get<core::OrvelJson>()), engine_(runtime.Get<tamrixcore::Engine>()) {}

// Only drops the loader's own references: unlike the release methods it does not call
// ReleaseResource or reset the shading flag.
void SceneLoader::Initialize() {
  sceneList_.clear();
  InputTex_ = nullptr;
  loadSticker_ = false;
}

// Answers a borrowed pointer, good only while the entry stays in sceneList_. The map's std::less<>
// lets it search by string_view without building a string.
BaseScene* SceneLoader::Held(std::string_view key) const {
  const auto found = sceneList_.find(key);
  return found == sceneList_.end() ? nullptr : found->second.get();
}

std::optional<SceneLoader::Package> SceneLoader::ReadPackage(const std::string& path) {
  Package package;
  package.document = json_.LoadJsonFile(path);
  const value::Table* document = package.document.tablePointer();
  if (!document) return std::nullopt;  // missing (logged by the reader), or not JSON
  const value::Value scene = document->rawget("scene");
  // A package without a scene is passed over silently, whereas a scene that is not text is logged.
  if (scene.isAbsent()) return std::nullopt;
  const std::string* text = scene.asString();
  if (!text) {
    core::ERROR("SceneLoader: the scene of " + path + " is not a path");
    return std::nullopt;
  }
  // The folder comes first because the bundle path is checked against it.
  const std::optional<std::string> folder = PackageFolder(runtime_.Get<corelib::IFileSystem>(), path);
  if (!folder) return std::nullopt;
  const std::optional<std::string> bundle = BundleInside(*folder, *text, "SceneLoader");
  if (!bundle) return std::nullopt;
  package.folder = *folder;
  package.scenePath = *bundle;
  return package;
}

void SceneLoader::PushInputTex() {
  // InputTex_ is null until a sticker load has taken it from an initialized queue; nothing is
  // pushed then.
  if (InputTex_)
    engine::DeviceResource::PushDeviceResource(engine::DeviceResource::LAST_QUEUE_TEXTURE_STICKER,
                                               value::Value(InputTex_));
}

bool SceneLoader::LoadAsSticker(const std::string& path) {
  // The old scene goes before the new package is read, so a package that cannot be read leaves no
  // sticker scene held.
  if (Held(kStickerKind.layer)) ReleaseSticker();
  const std::optional<Package> package = ReadPackage(path);
  // Returns before the layer, the shading flag and the resource path are touched.
  if (!package) return true;
  auto& queue = runtime_.Get<render::RenderQueue>();
  queue.Activate(kStickerKind.layer);
  // asTable() needs no check, since ReadPackage answers a package only when its document is a
  // table.
  const bool advanced = package->document.asTable()->rawget("AdvancedShading").asBoolean() == true;
  engine_.GetFramework().SetEditorAdvancedShading(advanced);
  // Without an initialized queue there is no layer image to take; the load goes on without the
  // redirect.
  if (queue.Initialized()) {
    InputTex_ = queue.GetTexture(kStickerKind.layer);
    engine_.GetResourceSystem().ResourcekeyRedirect(
        std::string(engine::DeviceResource::LAST_QUEUE_TEXTURE),
        std::string(engine::DeviceResource::LAST_QUEUE_TEXTURE_STICKER));
    PushInputTex();
  }
  // Must come before LoadConfig, because BundleInside leaves a ress: path as it is and that path
  // is read relative to this folder.
  runtime_.Get<corelib::IFileSystem>().SetResourcePath(package->folder);
  auto scene =
      std::make_shared<StickerScene>(runtime_, kStickerKind.sequence, std::string(kStickerKind.layer));
  // ReleaseSticker reads this flag back to decide whether the engine's shading has to be switched
  // off.
  scene->SetAdvancedShading(advanced);
  if (!scene->LoadConfig(package->scenePath)) {
    // A scene that cannot be read holds nothing: the main camera stays on and the camera picture
    // keeps showing. The load chain goes on as after a package without a scene.
    core::ERROR("[LoadAsSticker] the scene " + package->scenePath + " of " + path +
                " cannot be read; the package shows no scene");
    // The scene never entered sceneList_, so ReleaseSticker would not find it; the shading flag is
    // taken back here instead.
    if (advanced) engine_.GetFramework().SetEditorAdvancedShading(false);
    return true;
  }
  sceneList_[std::string(kStickerKind.layer)] = std::move(scene);
  loadSticker_ = true;
  return true;
}

void SceneLoader::UpdateSticker(double spantime) {
  if (BaseScene* scene = Held(kStickerKind.layer)) {
    // Fed first, so that the update that follows works with this frame's results.
    FeedVision(*scene);
    scene->Update(spantime);
  }
}

void SceneLoader::AfterRenderSticker(double spantime) {
  if (BaseScene* scene = Held(kStickerKind.layer)) scene->AfterRender(spantime);
}

bool SceneLoader::ReleaseSticker() {
  const auto found = sceneList_.find(kStickerKind.layer);
  if (found == sceneList_.end()) return true;
  // This copy keeps the scene alive after the erase. Held no longer finds it while ReleaseResource
  // runs.
  const std::shared_ptr<BaseScene> scene = found->second;
  sceneList_.erase(found);
  loadSticker_ = false;
  scene->ReleaseResource();
  if (scene->AdvancedShading()) {
    if (runtime_.Get<render::RenderQueue>().Initialized()) PushInputTex();
    engine_.GetFramework().SetEditorAdvancedShading(false);
  }
  return true;
}

void SceneLoader::ReleaseAllResource() {
  ReleaseSticker();
}

bool SceneLoader::LoadVRScene(const std::string& path) {
  if (Held(kVRKind.layer)) ReleaseVRScene();
  const std::optional<Package> package = ReadPackage(path);
  if (!package) return true;
  // Sets the current shading flag, not the editor flag the sticker uses, so ReleaseVRScene has no
  // flag to take back.
  engine_.GetFramework().SetCurrentAdvancedShading(false);
  runtime_.Get<corelib::IFileSystem>().SetResourcePath(package->folder);
  auto scene = std::make_shared<VRScene>(runtime_, kVRKind.sequence, std::string(kVRKind.layer));
  scene->SetAdvancedShading(false);
  // The answer is not looked at: unlike a sticker, a VR scene is kept even when its bundle fails
  // to load, and it stays until ReleaseVRScene or the next load.
  scene->LoadConfig(package->scenePath);
  sceneList_[std::string(kVRKind.layer)] = std::move(scene);
  return true;
}

void SceneLoader::UpdateVRScene(double spantime) {
  if (BaseScene* scene = Held(kVRKind.layer)) {
    FeedVision(*scene);
    scene->Update(spantime);
  }
}

bool SceneLoader::ReleaseVRScene(const value::Value& /*path*/) {
  const auto found = sceneList_.find(kVRKind.layer);
  if (found == sceneList_.end()) return true;
  const std::shared_ptr<BaseScene> scene = found->second;
  sceneList_.erase(found);
  scene->ReleaseResource();
  return true;
}

void SceneLoader::FeedVision(const BaseScene& scene) {
  // A scene without a native scene is not fed.
  if (const tamrixcore::ScenePtr& native = scene.nativeScene()) FeedSceneRecognition(runtime_, *native);
}

void SceneLoader::EnableScenes(bool enable) {
  // The map is sorted by key, so "Sticker" is handled before "VirtualScene".
  for (const auto& [key, scene] : sceneList_) {
    core::WARNING("EnableScenes type = " + key);
    scene->EnableScene(enable);
  }
}

// The first three calls have empty bodies, so only the sticker scene advances here. The VR scene
// moves only through UpdateVRScene.
void SceneLoader::Update(double spantime) {
  UpdateFacebeauty(spantime);
  UpdateMakeup(spantime);
  UpdateStylish(spantime);
  UpdateSticker(spantime);
}

}  // namespace glimmora::scenefx
