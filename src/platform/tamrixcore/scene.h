#pragma once
// Scene: a named tree of nodes under one root node, with a draw sequence, a main camera, a scene
// clock and the engine's per-frame steps. The frame steps walk the components of the nodes that are
// active in the hierarchy, in tree order, over a list taken before the step runs: a component made
// during a step takes part from the next step on.
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tamrixcore/engine_type.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/pipeline_system.h"
#include "platform/tamrixcore/scene_frame_lists.h"
#include "platform/tamrixcore/scene_store.h"
#include "platform/tamrixcore/scene_versions.h"
#include "value/native_object.h"

namespace glimmora::tamrixcore {

class CameraComponent;
class PhysicsWorld;
class RenderTargetEntity;
class ScriptComponent;

class Scene : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  // Use SceneManager::CreateScene; Make exists for the manager and for tests that need a loose scene.
  static std::shared_ptr<Scene> Make(std::string name);

  // A node of the type under the root node; nothing for a type that is not a node type. The node is
  // made with the static id given (a stored one); without one it draws a fresh id.
  NodePtr CreateNode(ComponentType type, bool deactive = false, std::string_view staticId = {});
  // Deletes the node with its subtree: their components are destroyed and every handle below is
  // released. False (harmless) for an absent or already deleted node, the root node, or a node of
  // another scene.
  bool DeleteNode(const NodePtr& node);
  bool DeleteNode(std::string_view staticId);
  // The node of that static id in this scene, or null.
  NodePtr GetNode(std::string_view staticId) const;
  NodePtr GetRootNode() const { return root_; }
  bool IsRootNode(const Node& node) const { return root_.get() == &node; }
  // Every node of the scene, root first, depth first.
  std::vector<NodePtr> AllNodes() const;
  // The lists of the tree as it is now (built again only after the tree changed).
  FrameListsPtr FrameLists() const;
  // The arrays the frame's passes read (scene_store.h); the drawer brings them up to date.
  SceneStore& Store() const { return *store_; }
  // Drops the kept lists and the store's slots, so that nodes and components deleted since are not
  // held by them.
  void ForgetFrameLists() const;
  // The change counters the scene shares with its nodes.
  const SceneVersionsPtr& Versions() const { return versions_; }
  // The memory the transforms of the scene's nodes are made in, so that a frame that moves many of
  // them reads them side by side instead of scattered over the heap.
  const std::shared_ptr<std::pmr::memory_resource>& TransformBlocks() const { return transformBlocks_; }

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int GetSequence() const { return sequence_; }
  void SetSequence(int sequence) { sequence_ = sequence; }

  void SetMainCamera(const std::shared_ptr<CameraComponent>& camera) { mainCamera_ = camera; }
  std::shared_ptr<CameraComponent> GetMainCamera() const;

  // The scene's shadow settings (pipeline_system.h).
  IPipelineSystem& GetPipelineSystem() { return pipeline_; }
  const IPipelineSystem& GetPipelineSystem() const { return pipeline_; }
  IEnvironmentSystem& GetEnvironmentSystem() { return environment_; }
  const IEnvironmentSystem& GetEnvironmentSystem() const { return environment_; }
  void SetMaxShadowDistance(float distance) { pipeline_.SetMaxShadowDistance(distance); }
  void SetShadowQuality(ShadowQuality quality) { pipeline_.SetShadowQuality(quality); }
  void EnableShadow(bool on) { environment_.EnableShadow(on); }

  // The scene clock: the frame time scaled by TimeScale; the scene's running time adds it up.
  double GetUpdateTime(double timespan) const { return timespan * timeScale_; }
  double TimeScale() const { return timeScale_; }
  void SetTimeScale(double scale) { timeScale_ = scale; }
  double RunningTime() const { return runningTime_; }

  // The frame steps, in the order an owner calls them.
  void OnStart();
  void OnUpdate(double timespan);
  void OnAfterUpdate(double timespan);
  void OnLateUpdate(double timespan);
  void OnPreRender(double timespan);
  void OnAfterRender(double timespan);
  // The script components that are active in an active hierarchy, in tree order.
  std::vector<std::shared_ptr<ScriptComponent>> GetActivedScriptComponents() const;
  // The active blueprint components, in tree order (their instances are behaviours as well).
  std::vector<std::shared_ptr<ScriptComponent>> GetActivedBlueprintComponents() const;

  // The editor's side of a scene (scene_editor.cpp): a default render target of its own, the
  // physics debug mesh switch and the camera the editor looks through.
  // Makes a 2D target of that size with a colour and a depth-stencil attachment; false for an empty
  // size or a released scene (the earlier target stays).
  bool CreateDefaultRenderTarget(const maths::vector2& size);
  std::shared_ptr<RenderTargetEntity> GetDefaultRenderTarget() const { return defaultTarget_; }
  void SetPhyscisDebugMesh(bool on) { physicsDebugMesh_ = on; }
  bool GetPhyscisDebugMesh() const { return physicsDebugMesh_; }
  // A camera of another scene, or an absent one, clears the editor camera.
  void SetEditorCamera(const std::shared_ptr<CameraComponent>& camera);
  std::shared_ptr<CameraComponent> GetEditorCamera() const;

  // The scene's physics world (physics_world.h), made when first asked for: the rigid bodies and
  // joints of the scene's nodes simulate in it whenever its owner steps it. Null once the scene is
  // released.
  std::shared_ptr<PhysicsWorld> GetPhysicWorld();

  // Frames counted by OnPreRender.
  std::uint64_t FrameCount() const { return frames_; }

  void Release() override;
  ~Scene() override;

 private:
  explicit Scene(std::string name);

  std::string name_;
  SceneVersionsPtr versions_ = std::make_shared<SceneVersions>();
  std::unique_ptr<SceneStore> store_;
  NodePtr root_;
  mutable FrameListsPtr lists_;
  std::uint64_t startedAt_ = 0;  // the tree counter of the lists that OnStart left all started
  // Where the scene's transforms are made, side by side (held by every transform made there).
  std::shared_ptr<std::pmr::memory_resource> transformBlocks_;
  int sequence_ = 0;
  std::weak_ptr<CameraComponent> mainCamera_;
  IPipelineSystem pipeline_;
  IEnvironmentSystem environment_;
  double timeScale_ = 1.0;
  double runningTime_ = 0.0;
  std::uint64_t frames_ = 0;
  std::shared_ptr<RenderTargetEntity> defaultTarget_;
  bool physicsDebugMesh_ = false;
  std::weak_ptr<CameraComponent> editorCamera_;
  // After the root: the world goes first when the scene goes, and the bodies below the root find it
  // gone.
  std::shared_ptr<PhysicsWorld> physics_;
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace glimmora::tamrixcore
