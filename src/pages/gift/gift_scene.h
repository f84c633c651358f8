#pragma once
// GiftScene ("assets/script/gifteffect/giftscene"): one loaded gift, a plain script class (no
// registered name, never stored) that the gift player makes per gift with the gift's handle as its
// draw sequence.
//
//   LoadConfig(bundle)           the bundle read as a scene named "GiftScene" at the draw sequence; its
//                                nodes walked depth first (each before its children): the gift
//                                behaviours by type name (a later one replaces), every camera not on a
//                                node named "Shadow" made fixed-size without sequence culling, those
//                                without a target other than the controller's capture camera taken as
//                                the output cameras (cleared to transparent black, their nodes off until
//                                a target arrives), the blueprint instances kept
//   LoadAttributeConfig(file)    the custom gift configuration's Attributes and Size
//   SetOutputTarget(target)      the target attached to every output camera, their nodes on
//   SetAttribute(name, text)     with the configuration and its behaviour: a value made per slot of
//                                every node of the named attribute (a texture from the file at the
//                                text, or a colour from RRGGBB or AARRGGBB) set on the node's render
//                                under the slot's parameter name, the authored value taken first from
//                                the render's first material; an empty text sets the authored value
//                                again; the avatar attributes register their nodes and the picture's
//                                display key (true)
//   HideAvatar()                 "avatar1" and "avatar2" set to no picture, then a display pass: the
//                                avatar nodes registered and switched off
//   Update(frameTime)            one frame: GetOrCreateScene answers this gift's scene for its length;
//                                the display pass, then the scene's update
//   PlayGift, PreviewGift        the controller's, then every camera's view size from PlaySize or
//                                PreviewSize when the configuration has it, then the root on (true)
//   ZoomGift(zoom), RotateGift(x, y), ResetGift(), StartCapture()
//                                the controller's PreviewSetZoom, PreviewSetRotation(x, y, 0),
//                                PreviewReset and StartCapture(newSetting), when there is a controller
//   Active, DeActive             the root on or off, when it is there and not released
//   SetClearRT(flag)             true: every output camera clears colour, depth and stencil
//   Release()                    the root off, every blueprint destroyed, the engine scene deleted (that
//                                very scene: two gifts of one bundle share its stored id), and what the
//                                load and configuration gave dropped (the authored values, the root
//                                and newSetting kept); a second call does nothing
//
// Script-visible fields (read only): sceneSequence, nativeScene, scenePath, sceneRoot, outputCamera,
// allCameraList, bluePrints, configBehavior, controlerBehavior (so spelt), attributeList,
// viewportSizeConfig, attributeDefaultValue, avatarConfig, newavatarSetting, oldavatarSetting,
// newSetting.
//
// The display pass: when the pictures given (newavatarSetting) differ from those last applied, the
// display rule picks the nodes shown (none: all off; one picture: "avatar_1" or "avatar_2"; both:
// "avatar2_1" and "avatar2_2"), kept as newSetting; every node registered under those four names is
// switched on and replayed (animations reset, particles reset and played, through its descendants)
// or off.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime_fwd.h"
#include "value/class_table_fwd.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::pages::gift {

inline constexpr const char* kGiftSceneModule = "assets/script/gifteffect/giftscene";

class GiftScene final : public value::Table {
 public:
  explicit GiftScene(runtime::Runtime& runtime) : runtime_(runtime) {}
  // The draw sequence (the constructor's argument).
  void Construct(std::int64_t sequence) { sequence_ = sequence; }

  bool LoadConfig(const std::string& bundlePath);
  bool LoadAttributeConfig(const std::string& path);
  void SetOutputTarget(const tamrixcore::RenderTargetPtr& target);
  bool SetAttribute(const std::string& name, const std::string& text);
  void HideAvatar();
  void Update(double frameTime);
  bool PlayGift();
  bool PreviewGift();
  void ZoomGift(double zoom);
  void RotateGift(double x, double y);
  void ResetGift();
  void StartCapture();
  void Active();
  void DeActive();
  void SetClearRT(bool flag);
  void Release();

  std::int64_t SceneSequence() const { return sequence_; }
  const tamrixcore::ScenePtr& NativeScene() const { return scene_; }
  const tamrixcore::NodePtr& SceneRoot() const { return root_; }
  const std::vector<std::shared_ptr<tamrixcore::CameraComponent>>& OutputCameras() const { return outputs_; }
  const std::vector<std::shared_ptr<tamrixcore::CameraComponent>>& AllCameras() const { return cameras_; }
  const value::Value& ConfigBehavior() const { return config_; }
  const value::Value& ControllerBehavior() const { return controller_; }

  bool GetBound(std::string_view name, value::Value& out) const override;

 private:
  // One node of the load's walk, then its children in the engine's order.
  void Visit(const tamrixcore::NodePtr& node);
  void TakeBehaviours(const tamrixcore::Node& node);
  void TakeCamera(const std::shared_ptr<tamrixcore::CameraComponent>& camera);
  // The value of a slot made from the text: a texture entity or a colour; absent for an empty text and
  // for a text that gives no colour (logged).
  value::Value MakeValue(int type, const std::string& text) const;
  // Holds the attribute's authored value from the render's first material, when it can (logged when
  // not).
  void TakeAuthored(const std::string& name, int type, const tamrixcore::RenderComponent& render,
                    const std::string& parameter);
  // The held authored value as a slot takes it: a texture made anew from its path, a colour as held.
  value::Value Authored(const std::string& name, int type) const;
  // Sets one attribute on one node's slots of `slots`.
  void SetOnNode(const std::string& name, int type, const std::string& text, const value::Table& node,
                 const value::TablePtr& nodes, const value::TablePtr& slots);
  void DisplayPass();
  class OwnScene;
  // GetOrCreateScene's form that answers this gift's scene (made anew when the scene changes).
  const value::FunctionPtr& OwnSceneOperation();
  // The controller's operation with the arguments, when there is a controller.
  void Forward(std::string_view operation, value::Values args = {}) const;
  // Every camera's view size from the configuration's Size entry `which`, when it has one.
  void ApplyViewSize(std::string_view which);

  runtime::Runtime& runtime_;
  std::int64_t sequence_ = 0;
  tamrixcore::ScenePtr scene_;
  std::optional<std::string> scenePath_;
  tamrixcore::NodePtr root_;
  std::vector<std::shared_ptr<tamrixcore::CameraComponent>> outputs_;
  std::vector<std::shared_ptr<tamrixcore::CameraComponent>> cameras_;
  std::vector<value::Value> blueprints_;
  value::Value config_;
  value::Value controller_;
  value::Value attributes_;
  value::Value sizes_;
  value::TablePtr defaults_ = value::Table::Make();
  value::TablePtr avatars_ = value::Table::Make();
  value::TablePtr newAvatars_ = Setting(false);
  value::TablePtr oldAvatars_ = Setting(true);
  value::TablePtr newSetting_ = value::Table::Make();
  value::FunctionPtr ownScene_;
  std::weak_ptr<tamrixcore::Scene> ownSceneFor_;

  // The avatar setting of construction: "avatar_1" and "avatar_2" both `given`.
  static value::TablePtr Setting(bool given);
};

// Describes the class in the runtime's class table and registers its module (at install).
void DescribeGiftSceneClass(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::pages::gift
