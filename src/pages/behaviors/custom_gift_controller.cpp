/*
 * Switches a gift between playing and previewing, lets the preview turn and scale the model, and
 * captures a square picture of it. _OnAwake remembers the model's pose, which PlayGift and
 * PreviewReset put back. A capture spans several frames: StartCapture prepares the camera and
 * activates its node, then CaptureStep, run from _OnUpdate, counts updates while that node is
 * active, reads the pixels, hands them over and switches the node off. The active state of the
 * camera node is thus the signal that a capture is under way.
 */
#include "pages/behaviors/custom_gift_controller.h"

#include <utility>

#include "core/global_flags.h"
#include "core/logging.h"
#include "maths/yaw_pitch_roll.h"
#include "pages/behaviors/members.h"
#include "pages/shell/host_views.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/graphic_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"

namespace glimmora::pages::behaviors {
namespace {

using T = CustomGiftControllerBehavior;
using value::Value;

constexpr const char* kAnimation = "skeletonAnimationComponent";
constexpr const char* kModel = "previewGiftModel";
constexpr const char* kCamera = "captureCamera";
constexpr const char* kPlayRoot = "playRoot";
constexpr const char* kPreviewRoot = "previewRoot";
constexpr const char* kPlayAnimation = "playAniName";
constexpr const char* kPreviewAnimation = "previewAniName";

// The reference members with their accessors, in stored order, and their referenced types.
struct Reference {
  const char* member;
  const char* type;
  const char* getter;
  const char* setter;
};
// Each row yields both the accessor methods and the reference member, so a new reference needs
// just one row here.
constexpr Reference kReferences[] = {
    {kAnimation, "AnimationComponent", "GetAnimationComponent", "SetAnimationComponent"},
    {kModel, "Node", "GetGiftModel", "SetGiftModel"},
    {kCamera, "Node", "GetCaptureCamera", "SetCaptureCamera"},
    {kPlayRoot, "Node", "GetPlayRootNode", "SetPlayRootNode"},
    {kPreviewRoot, "Node", "GetPreviewRootNode", "SetPreviewRootNode"},
    {"captureAvatar1", "Node", "GetCaptureAvatar1", "SetCaptureAvatar1"},
    {"captureAvatar2", "Node", "GetCaptureAvatar2", "SetCaptureAvatar2"},
    {"captureAvatar2_1", "Node", "GetCaptureAvatar2_1", "SetCaptureAvatar2_1"},
    {"captureAvatar2_2", "Node", "GetCaptureAvatar2_2", "SetCaptureAvatar2_2"},
};

// Two pairs of rotation and position: StartCapture uses the first when no avatar is shown and the
// second when one is.
constexpr const char* kPoses[] = {"captureCamRot", "captureCamPos", "captureCamRotAvatar",
                                  "captureCamPosAvatar"};

// The setting's keys, in the order they are applied, their nodes and the message of a missing node.
struct AvatarKey {
  const char* key;
  const char* member;
  const char* missing;
};
constexpr AvatarKey kAvatarKeys[] = {
    {"avatar_1", "captureAvatar1", "CustomGiftControllerBehavior:StartCapture anchor node is nil"},
    {"avatar_2", "captureAvatar2", "CustomGiftControllerBehavior:StartCapture audience node is nil"},
    {"avatar2_1", "captureAvatar2_1",
     "CustomGiftControllerBehavior:StartCapture anchor node is nil when two avatars are shown"},
    {"avatar2_2", "captureAvatar2_2",
     "CustomGiftControllerBehavior:StartCapture audience node is nil when two avatars are shown"},
};

// The node and animation references get no default, so they stay absent until set, and NodeAt and
// Animation answer null for them.
void Defaults(T& self) {
  self.rawset(kPlayAnimation, Value(""));
  self.rawset(kPreviewAnimation, Value(""));
  for (const char* pose : kPoses) self.rawset(pose, Value(maths::vector3(0.0f)));
}

// Accepts a null node, so the result of NodeAt can be passed straight in; CameraOf does the same.
std::shared_ptr<tamrixcore::TransformComponent> TransformOf(const tamrixcore::NodePtr& node) {
  return node ? node->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM) : nullptr;
}

std::shared_ptr<tamrixcore::CameraComponent> CameraOf(const tamrixcore::NodePtr& node) {
  return node ? node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA) : nullptr;
}

}  // namespace

void DescribeCustomGiftControllerClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<T>([&runtime, &classes] {
    value::ClassPtr cls = DefineRuntimeBehavior<T>(runtime, "CustomGiftControllerBehavior", &Defaults);
    value::ClassBuilder<T> builder(classes, cls);
    builder.Method("PlayGift", &T::PlayGift)
        .Method("PreviewGift", &T::PreviewGift)
        .Method("PreviewSetRotation", &T::PreviewSetRotation)
        .Method("PreviewSetZoom", &T::PreviewSetZoom)
        .Method("PreviewReset", &T::PreviewReset)
        .Method("StartCapture", [](T& self, const Value& setting) { self.StartCapture(setting); });
    // These accessors touch only the stored member. Code that goes through NodeAt sees a new
    // reference at its next call.
    for (const Reference& r : kReferences) {
      const std::string member = r.member;
      builder.Method(r.getter, [member](T& self) { return self.rawget(member); })
          .Method(r.setter, [member](T& self, const Value& given) { self.rawset(member, given); });
    }
    PlainMember(cls, kPlayAnimation);
    PlainMember(cls, kPreviewAnimation);
    for (const char* pose : kPoses) PlainMember(cls, pose);
    for (const Reference& r : kReferences)
      ReferenceMember(classes, cls, r.member, r.type, r.getter, r.setter);
    return cls;
  });
}

CustomGiftControllerBehavior::CustomGiftControllerBehavior(runtime::Runtime& runtime) : runtime_(runtime) {
  // views_ stays null on Windows, and HandOver takes that as the sign to save a PNG file instead.
  if (!core::Flags().On(core::Platform::Windows))
    views_ = std::make_unique<shell::HostViews>(runtime.Get<host::BridgeModule>());
}

// Defined in this file because deleting through a std::unique_ptr needs the complete type of
// HostViews.
CustomGiftControllerBehavior::~CustomGiftControllerBehavior() = default;

// Looks the member up on every call and holds nothing, so a node released in the meantime comes
// back as null instead of being used.
tamrixcore::NodePtr CustomGiftControllerBehavior::NodeAt(const char* member) const {
  auto node = rawget(member).asHandleOf<tamrixcore::Node>();
  return node && !node->isReleased() ? node : nullptr;
}

void CustomGiftControllerBehavior::SetActive(const char* member, bool active) const {
  if (tamrixcore::NodePtr node = NodeAt(member)) node->SetActive(active);
}

std::shared_ptr<tamrixcore::AnimationComponent> CustomGiftControllerBehavior::Animation() const {
  auto animation = rawget(kAnimation).asHandleOf<tamrixcore::AnimationComponent>();
  return animation && !animation->isReleased() ? animation : nullptr;
}

// Rewinds the animation named by the member, then either plays it or leaves it stopped at its
// start. An empty name, the default, or a missing component makes this a no-op, so a gift may have
// just one of the two animations.
void CustomGiftControllerBehavior::Animate(const char* member, bool play) const {
  const std::string* name = rawget(member).asString();
  if (!name || name->empty()) return;
  std::shared_ptr<tamrixcore::AnimationComponent> animation = Animation();
  if (!animation) return;
  animation->Reset(*name, 0.0);
  if (play) {
    animation->Play(*name);
  } else {
    // Stop takes no name, so the animation has to be made current first.
    animation->SetCurrentAnimation(*name);
    animation->Stop();
  }
}

// Does nothing when no model was found at wake-up, as there is then no remembered pose.
void CustomGiftControllerBehavior::RestorePose() const {
  if (!model_) return;
  model_->SetLocalPosition(position_);
  model_->SetLocalRotation(rotation_);
  model_->SetLocalScale(scale_);
}

