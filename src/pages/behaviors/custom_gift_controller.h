#pragma once
// CustomGiftControllerBehavior (module "assets/script/behavior/CustomGiftControlerBehavior", the file
// so spelt): the gift's two presentations and its capture picture, carried by one node of a gift
// scene; the gift scene finds it by its type name and calls its operations between frames.
//
//   PlayGift / PreviewGift   the other root off, (play only) the model back in its authored pose, the
//                            other mode's animation Reset and Stop, its own Reset and Play, its root on;
//   PreviewSetRotation(x, y, z), PreviewSetZoom(zoom), PreviewReset
//                            the model's local rotation YawPitchRoll(y, x, z) (radians), its scale
//                            (zoom, zoom, zoom), its authored pose: each replaces, and each only with
//                            the model's transform kept at wake-up;
//   StartCapture(setting)    the capture camera fixed at 200 x 200 into a target of its own, the avatar
//                            nodes the setting names ("avatar_1", "avatar_2", "avatar2_1",
//                            "avatar2_2") shown or hidden, the camera placed at its avatar or its plain
//                            pose and switched on. The third update after it (outside editor mode)
//                            reads the target's colour back and hands the stream to the host bridge's
//                            onCaptureCallback (under _PLATFORM_WINDOWS, without a bridge: a PNG at the
//                            path GiftCaptureSettings names), then switches the camera off.
//
// Members, in stored order: playAniName, previewAniName (""), captureCamRot, captureCamPos,
// captureCamRotAvatar, captureCamPosAvatar ((0, 0, 0)), then the references skeletonAnimationComponent,
// previewGiftModel, captureCamera, playRoot, previewRoot, captureAvatar1, captureAvatar2,
// captureAvatar2_1, captureAvatar2_2, each with its plain getter and setter (a setter stores and does
// nothing else). An unset root, an animation name without the animation component and a capture camera
// without a transform skip that step alone.
#include <memory>
#include <string>

#include "core/behavior/orvel_behavior.h"
#include "maths/maths.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::shell {
class HostViews;
}  // namespace glimmora::pages::shell

namespace glimmora::pages::behaviors {

inline constexpr const char* kCustomGiftControllerPath = "assets/script/behavior/CustomGiftControlerBehavior";

// Where the capture goes on a host without the bridge (_PLATFORM_WINDOWS): a setting of the runtime.
struct GiftCaptureSettings {
  std::string windowsCapturePath = "E:\\test_capture.png";
};

class CustomGiftControllerBehavior final : public core::OrvelBehavior {
 public:
  static constexpr float kCaptureSize = 200.0f;

  explicit CustomGiftControllerBehavior(runtime::Runtime& runtime);
  ~CustomGiftControllerBehavior() override;

  void PlayGift();
  void PreviewGift();
  void PreviewSetRotation(double x, double y, double z);
  void PreviewSetZoom(double zoom);
  void PreviewReset();
  void StartCapture(const value::Value& setting);

  int CaptureCounter() const { return captureCounter_; }

 protected:
  void _OnAwake() override;
  void _OnStart() override {}
  void _OnUpdate(double frameTime) override;
  value::Value _OnPackage() override { return {}; }

 private:
  tamrixcore::NodePtr NodeAt(const char* member) const;
  void SetActive(const char* member, bool active) const;
  std::shared_ptr<tamrixcore::AnimationComponent> Animation() const;
  // Reset then Stop (or Play) of the named animation; nothing for an empty name.
  void Animate(const char* member, bool play) const;
  void RestorePose() const;
  maths::vector3 Vector(const char* member) const;
  void BuildCaptureTarget(tamrixcore::CameraComponent& camera) const;
  void CaptureStep();
  void HandOver(const tamrixcore::PixelStreamPtr& stream);

  runtime::Runtime& runtime_;
  std::unique_ptr<shell::HostViews> views_;  // the bridge, loaded with the module unless on Windows
  int captureCounter_ = 0;
  std::shared_ptr<tamrixcore::TransformComponent> model_;
  maths::vector3 position_{0.0f};
  maths::Quaternion rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  maths::vector3 scale_{1.0f};
};

// Describes the class in the runtime's class table (at install).
void DescribeCustomGiftControllerClass(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::pages::behaviors
