#pragma once
// Editor-made packages written by the tests: scenes built with the engine and stored by the bundle
// writer, a config.json naming them, a behaviour that reports its lifecycle (and makes nodes in the
// default scene on its first update), and the render queue started as the camera entry starts it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/behavior/orvel_behavior.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"
#include "testing/temp_dir.h"

namespace glimmora::scenefx::testing {

// What the probes of a runtime have seen, in order, each line "<node name>: <what>": "awake", "update",
// "spawn", and on destroy whether their scene was still there ("destroy in scene" / "destroy after
// scene").
std::vector<std::string>& Journal();
// A render target of the view's size.
tamrixcore::RenderTargetPtr TargetOfTheView();

// A behaviour that reports its lifecycle; on its first update it makes a node through the scene
// manager's default scene and a quad wrapper, as package behaviours and node wrappers do. With its
// stored member ownTarget true it gives its node's camera a render target when it wakes.
class Probe : public core::OrvelBehavior {
 public:
  static const value::ClassPtr& Class();
  std::shared_ptr<render::QuadNode> quad;
  tamrixcore::NodePtr spawned;

 protected:
  void _OnAwake() override;
  void _OnUpdate(double frameTime) override;
  void _OnDestroy() override;

 private:
  std::string Seen(const std::string& what) const;
};

class PackageTest : public ::testing::Test {
 protected:
  PackageTest();

  // A scene of the engine to build a package from.
  tamrixcore::ScenePtr NewScene();
  // A node with a camera under the scene's root (a render target of its own once read, when asked).
  tamrixcore::CameraPtr AddCamera(const tamrixcore::ScenePtr& scene, const std::string& name, bool ownTarget,
                                  const tamrixcore::NodePtr& parent = nullptr);
  // A node holding a probe.
  tamrixcore::NodePtr AddProbe(const tamrixcore::ScenePtr& scene, const std::string& name);
  // Writes the scene into the package folder under the name and deletes it from the engine.
  void WriteBundle(const tamrixcore::ScenePtr& scene, const std::string& file);
  // A package folder's config.json with the given text; answers its path.
  std::string WriteConfig(const std::string& json, const std::string& folder = "package");
  // A package of a scene with one targetless camera, a camera with a target and a probe.
  std::string WriteCameraPackage(const std::string& extraKeys = "");

  // The render queue as the camera entry starts it: Output active, drawing into a host target.
  void StartQueue();

  std::size_t SceneCount() const { return engine.GetSceneManager().GetAllScenes().size(); }
  static tamrixcore::NodePtr Named(const tamrixcore::ScenePtr& scene, const std::string& name);
  static std::shared_ptr<Probe> ProbeOn(const tamrixcore::NodePtr& node);
  // The texture a render samples through TEXTURE_DIFFUSE.
  tamrixcore::TexturePtr Sampled(const tamrixcore::NodePtr& node) const;

  runtime::Runtime& rt = runtime::Current();
  tamrixcore::Engine& engine = rt.Get<tamrixcore::Engine>();
  render::RenderQueue& queue = rt.Get<render::RenderQueue>();
  SceneLoader& loader = rt.Get<SceneLoader>();
  glimmora::testing::TempDir dir;
  corelib::LogCapture log;
  std::shared_ptr<render::CameraNode> mainCamera;
  tamrixcore::RenderTargetPtr hostTarget;
};

}  // namespace glimmora::scenefx::testing
