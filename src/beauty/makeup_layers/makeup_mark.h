#pragma once
// makeup_mark: a lips or iris layer (base makeup_base). For the two iris regions it sets up, once per
// scene and side, an eye mask: a mesh read from a prefab, drawn by the scene's shared mask camera
// ("camera_mask") into the mask target (makeup_defined.h), which the layer's material reads as
// _MaskMap. Other regions (lips) set up nothing and are served by the base alone.
//
//   IInitialParameters  with a render: SetupMaskScene, true; without: LOG "[makeup_mark]: No
//                       rendercomponent found!", false
//   IUpdateParameters   with a render: UpdateRenderParams (_MaskMap = the layer's mask target), true;
//                       without: the same LOG, false
//   IDestroy            gives back what the layer holds of the shared objects (MakeupMaskRegistry):
//                       the release that deletes a node also removes its entry
//
// SetupMaskScene first gives back the references of an earlier set-up (a set-up runs again whenever
// MakeupType is set). In the editor build the editor's edit scene (GetEditSceneID) sets up nothing.
// An iris layer makes its mask target from maskfbo_path; targets made from one file in one scene are
// one target, so every iris layer of the scene reads what the mask camera drew. The eye mask of its
// side is built (InitMaskScene) when the scene has none, else the registered one is taken; each layer
// takes one reference on it. Building it takes one reference on the scene's mask camera (made with
// CreateMaskCam when the scene has none), which then draws the mask layer into the target. Only the
// prefab's nodes are read into the layer's scene, as a prefab (fresh static ids): the scene keeps its
// own name and id, which the mask registry goes by.
//
// Texts: "[makeup_mark]: No fbo file found in " + resolved path, "[makeup_mark]: No mat file found in
// " + path, "[makeup_mark]: Create mask prefab failed" (the prefab gave no node with a render).
#include <string>

#include "beauty/makeup_layers/makeup_base.h"
#include "beauty/makeup_layers/makeup_defined.h"
#include "beauty/makeup_layers/makeup_refobj.h"
#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "value/class_table_fwd.h"

namespace glimmora::beauty {

inline constexpr const char* kMakeupMarkPath = "comm:script/behavior/makeup/makeup_mark.lua";

// The layer bit of "makeup_mark_mask", which the mask camera draws.
inline constexpr tamrixcore::LayerMask kMakeupMarkMaskLayer = 1ull << 56;
// The resource type of the mask camera and the eye masks: cameras that draw every layer of their own
// resource type (an editor makeup's shared camera) leave the masks alone.
inline constexpr int kMakeupMarkMaskResourceType = 56;

// Registered as "makeup_mark" (base makeup_base).
class MakeupMark : public core::DescribedBehavior<MakeupMark, MakeupBase> {
 public:
  using DescribedBehavior::DescribedBehavior;  // made with the runtime its class is described in

  void SetupMaskScene();
  tamrixcore::NodePtr InitMaskScene(const makeup_defined::IrisMask& mask);
  tamrixcore::NodePtr CreateMaskCam(const tamrixcore::ScenePtr& scene);
  tamrixcore::NodePtr CreateMaskNode(const tamrixcore::ScenePtr& scene, const std::string& prefabPath);
  tamrixcore::MaterialPtr InitMaterialByPath(const std::string& path, const tamrixcore::ScenePtr& scene);
  tamrixcore::RenderTargetPtr InitRenderTargetByPath(const std::string& path,
                                                     const tamrixcore::ScenePtr& scene);
  void ConnectMaskCamAndNode();
  void UpdateRenderParams();
  bool SetParameter(std::string_view name, value::Value value) {
    return SetFirstMaterialParameter(name, std::move(value));
  }
  // Whether the path names a regular file that can be read.
  bool fileExists(const std::string& path) const;

  const MakeupRefObjPtr& maskcamera() const { return maskcamera_; }
  const MakeupRefObjPtr& masknode() const { return masknode_; }
  const tamrixcore::RenderTargetPtr& maskRT() const { return maskRT_; }
  bool editormode() const { return editormode_; }
  std::string layermask;

 protected:
  bool IInitialParameters() override;
  bool IUpdateParameters() override;
  bool IDestroy() override;

 private:
  tamrixcore::ScenePtr HostScene() const;
  std::int64_t SideKind() const;
  void GiveBack();

  MakeupRefObjPtr maskcamera_, masknode_;
  std::int64_t maskKind_ = 0;
  tamrixcore::RenderTargetPtr maskRT_;
  bool editormode_ = false;
};

// Describes the script class of MakeupMark in the runtime's class table (when its library installs).
void DescribeMakeupMarkClass(runtime::Runtime& runtime, value::ClassTable& classes);

void RegisterMakeupMarkFile(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::beauty
