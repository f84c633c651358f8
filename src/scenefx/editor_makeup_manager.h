#pragma once
// EditorMakeupManager: makeup made in the effect editor, one scene bundle per makeup type
// (`editormakeupmanager`, a service of the runtime), each held as an editor scene on the EditorMakeUp
// layer. All of them are drawn by one shared camera rig, the built-in camera scene
// "docs:makeup/camera/scene.json", held under the type `shared` (0): it is loaded before the first
// makeup and released after the last, and the makeup bundles lose their own cameras when they are
// read (Prefab mode). Since every scene carries the manager's resource type, the shared cameras draw
// the renders of every loaded makeup type together over the image at the layer, which the makeup
// materials see as "LAST_QUEUE_TEXTURE" ("LAST_QUEUE_TEXTURE_EDITORMAKEUP", pushed again whenever the
// queue hands the camera scene a new input). The frame update never steps the physics world.
//
// Makeup types are the values of makeupTypeNew as the host passes them: eye 1, brow 2, iris 3,
// check 4, lips 5; 0 is the camera scene.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "runtime/runtime_fwd.h"
#include "scenefx/editor_scene.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::scenefx {

// makeupTypeNew of the face-template data.
enum class makeupTypeNew : int { shared = 0, eye = 1, brow = 2, iris = 3, check = 4, lips = 5 };

inline constexpr const char* kMakeupCameraScene = "docs:makeup/camera/scene.json";

class EditorMakeupManager {
 public:
  explicit EditorMakeupManager(runtime::Runtime& runtime) : runtime_(runtime) {}
  EditorMakeupManager(const EditorMakeupManager&) = delete;
  EditorMakeupManager& operator=(const EditorMakeupManager&) = delete;

  // Nothing held, counter 0, no texture; keeps the layer and the resource type.
  void Initialize(std::string layer, int resourceType);
  // The config path, the makeup type and the config already read: true (nothing changes without
  // `scene`). A type already held is released first.
  bool LoadConfig(const std::string& path, const value::Value& makeupType, const value::Value& document);
  // True when a scene of the type was held; the last makeup takes the camera scene and the layer along.
  bool ReleaseResource(const value::Value& makeupType);
  bool IsExistMakeup() const { return counter_ > 0; }
  // True when a scene of the type is held (it takes the strength).
  bool SetMakeupStrength(double strength, const value::Value& makeupType);
  // The held scene's strength; nothing when no scene of the type is held.
  std::optional<double> GetMakeupStrengthByType(const value::Value& makeupType) const;
  // Every held scene, the camera scene included, without the physics step.
  void Update(double frameTime);
  // Deletes the camera component of every object that has one.
  void RemoveCameraFromScene(const value::TablePtr& objects);
  // The bundle's objects read into the default scene in Prefab mode; null when it cannot be read.
  value::TablePtr CreateInstanceFromBundle(const std::string& bundlePath);
  void OnRecordStart() {}

  struct Held {
    render::InsertedCameraQueuePtr index;  // the scene's queue handle at load (none for makeup types)
    EditorScenePtr scene;
  };
  // The scene held for a type (the camera scene for 0), or null.
  EditorScenePtr scene(const value::Value& makeupType) const;
  const Held* record(const value::Value& makeupType) const;
  value::TablePtr baseobjects(const value::Value& makeupType) const;
  std::size_t HeldCount() const { return scenes_.size(); }
  int counter() const { return counter_; }
  const tamrixcore::TexturePtr& InputTex() const { return inputTex_; }
  const std::string& layer() const { return layer_; }

  // A full collection of the script state, which the scenes' releases run last (none unless given).
  void SetGarbageCollector(std::function<void()> collect) { collectGarbage_ = std::move(collect); }

 private:
  // The key of a makeup type: an integral number by its integer, anything else by its text.
  static std::string KeyOf(const value::Value& makeupType);
  static bool IsShared(const std::string& key);
  bool Load(const std::string& path, const std::string& key, const value::Value& document);
  bool Release(const std::string& key);
  void PushInputTex();
  void OnInputTextureChange();

  runtime::Runtime& runtime_;
  std::string layer_;
  int resourceType_ = 0;
  std::map<std::string, Held> scenes_;
  std::map<std::string, value::TablePtr> baseobjects_;
  int counter_ = 0;
  tamrixcore::TexturePtr inputTex_;
  std::function<void()> collectGarbage_;
};

}  // namespace glimmora::scenefx
