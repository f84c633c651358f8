#pragma once
// The engine module: one per process. It registers the engine's classes and their members in the
// native registries when first used, and holds the singletons scripts reach through it.
#include "platform/tamrixcore/action_system.h"
#include "platform/tamrixcore/framework.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/post_effect_service.h"
#include "platform/tamrixcore/resource_system.h"
#include "platform/tamrixcore/scene_manager.h"

namespace glimmora::tamrixcore {

class Engine {
 public:
  static Engine& Instance();

  SceneManager& GetSceneManager() { return scenes_; }
  ContentManager& GetContentManager() { return content_; }
  IMaterialSystem& GetMaterialSystem() { return materials_; }
  IResourceSystem& GetResourceSystem() { return resources_; }
  PostEffectService& GetPostEffectService() { return postEffects_; }
  Framework& GetFramework() { return framework_; }
  IActionSystem& GetActionSystem() { return actions_; }

  // Deletes every scene, drops every name binding, puts the null device back and turns the editor
  // shading off and drops the sensor data; type records, members and parameter slots stay (they are
  // process-wide).
  void Reset();

 private:
  Engine();
  SceneManager scenes_;
  ContentManager content_;
  IMaterialSystem materials_;
  IResourceSystem resources_;
  PostEffectService postEffects_;
  Framework framework_;
  IActionSystem actions_;
};

// Registers the engine's classes and their members; Engine::Instance runs it once.
void InstallEngineTypes();

}  // namespace glimmora::tamrixcore
