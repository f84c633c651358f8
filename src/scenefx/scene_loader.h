#pragma once
// SceneLoader: a service of the runtime (Get<SceneLoader>()), the one entry through which the entry
// scripts load an editor-made effect package as a package scene: the sticker scene drawn after the
// render queue's Sticker layer, or the VR scene outside the queue. At most one scene of each kind.
//
// A package names its bundle in its JSON file under `scene` (a ress: path, or a path relative to the
// package folder: a path that leads out of the folder is refused with a logged error). A sticker load
// switches the Sticker layer on, hands the package's shading flag (`AdvancedShading`, only the boolean
// true counts) to the engine, makes "LAST_QUEUE_TEXTURE" show the Sticker layer's image
// ("LAST_QUEUE_TEXTURE_STICKER", pushed as InputTex) and makes the package folder the resource path
// before reading. Loads and releases answer true whatever happens, so the camera entry's load chain
// goes on; a bundle that yields no scene is still kept (its updates change nothing).
//
// The makeup, face-beauty and stylish kinds are loaded by their own managers: their operations here
// do nothing.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/core_fwd.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime_fwd.h"
#include "scenefx/base_scene.h"
#include "value/value.h"

namespace glimmora::scenefx {

// The loader's kinds: their render-queue layer (or key) and the draw sequence of their scenes.
struct SceneKind {
  std::string_view layer;
  int sequence;
};
inline constexpr SceneKind kFaceBeautyKind{"FaceBeautify", -300};
inline constexpr SceneKind kEditorMakeupKind{"EditorMakeUp", -200};
inline constexpr SceneKind kStylishKind{"Stylish", -100};
inline constexpr SceneKind kStickerKind{"Sticker", 100};
inline constexpr SceneKind kVRKind{"VirtualScene", 100};  // a key, no queue layer

class SceneLoader {
 public:
  using SceneList = std::map<std::string, std::shared_ptr<BaseScene>, std::less<>>;

  explicit SceneLoader(runtime::Runtime& runtime);
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // No scenes, no InputTex, loadSticker false; needs no render queue.
  void Initialize();

  // The package JSON file at `path`: releases the sticker scene held, then loads the package's scene.
  bool LoadAsSticker(const std::string& path);
  void UpdateSticker(double spantime);
  void AfterRenderSticker(double spantime);
  bool ReleaseSticker();
  // The sticker scene; a VR scene stays.
  void ReleaseAllResource();

  bool LoadVRScene(const std::string& path);
  void UpdateVRScene(double spantime);
  // The argument is not used.
  bool ReleaseVRScene(const value::Value& path = {});

  // Every scene held on or off, each logged with its key.
  void EnableScenes(bool enable);
  // Face beauty, makeup, stylish and sticker, in this order.
  void Update(double spantime);

  void OnRecordStart() {}
  void OnRecordStartSticker() {}
  void OnRecordStopSticker() {}

  // The kinds of the other managers.
  void LoadAsMakeup(const std::string& path, const value::Value& makeupType) {
    (void)path;
    (void)makeupType;
  }
  void UpdateMakeup(double spantime) { (void)spantime; }
  void ReleaseMakeup(const value::Value& makeupType) { (void)makeupType; }
  void OnRecordStartMakeup() {}
  void OnRecordStopMakeup() {}
  void UpdateFacebeauty(double spantime) { (void)spantime; }
  void ReleaseFacebeauty() {}
  void OnRecordStartFacebeauty() {}
  void OnRecordStopFacebeauty() {}
  void UpdateStylish(double spantime) { (void)spantime; }
  void ReleaseStylish() {}
  void OnRecordStartStylish() {}

  // The scenes held, by kind key (Sticker, "VirtualScene").
  const SceneList& sceneList() const { return sceneList_; }
  // A sticker scene is held (from a load of a package with `scene` until its release).
  bool loadSticker() const { return loadSticker_; }
  // The Sticker layer's image, taken at the last sticker load.
  const tamrixcore::TexturePtr& InputTex() const { return InputTex_; }

 private:
  // What a load needs of the package file: the bundle path to read, and the document.
  struct Package {
    value::Value document;
    std::string folder;     // the package folder as a resource path (with its trailing "/")
    std::string scenePath;  // the bundle, inside the folder
  };
  // The package of the file, or nothing when it has no scene to load (logged when refused).
  std::optional<Package> ReadPackage(const std::string& path);
  BaseScene* Held(std::string_view key) const;
  void PushInputTex();
  // What detection hands a package scene's vision components before each of its updates.
  void FeedVision(const BaseScene& scene);

  runtime::Runtime& runtime_;
  core::OrvelJson& json_;
  tamrixcore::Engine& engine_;
  SceneList sceneList_;
  bool loadSticker_ = false;
  tamrixcore::TexturePtr InputTex_;
};

}  // namespace glimmora::scenefx
