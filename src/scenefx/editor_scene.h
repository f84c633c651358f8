#pragma once
// EditorScene: the objects of one scene bundle made in the effect editor, read into the shared default
// scene and spliced into the render queue after one layer. Its cameras become one inserted camera group
// of that layer: the group takes the layer's result as its input, draws the bundle's content over a
// full-screen copy of that input (the blit quad) into a target of the scene's own (`mainrt`), and hands
// that output to the next active layer. The scenes of different features share the default scene and
// tell their renders apart by the feature's resource type, which the scene gives its cameras, renders,
// trails and lights.
//
//   LoadConfig(objects[, mainrt])  collects the objects (the roots: those right under the default
//                        scene's root node), marks their components and, with cameras, makes the target
//                        and the blit quad once and inserts the cameras; may run again with the same
//                        objects (a stage shown again), which ends as after the first run.
//   Update(frameTime)          the blit quad's input, the root trees' update then late-update passes (an
//                        inactive node is skipped with its subtree), then one step of the default
//                        scene's physics world; UpdateWithOutPhysic without the step.
//   RemoveCurrentSceneCameras()  takes the group out of the queue and the target off the output
//                        cameras, keeping everything for a later LoadConfig.
//   ReleaseResource()    deletes the roots' trees from the default scene, the blit quad and the sRGB
//                        pass, and leaves the queue.
//
// With the editor's advanced shading on when the cameras are set up, the output passes through a
// linear-to-gamma pass (SetupSrgbCamAndRT) before the next layer reads it.
//
// Objects are visited in the order they were read wherever an order shows (strengths included).
// Made shared only (Make): the callbacks the queue holds reach the scene weakly.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/queue/inserted_camera_queue.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::scenefx {

// The clear colour of the output cameras.
inline constexpr maths::Color kEditorSceneClearColor{1.0f, 0.5f, 0.5f, 1.0f};
// The layer of the sRGB pass's quad and the mask of its camera ("EditorSceneSrgb2NormalMask").
inline constexpr tamrixcore::LayerMask EditorSceneSrgb2NormalMask = 1ull << 60;
inline constexpr const char* kBlitQuadNamePrefix = "Editor_Quad_Blit ";

class EditorScene : public std::enable_shared_from_this<EditorScene> {
 public:
  using TextureDelegate = std::function<void(const tamrixcore::TexturePtr&)>;

  // Runs Initialize, then keeps the layer and the resource type.
  static std::shared_ptr<EditorScene> Make(runtime::Runtime& runtime, std::string insertLayer,
                                           int resourceType);
  EditorScene(const EditorScene&) = delete;
  EditorScene& operator=(const EditorScene&) = delete;

  // Every field to its empty value (enabled, nothing held); the layer and the type stay.
  void Initialize();
  // The objects as the bundle reader answers them (a list of native nodes or script wrappers); true.
  bool LoadConfig(const value::TablePtr& objects, const tamrixcore::RenderTargetPtr& mainrt = nullptr);
  void Update(double frameTime);
  void UpdateWithOutPhysic(double frameTime);

  // The first camera of the lowest (highest) sequence, in read order, active in its hierarchy; null.
  tamrixcore::CameraPtr GetFirstCamera() const;
  tamrixcore::CameraPtr GetLastCamera() const;
  const std::shared_ptr<render::QuadNode>& GetFirstNode() const { return firstquadnode_; }
  const tamrixcore::TexturePtr& GetInputTexture() const { return inputtex_; }
  const tamrixcore::TexturePtr& GetOutputTexture() const { return outputtex_; }

  // Set (clear) the flag owners update by, and show (hide) the blit quad.
  void Enable();
  void Disable();
  bool enable() const { return enable_; }

  // "_Strength" on the renders, or the opacity group (a behaviour with an `alphaTable`) scales the
  // scene: true when a group took the strength, false (no answer) otherwise. The type is not used.
  bool SetMakeupStrength(double strength, const value::Value& makeupType = {});
  // The "_Strength" of the first render whose first material has one; none without.
  std::optional<double> GetMakeupStrength(const value::Value& makeupType = {}) const;
  // The answer of the first behaviour offering SetBeautyStrength; false when none does.
  value::Value SetFaceBeautyStrength(const value::Value& beautyType, double strength);
  // Frame players, animations and the particle emitter back to their start; nothing plays.
  void OnRecordStart();
  void SetInputTexChangeDelegate(TextureDelegate delegate) { DelegateOnInputTexChange = std::move(delegate); }
  void RemoveCurrentSceneCameras();
  // While passing through, the layers after the scene's group read the group's input picture instead
  // of its output (a hidden scene shows the picture it would have drawn over).
  void SetPassThrough(bool passThrough);
  bool passThrough() const { return passThrough_; }
  void ReleaseResource();
  // The linear-to-gamma pass over the output (each part made once); the quad takes the output anew.
  void SetupSrgbCamAndRT(const maths::Color& clearColor, int sequence);

