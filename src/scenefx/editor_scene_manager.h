#pragma once
// EditorSceneManager: the numbered list of editor scenes whose cameras go after the Sticker layer (a
// service of the runtime: Get<EditorSceneManager>(); the camera entry's EditorScene slot initialises it
// and the comic sticker uses the same list). It reads scene bundles into the default scene, either
// straight into a new editor scene (LoadConfig, LoadSceneByFilePath) or first as hidden objects that a
// caller turns into a scene later (LoadScene, then InitScene), switches the current scene off and on,
// updates the enabled scenes every frame and releases them.
//
// Indexes count from 1; index 0 never holds a scene, so InitScene with 0 appends one. A package config
// names its bundle with `scene` (a ress: path or a path inside the package folder, which becomes the
// resource path before reading); a bundle's ".meta" side file may set `AdvancedShading` (only the
// boolean true counts). Bundle materials see the image before them as "LAST_QUEUE_TEXTURE", which the
// manager redirects to "LAST_QUEUE_TEXTURE_STICKER".
//
// Making the manager makes the joint-node class known, so that bundles can hold joint nodes from the
// start.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/core_fwd.h"
#include "platform/corelib/file_system_fwd.h"
#include "runtime/runtime_fwd.h"
#include "scenefx/editor_scene.h"
#include "value/table.h"

namespace glimmora::scenefx {

class EditorSceneManager {
 public:
  explicit EditorSceneManager(runtime::Runtime& runtime);
  EditorSceneManager(const EditorSceneManager&) = delete;
  EditorSceneManager& operator=(const EditorSceneManager&) = delete;

  // Empty lists, indexes 0; keeps the layer new scenes insert after and their resource type.
  void Initialize(std::string prevlayer, int resourceType);

  // A package config: a new scene of its bundle on the layer (prevLayer when none); true.
  bool LoadConfig(const std::string& path, const std::optional<std::string>& insertLayer = std::nullopt);
  // Releases and removes the first scene loaded from the config path; later indexes move down one.
  void UnloadConfig(const std::string& path);
  int GetSceneCount() const { return sceneIndex_; }
  // The objects of the bundle a stage or package config names, read and hidden; null when there are
  // none (no `scene`, a config or bundle that cannot be read).
  value::TablePtr LoadScene(const std::string& path);
  // A new scene of the bundle, the folder as resource path; true in every case.
  bool LoadSceneByFilePath(const std::string& bundlePath, const std::string& folder);

  struct Shown {
    EditorScenePtr scene;
    int index = 0;
  };
  // The scene at the index (kept with its layer and first objects), or a new one appended on the layer;
  // shows the objects, loads them into it, enables it and makes it current.
  Shown InitScene(const value::TablePtr& objects, const std::optional<std::string>& insertLayer, int index);
  void EnableObjects(const value::TablePtr& objects);
  void DisableObjects(const value::TablePtr& objects);
  // Hides the current scene's objects, takes its cameras out of the queue and disables it.
  void DisableCurrentScene();
  // The objects of a bundle read into the default scene (Scene mode); null when it cannot be read.
  value::TablePtr CreateInstanceFromBundle(const std::string& bundlePath);
  // Updates every enabled scene (each steps the default scene's physics world once).
  void Update(double frameTime);
  void OnRecordStart() {}
  // Releases every scene, the default scene's main camera and the scenes' reference tables.
  void ReleaseResource();
  // Editor only: a node "stickerNode<n>" holding the bundle's nodes; a list of that one node, or null.
  value::TablePtr CreateInstanceFromBundle2(const std::string& bundlePath);

  // The scene at an index from 1 (null when none), and its first objects.
  EditorScenePtr scene(int index) const;
  value::TablePtr baseobjects(int index) const;
  int currentSceneIndex() const { return currentSceneIndex_; }
  const std::string& prevLayer() const { return prevLayer_; }
  int resourceType() const { return resourceType_; }

  // A full collection of the script state, which releases run last (none unless given).
  void SetGarbageCollector(std::function<void()> collect) { collectGarbage_ = std::move(collect); }

 private:
  struct Config {
    std::string folder;  // the resource path (with its "/")
    std::string bundle;  // the bundle, inside the folder
  };
  // The bundle a config names, or nothing (no `scene`, unreadable, or outside the package).
  std::optional<Config> ReadConfig(const std::string& path);
  bool AdvancedShadingOf(const std::string& bundle);
  void PushLayerTexture(const std::string& layer);
  EditorScenePtr NewScene(const std::string& layer);
  int Append(const EditorScenePtr& scene, const value::TablePtr& objects);

  runtime::Runtime& runtime_;
  core::OrvelJson& json_;
  corelib::IFileSystem& files_;
  std::vector<EditorScenePtr> scenes_;
  std::vector<value::TablePtr> baseobjects_;
  int sceneIndex_ = 0;
  int currentSceneIndex_ = 0;
  std::string prevLayer_;
  int resourceType_ = 0;
  std::function<void()> collectGarbage_;
};

}  // namespace glimmora::scenefx
