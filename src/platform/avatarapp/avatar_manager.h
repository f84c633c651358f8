#pragma once
// VtuberAvatarManager ("scrs:behavior/vtuber_behavior/vtuberManager_behavior"): the avatar scene's
// avatar manager (stand-in), what the avatar entry's configuration, models, animations, sleep,
// tracking and blendshape queries reach. The avatar is the manager's node and what lies below it.
//
// When it wakes: the scene's main camera is the one already named, else the first camera of the
// scene's tree (depth first), made the main camera; the view controller (view_controller.h) takes the
// avatar and that camera; the face manager (face_manager.h) the avatar; a child node "recognition"
// of the avatar gets a face recognition component, its field Recognition. Each update steps the view
// controller's transition.
//
//   LoadConfig(config)        keeps the configuration;
//   GetVtuberConfig()         the kept configuration (nothing before one);
//   GetVtuberConfigStr()      its JSON text ("{}" before one);
//   SetSignalFlag(flag)       keeps the flag; true;
//   LoadModel(path)           the model folder at the path (render::ModelNode) loaded below the
//                             avatar in place of the model loaded before; false, the old model kept,
//                             when it does not load;
//   ChangeAnimation(i)        clip i of the loaded model from 0: the model has one clip, its own
//                             animation, played from its start in a loop; false for any other index
//                             or without a model;
//   GetViewController(), GetFaceMgr()  the two;
//   DisplayIcon, IsResetBones, IsCloseEye (flag)  each flag kept (iconShown, bonesReset, eyesClosed);
//   GetBlendShapeWeights()    the configuration's `blendshapes` object (name -> weight), its numbers
//                             only, as a new map; an empty map without one.
#include <memory>
#include <optional>

#include "core/behavior/orvel_behavior.h"
#include "platform/avatarapp/face_manager.h"
#include "platform/avatarapp/view_controller.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"
#include "value/table.h"

namespace glimmora::avatarapp {

inline constexpr const char* kAvatarManagerPath = "scrs:behavior/vtuber_behavior/vtuberManager_behavior";

class VtuberAvatarManager : public core::OrvelBehavior {
 public:
  VtuberAvatarManager();
  ~VtuberAvatarManager() override;

  void SetRuntime(runtime::Runtime& runtime) { runtime_ = &runtime; }
  // The view controller's and the face manager's classes, used when the manager wakes.
  void SetParts(value::ClassPtr viewController, value::ClassPtr faceManager);

  void LoadConfig(const value::Value& config) { config_ = config; }
  value::Value GetVtuberConfig() const { return config_; }
  std::string GetVtuberConfigStr() const;
  bool SetSignalFlag(const value::Value& flag);
  bool LoadModel(const std::string& path);
  bool ChangeAnimation(std::int64_t index);
  value::Value GetViewController() const;
  value::Value GetFaceMgr() const;
  void DisplayIcon(bool flag) { iconShown = flag; }
  void IsResetBones(bool flag) { bonesReset = flag; }
  void IsCloseEye(bool flag) { eyesClosed = flag; }
  value::TablePtr GetBlendShapeWeights() const;

  std::optional<bool> iconShown, bonesReset, eyesClosed;
  value::Value signalFlag;
  const std::shared_ptr<render::ModelNode>& model() const { return model_; }
  const std::shared_ptr<VtuberViewController>& viewController() const { return view_; }
  const std::shared_ptr<VtuberFaceManager>& faceManager() const { return face_; }

 protected:
  void _OnAwake() override;
  void _OnStart() override {}
  void _OnUpdate(double frameTime) override;
  void _OnDestroy() override;

 private:
  tamrixcore::NodePtr Avatar() const;

  runtime::Runtime* runtime_ = nullptr;
  value::ClassPtr viewClass_, faceClass_;
  value::Value config_;
  std::shared_ptr<render::ModelNode> model_;
  std::shared_ptr<VtuberViewController> view_;
  std::shared_ptr<VtuberFaceManager> face_;
};

}  // namespace glimmora::avatarapp
