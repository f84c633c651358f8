#pragma once
// BaseScene: an effect package made in the effect editor, read from its one scene bundle into a native
// scene of its own and linked into the render queue while its cameras stay as authored.
//
//   LoadConfig(path)   reads the bundle (Scene mode, no target scene) into a new scene; with an
//                      initialised render queue the set-up switches the package cameras' sequence
//                      culling off, keeps those without a render target (outputCamera), puts a quad
//                      showing the insert layer's image inside the scene (internalNode) and attaches
//                      the output cameras to the target of the next active layer; the scene draws at
//                      its own sequence and its root becomes active only after the set-up.
//   Update(frameTime)        links the output cameras again (layers come and go; a camera that has
//                      since been sent to another target stays there), then runs the scene's
//                      frame while the scene manager answers this scene for every scene request, so
//                      the nodes the package's behaviours and the node wrappers make stay inside it.
//   ReleaseResource()  tears the scene down so that every script component gets its destroy call:
//                      the root's components, then each child through the scene's node deletion (the
//                      engine keeps a scene's root node), then the scene itself (scenes read from
//                      one bundle share its stored static id, so the id alone could name another).
//
// The hooks are virtual so that the kinds of package scene (StickerScene, VRScene, MakeupScene) can
// replace them. A scene that failed to load, or was released, changes nothing when updated, enabled
// or released.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::bundle_loading {
class BundleLoader;
}
namespace glimmora::scenefx {

class BaseScene {
 public:
  BaseScene(runtime::Runtime& runtime, int sceneSequence, std::string insertLayer);
  virtual ~BaseScene() = default;
  BaseScene(const BaseScene&) = delete;
  BaseScene& operator=(const BaseScene&) = delete;

  // Reads the bundle at the path (a prefix such as ress: is resolved) and sets the scene up; false,
  // changing nothing, when no scene comes of it.
  bool LoadConfig(const std::string& path);
  void Update(double frameTime);
  void AfterRender(double frameTime);
  virtual void ReleaseResource();
  // Switches the root node on or off (logged), when a scene is loaded.
  void EnableScene(bool enable);

  // The scene read from the bundle; null before a load that worked and after the release.
  const tamrixcore::ScenePtr& nativeScene() const { return nativeScene_; }
  int sceneSequence() const { return sceneSequence_; }
  const std::string& insertLayer() const { return insertLayer_; }
  // The package cameras that had no render target when the bundle was read, in tree order.
  const std::vector<tamrixcore::CameraPtr>& outputCamera() const { return outputCamera_; }
  // The quad node "Base internal node" that shows the insert layer's image.
  const tamrixcore::NodePtr& internalNode() const { return internalNode_; }
  // The package's shading flag, set by the loader right after construction and read back at release.
  bool AdvancedShading() const { return advancedShading_; }
  void SetAdvancedShading(bool on) { advancedShading_ = on; }

 protected:
  virtual bool _Setup(const tamrixcore::ScenePtr& scene);
  virtual void _SetupNode(const tamrixcore::NodePtr& node);
  virtual void _CreateInternalNode(const tamrixcore::ScenePtr& scene);
  virtual void _LinkToRenderQueue();
  // Makes the scene manager answer this scene for every scene request; answers the operation it put
  // aside, which _EndUpdate puts back.
  virtual engine::SceneManagerExtension::SceneOperation _BeginUpdate(double frameTime);
  virtual void _EndUpdate(engine::SceneManagerExtension::SceneOperation getOrCreateScene);

  render::RenderQueue& Queue() const { return queue_; }

 private:
  // _BeginUpdate for the scope's life, _EndUpdate after (also when the update throws).
  class SceneSwap;
  bool Loaded() const;
  void TearDown();
  // One step of the scene's physics world for the frame.
  void StepPhysics(double frameTime);

  corelib::IFileSystem& files_;
  bundle_loading::BundleLoader& loader_;
  render::RenderQueue& queue_;
  engine::SceneManagerExtension& scenes_;
  int sceneSequence_;
  std::string insertLayer_;
  tamrixcore::ScenePtr nativeScene_;
  std::vector<tamrixcore::CameraPtr> outputCamera_;
  // The target each output camera was last linked to (by place in outputCamera_).
  std::vector<tamrixcore::RenderTargetPtr> linkedTarget_;
  tamrixcore::NodePtr internalNode_;
  bool advancedShading_ = false;
};

}  // namespace glimmora::scenefx