// A member that holds no vector reads as zero, the same value that Defaults stores.
maths::vector3 CustomGiftControllerBehavior::Vector(const char* member) const {
  const Value v = rawget(member);
  const maths::vector3* vector = v.as<maths::vector3>();
  return vector ? *vector : maths::vector3(0.0f);
}

void CustomGiftControllerBehavior::_OnAwake() {
  // The transform is taken once, together with its pose. A model given later through SetGiftModel
  // does not replace it until _OnAwake runs again.
  model_ = TransformOf(NodeAt(kModel));
  if (model_) {
    position_ = model_->GetLocalPosition();
    rotation_ = model_->GetLocalRotation();
    scale_ = model_->GetLocalScale();
  }
  // An active camera node would make CaptureStep begin a capture nobody asked for.
  SetActive(kCamera, false);
}

// Undoes the preview's turning and scaling before playing. Both animations run on one component,
// so the preview one must be stopped before the other starts; the reverse order would stop the one
// just started. The play root is shown last, once pose and animation are set.
void CustomGiftControllerBehavior::PlayGift() {
  SetActive(kPreviewRoot, false);
  RestorePose();
  Animate(kPreviewAnimation, false);
  Animate(kPlayAnimation, true);
  SetActive(kPlayRoot, true);
}

// Mirrors PlayGift but leaves the pose alone, so a rotation or zoom set earlier stays until
// PreviewReset or PlayGift.
void CustomGiftControllerBehavior::PreviewGift() {
  SetActive(kPlayRoot, false);
  Animate(kPlayAnimation, false);
  Animate(kPreviewAnimation, true);
  SetActive(kPreviewRoot, true);
}

// YawPitchRoll takes yaw first, hence y before x: (10, 90, 0) is passed on as yaw 90, pitch 10,
// roll 0. The result replaces the model's rotation and is not added to the remembered one, so
// repeated calls do not accumulate.
void CustomGiftControllerBehavior::PreviewSetRotation(double x, double y, double z) {
  if (model_)
    model_->SetLocalRotation(
        maths::YawPitchRoll(static_cast<float>(y), static_cast<float>(x), static_cast<float>(z)));
}

// Sets the scale outright on all three axes: a zoom of 2 gives (2, 2, 2) even if the remembered
// scale was 0.5.
void CustomGiftControllerBehavior::PreviewSetZoom(double zoom) {
  if (model_) model_->SetLocalScale(maths::vector3(static_cast<float>(zoom)));
}

void CustomGiftControllerBehavior::PreviewReset() {
  RestorePose();
}

// Sizes everything by the camera's resolution, so StartCapture must fix that resolution before
// calling this. Each capture builds and attaches a new target.
void CustomGiftControllerBehavior::BuildCaptureTarget(tamrixcore::CameraComponent& camera) const {
  using namespace tamrixcore;
  const maths::vector2 size = camera.GetCameraResolution();
  auto target = std::make_shared<RenderTargetEntity>();
  target->SetJobType(JT_SYNCHRONOUS);
  target->PushMetadata(std::make_shared<RenderTargetMetadata>(RT_RENDER_TARGET_2D, ST_SWAP_UNIQUE,
                                                              maths::vector4(0.0f, 0.0f, size.x, size.y),
                                                              size, maths::vector2(1.0f, 1.0f)));
  TextureAttachmentDescription colour;
  colour.size = size;
  // CaptureStep later reads this attachment's pixels back through GetAttachmentStream.
  colour.usage = TU_READ;
  target->MakeTextureAttachment(TA_COLOR_0, colour);
  target->PushMetadata(std::make_shared<DepthRenderBufferMetadata>(size));
  target->CreateResource();
  if (TexturePtr texture = target->GetAttachment(TA_COLOR_0)) texture->SetNeedExport(true);
  target->PauseResumeRead(true);
  camera.AttachRenderTarget(target);
}