  // What the scene holds.
  const std::string& insertLayer() const { return insertLayer_; }
  int resourceType() const { return resourceType_; }
  // The queue's handle of the group; null while not inserted.
  const render::InsertedCameraQueuePtr& index() const { return index_; }
  const std::vector<std::string>& rootNodeKeys() const { return rootNodeKeys_; }
  std::size_t ObjectCount() const { return objects_.size(); }
  // The object read under the key (the text of its native node's object id); absent when none.
  value::Value Object(const std::string& key) const;
  const std::vector<tamrixcore::CameraPtr>& sceneCamers() const { return sceneCamers_; }
  const std::vector<tamrixcore::CameraPtr>& firstCamera() const { return firstCamera_; }
  const std::vector<tamrixcore::CameraPtr>& lastCamera() const { return lastCamera_; }
  const std::vector<tamrixcore::CameraPtr>& mainOutputCamera() const { return mainOutputCamera_; }
  const std::vector<std::shared_ptr<tamrixcore::FrameAnimationComponent>>& frameaniComponents() const {
    return frameaniComponents_;
  }
  const std::vector<std::shared_ptr<tamrixcore::AnimationComponent>>& aniComponents() const {
    return aniComponents_;
  }
  const tamrixcore::NodePtr& cpuEmitter() const { return cpuEmitter_; }
  const tamrixcore::RenderTargetPtr& mainrt() const { return mainrt_; }
  const std::shared_ptr<render::CameraNode>& srgb2normal_camera() const { return srgb2normal_.camera; }
  const std::shared_ptr<render::QuadNode>& srgb2normal_quad() const { return srgb2normal_.quad; }
  const tamrixcore::TexturePtr& srgbOutputTex() const { return srgb2normal_.output; }

  // What a release runs last: a full collection of the script state (none unless given).
  void SetGarbageCollector(std::function<void()> collect) { collectGarbage_ = std::move(collect); }

  // Set by the editor-scene manager after construction; the scene reads neither.
  std::string resourcePath;
  bool isAdvanced = false;

  // The render queue's callbacks (made at camera set-up).
  TextureDelegate DelegateOnInputTexChange;

 private:
  // The loaded objects, their cameras and components, the main target and textures and the input
  // delegate forgotten (nothing is destroyed).
  void ForgetLoaded();
  EditorScene(runtime::Runtime& runtime, std::string insertLayer, int resourceType);

  void Collect(const value::Value& object);
  void CollectCamera(const tamrixcore::CameraPtr& camera);
  void MarkComponents(const tamrixcore::NodePtr& node);
  void InitCameras(const tamrixcore::RenderTargetPtr& given);
  void MakeBlitQuad();
  void InsertGroup(const std::vector<render::InsertedCamera>& group, int highest);
  void SettingInputTexture(const tamrixcore::TexturePtr& texture);
  void OnSequenceChanged();
  void UpdateTrees(double frameTime);
  void ReleaseSrgbPass();
  // Every render of the objects, in read order.
  template <class Visit>
  void ForEachObjectNode(Visit visit) const;

  render::RenderQueue& queue_;
  tamrixcore::Framework& framework_;
  std::string insertLayer_;
  int resourceType_;

  std::vector<std::pair<std::string, value::Value>> objects_;
  std::unordered_map<std::string, std::size_t> objectIndex_;
  std::vector<std::string> rootNodeKeys_;
  std::vector<tamrixcore::CameraPtr> sceneCamers_, firstCamera_, lastCamera_, mainOutputCamera_;
  std::vector<std::shared_ptr<tamrixcore::FrameAnimationComponent>> frameaniComponents_;
  std::vector<std::shared_ptr<tamrixcore::AnimationComponent>> aniComponents_;
  tamrixcore::NodePtr cpuEmitter_;
  tamrixcore::RenderTargetPtr mainrt_;
  tamrixcore::TexturePtr outputtex_, inputtex_;
  std::shared_ptr<render::QuadNode> firstquadnode_;
  render::InsertedCameraQueuePtr index_;
  bool passThrough_ = false;
  bool enable_ = true;
  // The sRGB pass of advanced shading: its camera, drawing the quad over the group's output into its
  // target, whose colour is the scene's output.
  struct SrgbPass {
    std::shared_ptr<render::CameraNode> camera;
    tamrixcore::RenderTargetPtr target;
    std::shared_ptr<render::QuadNode> quad;
    tamrixcore::TexturePtr output;
  };
  SrgbPass srgb2normal_;
  std::function<void()> collectGarbage_;
};

using EditorScenePtr = std::shared_ptr<EditorScene>;

}  // namespace glimmora::scenefx
