#pragma once
// The engine module: one per runtime (runtime::Current().Get<tamrixcore::Engine>()). Made, it installs
// the engine's classes and their members into the runtime's class table, and it holds the managers
// and services scripts reach through it (the engine's "singletons", one set per runtime).
#include <string>
#include <vector>

#include "platform/tamrixcore/action_system.h"
#include "platform/tamrixcore/framework.h"
#include "platform/tamrixcore/graphic_system.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/post_effect_service.h"
#include "platform/tamrixcore/resource_system.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime_fwd.h"
#include "value/class_table_fwd.h"

namespace glimmora::corelib {
class IFileSystem;
class ImageLimits;
}  // namespace glimmora::corelib

namespace glimmora::tamrixcore {

class Engine {
 public:
  explicit Engine(runtime::Runtime& runtime);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  SceneManager& GetSceneManager() { return scenes_; }
  ContentManager& GetContentManager() { return content_; }
  IMaterialSystem& GetMaterialSystem() { return materials_; }
  IResourceSystem& GetResourceSystem() { return resources_; }
  PostEffectService& GetPostEffectService() { return postEffects_; }
  Framework& GetFramework() { return framework_; }
  IActionSystem& GetActionSystem() { return actions_; }
  IGraphicSystem& GetGraphicSystem() { return graphics_; }
  // The runtime the engine belongs to, and the file service and image limits of that runtime, which
  // the engine's resources read their files through.
  runtime::Runtime& GetRuntime() const { return runtime_; }
  corelib::IFileSystem& GetFileSystem() const;
  const corelib::ImageLimits& GetImageLimits() const;
  // The user-event names the effect's project declares, in order (the editor sets them); the host
  // names a user event by its position in this list, from 1.
  const std::vector<std::string>& UserEvents() const { return userEvents_; }
  void SetUserEvents(std::vector<std::string> names) { userEvents_ = std::move(names); }

  // Deletes every scene, drops every name binding, puts the null device back and turns the editor
  // shading off and drops the sensor data; the classes, members and parameter slots stay.
  void Reset();

 private:
  runtime::Runtime& runtime_;
  SceneManager scenes_;
  ContentManager content_;
  IMaterialSystem materials_;
  IResourceSystem resources_;
  PostEffectService postEffects_;
  Framework framework_;
  IActionSystem actions_;
  IGraphicSystem& graphics_;  // the runtime's
  std::vector<std::string> userEvents_;
};

// Installs the engine's classes and their members into a runtime's class table; the engine does it
// when it is made.
void InstallEngineTypes(value::ClassTable& classes);

}  // namespace glimmora::tamrixcore