// Only prepares the capture; the picture is taken some updates later by CaptureStep. Without a
// camera node or camera component it returns before changing any avatar or pose.
void CustomGiftControllerBehavior::StartCapture(const Value& setting) {
  tamrixcore::NodePtr node = NodeAt(kCamera);
  if (!node) {
    core::ERROR("Capture camera do not correctly setup!");
    return;
  }
  core::WARNING("StartCapture called");
  std::shared_ptr<tamrixcore::CameraComponent> camera = CameraOf(node);
  if (!camera) return;
  camera->FixedResolution(maths::vector2(kCaptureSize, kCaptureSize));
  BuildCaptureTarget(*camera);
  const value::Table* keys = setting.tablePointer();
  bool avatar = false;
  // A setting that is no table leaves the avatar nodes as they are and selects the plain pose.
  if (keys) {
    for (const AvatarKey& k : kAvatarKeys) {
      const std::optional<bool> shown = keys->rawget(k.key).asBoolean();
      // An absent key leaves its node untouched, whereas false hides it.
      if (!shown) continue;
      if (tamrixcore::NodePtr avatarNode = NodeAt(k.member))
        avatarNode->SetActive(*shown);
      else
        core::ERROR(k.missing);
    }
    // Looks at every value in the table, not just the four known keys. With avatar_1 false and
    // avatar_2 true, the first node is hidden, the second shown, and the avatar pose is used.
    for (const auto& [key, shown] : *keys) avatar = avatar || shown.asBoolean() == std::optional<bool>(true);
  }
  if (std::shared_ptr<tamrixcore::TransformComponent> transform = TransformOf(node)) {
    transform->SetLocalPosition(Vector(avatar ? "captureCamPosAvatar" : "captureCamPos"));
    transform->SetLocalEularAngle(Vector(avatar ? "captureCamRotAvatar" : "captureCamRot"));
  }
  // Activated last, so that target, avatars and pose are in place before CaptureStep starts
  // counting.
  node->SetActive(true);
}

void CustomGiftControllerBehavior::_OnUpdate(double /*frameTime*/) {
  // In the editor no capture step runs from here, so a started capture is not completed by
  // updates.
  if (!core::Flags().editor) CaptureStep();
}

void CustomGiftControllerBehavior::CaptureStep() {
  tamrixcore::NodePtr node = NodeAt(kCamera);
  if (!node || !node->Active()) return;
  // The first two updates with an active camera only raise the counter, from 0 to 1 and from 1 to
  // 2; the third goes on to read the pixels.
  if (captureCounter_ == 0 || captureCounter_ == 1) {
    ++captureCounter_;
    return;
  }
  std::shared_ptr<tamrixcore::CameraComponent> camera = CameraOf(node);
  if (!camera) {
    core::ERROR("Capture camera is not a valid camera node");
    return;
  }
  // Back to 0 so that the next capture waits its two updates again.
  captureCounter_ = 0;
  tamrixcore::RenderTargetPtr target = camera->GetAttachedRenderTarget();
  tamrixcore::PixelStreamPtr stream =
      target ? target->GetAttachmentStream(runtime_.Get<tamrixcore::Engine>().GetFramework().GetDevice(),
                                           tamrixcore::TA_COLOR_0)
             : nullptr;
  // Without a target or stream nothing is handed over, but the camera is switched off all the
  // same, which ends the capture.
  if (target && stream) HandOver(stream);
  node->SetActive(false);
}

void CustomGiftControllerBehavior::HandOver(const tamrixcore::PixelStreamPtr& stream) {
  if (views_) {
    views_->Capture(stream);
    return;
  }
  // The path is looked up at each capture, so a change to the settings applies from the next
  // picture on.
  runtime_.Get<tamrixcore::IGraphicSystem>().SaveToPng(runtime_.Get<GiftCaptureSettings>().windowsCapturePath,
                                                       *stream);
}

}  // namespace glimmora::pages::behaviors
