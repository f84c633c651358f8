// The gift controller: play and preview over the roots, the animation and the model's pose; the
// capture request, its avatar nodes and camera pose, and the one picture it hands the host on the
// third update (its pixels drawn on the GPU device), or writes as a PNG on a host without the bridge.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/behavior/behavior_loader.h"
#include "core/members/member_register.h"
#include "gift_fixture.h"
#include "maths/yaw_pitch_roll.h"
#include "pages/behaviors/custom_gift_controller.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/host/dovrapp.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/graphic_system.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/transform_component.h"
#include "testing/gpu_device.h"
#include "value/table.h"

namespace glimmora::pages::behaviors::test {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using tamrixcore::NodePtr;
using value::Table;
using value::TablePtr;
using value::Value;
using Controller = CustomGiftControllerBehavior;

// The material of the quad in the pixel tests; its FLAT_COLOR parameter sets the colour that is
// read back.
constexpr const char* kFlat = "comm:documents/material/flatcolor.material";

// The tests set and read poses through the node's own transform, so they see what the controller
// did to the scene and not what it remembers.
std::shared_ptr<tamrixcore::TransformComponent> TransformOf(const NodePtr& node) {
  return node->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
}

// Lines of exactly that text at that level.
std::size_t Count(const LogCapture& log, LogLevel level, const std::string& text) {
  std::size_t count = 0;
  // Equality, not a search: "anchor node is nil" is also the start of "anchor node is nil when two
  // avatars are shown", and a search would count both.
  for (const auto& line : log.Lines()) count += line.level == level && line.text == text ? 1 : 0;
  return count;
}

// Poses pass through float arithmetic, so they are compared by distance and not bit by bit.
bool Near(const maths::vector3& a, const maths::vector3& b) {
  return glm::length(a - b) < 1e-5f;
}
bool Near(const maths::Quaternion& a, const maths::Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value of the dot product. The bound is on
  // the cosine of half the angle: 1 - 1e-5 lets through a difference of about 0.009 radians.
  return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-5f;
}

// Builds the scene a controller works on: a posed model, a capture camera, two roots, an animation
// and four avatar nodes. Tests get a controller from Awoken(), drive it by hand through
// StartCapture and Update, and read the outcome from the nodes or from the pictures the recording
// bridge collects in gift.captures.
class GiftController : public GiftScene {
 protected:
  void SetUp() override {
    GiftScene::SetUp();
    bridge = std::make_shared<host::RecordingDovrapp>();
    // The bridge is registered before a controller exists; the pictures handed to the host are
    // counted on this object.
    runtime.Get<host::BridgeModule>().Register(bridge);
    model = Node("model");
    // The authored pose is neither at the origin, unrotated nor of unit size, so a reset to
    // defaults cannot pass for a return to it.
    TransformOf(model)->SetLocalPosition(kPosition);
    TransformOf(model)->SetLocalRotation(kRotation);
    TransformOf(model)->SetLocalScale(kScale);
    camera = Node("capture camera");
    cameraComponent =
        std::static_pointer_cast<tamrixcore::CameraComponent>(camera->CreateComponent(tamrixcore::CT_CAMERA));
    // The view is 2 by 2 units, as square as the 200 by 200 picture.
    cameraComponent->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
    // The camera starts switched on, so the wake-up test can see it go off.
    cameraComponent->Activate();
    playRoot = Node("play");
    previewRoot = Node("preview");
    animated = Node("animated");
    animation = std::static_pointer_cast<tamrixcore::AnimationComponent>(
        animated->CreateComponent(tamrixcore::CT_ANIMATION));
    animation->AddAnimation("play", 30, 30);
    animation->AddAnimation("preview", 30, 30);
    // The order here is shared with members in Awoken(), with shown in the settings test and with
    // keys in the message test; they match by position.
    for (const char* name : {"captureAvatar1", "captureAvatar2", "captureAvatar2_1", "captureAvatar2_2"})
      avatars.push_back(Node(name));
  }
  // A controller with every reference set (as the scene's bundle sets them), awoken.
  std::shared_ptr<Controller> Awoken(bool withAvatars = true) {
    auto c = Make<Controller>();
    c->rawset("previewGiftModel", Value(model));
    c->rawset("captureCamera", Value(camera));
    c->rawset("playRoot", Value(playRoot));
    c->rawset("previewRoot", Value(previewRoot));
    c->rawset("skeletonAnimationComponent", Value(animation));
    const char* members[] = {"captureAvatar1", "captureAvatar2", "captureAvatar2_1", "captureAvatar2_2"};
    // Without the avatars the four members stay unset, which the message test needs to provoke the
    // errors about missing nodes.
    if (withAvatars)
      for (std::size_t i = 0; i < avatars.size(); ++i) c->rawset(members[i], Value(avatars[i]));
    // The plain and the avatar pose differ in position and in rotation, so the camera shows which
    // of them a request chose.
    c->rawset("captureCamPos", Value(maths::vector3(0, 0, 1)));
    c->rawset("captureCamRot", Value(maths::vector3(0, 0, 0)));
    c->rawset("captureCamPosAvatar", Value(maths::vector3(0, 0.5f, 2)));
    c->rawset("captureCamRotAvatar", Value(maths::vector3(0.1f, 0.2f, 0)));
    // Awake comes last because it already uses the references: it switches off the node in
    // captureCamera.
    c->Awake();
    return c;
  }
  // Only the keys named are put into the table. That matters, since false hides an avatar node
  // while an absent key leaves it alone.
  static TablePtr Setting(std::initializer_list<std::pair<const char*, bool>> keys) {
    TablePtr setting = Table::Make();
    for (const auto& [key, shown] : keys) setting->rawset(key, value::Bool(shown));
    return setting;
  }

  const maths::vector3 kPosition{1, 2, 3};
  const maths::Quaternion kRotation = maths::YawPitchRoll(0.3f, 0.2f, 0.1f);
  const maths::vector3 kScale{0.5f, 0.5f, 0.5f};
  std::shared_ptr<host::RecordingDovrapp> bridge;
  NodePtr model, camera, playRoot, previewRoot, animated;
  std::vector<NodePtr> avatars;
  std::shared_ptr<tamrixcore::CameraComponent> cameraComponent;
  std::shared_ptr<tamrixcore::AnimationComponent> animation;
};

TEST_F(GiftController, MembersAreRegisteredInStoredOrderAndTheTypeNameIsTheClassName) {
  auto c = Make<Controller>();
  const TablePtr members = c->get("__members").asTable();
  ASSERT_TRUE(members);
  std::vector<std::string> names;
  for (std::int64_t i = 1; i <= members->length(); ++i) names.push_back(*members->at(i).asString());
  EXPECT_EQ(names, (std::vector<std::string>{"playAniName", "previewAniName", "captureCamRot",
                                             "captureCamPos", "captureCamRotAvatar", "captureCamPosAvatar",
                                             "skeletonAnimationComponent", "previewGiftModel",
                                             "captureCamera", "playRoot", "previewRoot", "captureAvatar1",
                                             "captureAvatar2", "captureAvatar2_1", "captureAvatar2_2"}));
  EXPECT_EQ(core::GetTypeNameText(Value(c)), "CustomGiftControllerBehavior");
  EXPECT_EQ(*c->rawget("playAniName").asString(), "");
  // Positions 0 to 5 are the two names and the four camera vectors; from
  // skeletonAnimationComponent at 6 to captureAvatar2_2 at 14 the members are references.
  for (std::size_t i = 6; i < names.size(); ++i) EXPECT_TRUE(core::isMemberTypeReference(Value(c), names[i]));
  // The accessors are the plain ones: the setter stores, the getter answers.
  core::CallMethod(Value(c), "SetCaptureAvatar2_1", {Value(avatars[2])});
  EXPECT_EQ(core::CallMethod(Value(c), "GetCaptureAvatar2_1").at(0).asHandleOf<tamrixcore::Node>(),
            avatars[2]);
  // The second path writes "Controler" with one l. That exact spelling has to load the same class,
  // so keep it as it is.
  for (const char* path : {kCustomGiftControllerPath, "scrs:behavior/CustomGiftControlerBehavior"})
    EXPECT_TRUE(std::dynamic_pointer_cast<Controller>(core::LoadBehavior(path))) << path;
}

TEST_F(GiftController, WakeUpSwitchesTheCaptureCameraOff) {
  // Without this check a camera that was off from the start would pass the test.
  EXPECT_TRUE(camera->Active());
  Awoken();
  EXPECT_FALSE(camera->Active());
}

TEST_F(GiftController, CaptureSettingsChooseTheAvatarNodesAndTheCameraPose) {
  struct Case {
    const char* what;
    std::initializer_list<std::pair<const char*, bool>> setting;
    // Indexed like avatars. The nodes start active, so 1 and -1 both expect an active node and
    // only 0 expects a change.
    std::vector<int> shown;  // -1 untouched, 0 hidden, 1 shown
    // One avatar set to true is enough for the avatar pose. With all four false, or none named,
    // the camera takes the plain pose.
    bool avatarPose;
  };
  const Case cases[] = {
      {"the anchor alone",
       {{"avatar_1", true}, {"avatar_2", false}, {"avatar2_1", false}, {"avatar2_2", false}},
       {1, 0, 0, 0},
       true},
      {"two avatars",
       {{"avatar_1", false}, {"avatar_2", false}, {"avatar2_1", true}, {"avatar2_2", true}},
       {0, 0, 1, 1},
       true},
      {"all hidden",
       {{"avatar_1", false}, {"avatar_2", false}, {"avatar2_1", false}, {"avatar2_2", false}},
       {0, 0, 0, 0},
       false},
      {"an empty setting", {}, {-1, -1, -1, -1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share the nodes, so what an earlier case hid is shown again first.
    for (const NodePtr& avatar : avatars) avatar->SetActive(true);
    // Waking a new controller also switches the camera off again, so finding it on below is the
    // work of this StartCapture.
    auto controller = Awoken();
    controller->StartCapture(Value(Setting(c.setting)));
    for (std::size_t i = 0; i < avatars.size(); ++i)
      EXPECT_EQ(avatars[i]->Active(), c.shown[i] != 0) << "avatar node " << i;
    const auto transform = TransformOf(camera);
    EXPECT_TRUE(Near(transform->GetLocalPosition(),
                     c.avatarPose ? maths::vector3(0, 0.5f, 2) : maths::vector3(0, 0, 1)));
    // The rotation members hold angles, not quaternions, so they are compared with the node's
    // Euler angles.
    EXPECT_TRUE(Near(transform->GetLocalEularAngle(),
                     c.avatarPose ? maths::vector3(0.1f, 0.2f, 0) : maths::vector3(0, 0, 0)));
    EXPECT_TRUE(camera->Active()) << "the camera is switched on";
    EXPECT_EQ(cameraComponent->GetCameraResolution(), maths::vector2(200, 200));
    EXPECT_TRUE(cameraComponent->isFixedResolution());
  }
}

TEST_F(GiftController, TheCaptureTargetIsReadableExportedAndAttached) {
  auto controller = Awoken();
  controller->StartCapture(Value(Setting({})));
  // Holding the first target keeps it alive during the second request. Its address cannot be used
  // again, so the pointer comparison at the end is meaningful.
  tamrixcore::RenderTargetPtr target = cameraComponent->GetAttachedRenderTarget();
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->isReady());
  EXPECT_EQ(target->GetJobType(), tamrixcore::JT_SYNCHRONOUS);
  EXPECT_EQ(target->GetSize(), maths::vector2(200, 200));
  EXPECT_EQ(target->GetViewport(), maths::vector4(0, 0, 200, 200));
  EXPECT_TRUE(target->HasDepthStencil());
  EXPECT_TRUE(target->IsReadResumed());
  ASSERT_TRUE(target->GetAttachment(tamrixcore::TA_COLOR_0));
  // The picture is read back from the colour attachment, so the test asks for export and read
  // usage there.
  EXPECT_TRUE(target->GetAttachment(tamrixcore::TA_COLOR_0)->GetNeedExport());
  EXPECT_EQ(target->GetAttachmentDescription(tamrixcore::TA_COLOR_0)->usage, tamrixcore::TU_READ);
  controller->StartCapture(Value(Setting({})));
  EXPECT_NE(cameraComponent->GetAttachedRenderTarget(), target) << "every request builds its own target";
}

TEST_F(GiftController, OneRequestHandsOverOneStreamOnTheThirdUpdateInEveryCase) {
  struct Case {
    const char* what;
    int requests;  // StartCapture calls before the first update
    bool editor;
    int handedAt;  // the update that hands the stream over; 0: never
  };
  for (const Case& c : {Case{"one request", 1, false, 3}, Case{"two requests", 2, false, 3},
                        Case{"editor mode", 1, true, 0}}) {
    SCOPED_TRACE(c.what);
    // Each case sets or clears the flag itself, and before Awoken(), so nothing carries over from
    // the case before.
    core::SetFlag(core::kEditorFlag, c.editor ? value::Bool(true) : Value());
    // The bridge outlives the cases; without clearing, the picture of the first case would count
    // in the second.
    bridge->gift.captures.clear();
    auto controller = Awoken();
    for (int i = 0; i < c.requests; ++i) controller->StartCapture(Value(Setting({{"avatar_1", true}})));
    // Six updates go three past the handover, which shows that no second picture follows, not even
    // after two requests.
    for (int update = 1; update <= 6; ++update) {
      controller->Update(1.0 / 30);
      const std::size_t expected = c.handedAt != 0 && update >= c.handedAt ? 1u : 0u;
      EXPECT_EQ(bridge->gift.captures.size(), expected) << "after update " << update;
      // The camera goes off in the same update that hands the picture over: on after updates 1 and
      // 2, off from 3. In editor mode it stays on.
      EXPECT_EQ(camera->Active(), c.handedAt == 0 || update < c.handedAt) << "after update " << update;
    }
    if (c.handedAt) {
      ASSERT_TRUE(bridge->gift.captures.front());
      EXPECT_EQ(bridge->gift.captures.front()->size, maths::vector2(200, 200));
    }
  }
}

TEST_F(GiftController, ARequestDuringACaptureKeepsTheCountOfTheFirst) {
  auto controller = Awoken();
  controller->StartCapture(Value(Setting({})));
  controller->Update(0.03);
  // Had this request restarted the count, the picture would come on the fourth update of the test
  // and not on the third.
  controller->StartCapture(Value(Setting({})));
  controller->Update(0.03);
  EXPECT_TRUE(bridge->gift.captures.empty());
  controller->Update(0.03);
  EXPECT_EQ(bridge->gift.captures.size(), 1u) << "the third update after the first request";
  // Three more updates would be enough for a picture of its own if the second request had been
  // queued.
  for (int i = 0; i < 3; ++i) controller->Update(0.03);
  EXPECT_EQ(bridge->gift.captures.size(), 1u);
}

TEST_F(GiftController, RotationZoomAndResetReplaceTheModelsPose) {
  auto controller = Awoken();
  // Zero angles give the identity, which shows that the call sets the rotation outright and does
  // not turn the model on from its authored pose.
  controller->PreviewSetRotation(0, 0, 0);
  EXPECT_TRUE(Near(TransformOf(model)->GetLocalRotation(), maths::Quaternion(1, 0, 0, 0)))
      << "not the authored";
  // The arguments come as x, y, z but YawPitchRoll takes y first: (0.4, 0.7, 0.2) becomes yaw 0.7,
  // pitch 0.4, roll 0.2. Three different angles make a mix-up visible.
  controller->PreviewSetRotation(0.4, 0.7, 0.2);
  EXPECT_TRUE(Near(TransformOf(model)->GetLocalRotation(), maths::YawPitchRoll(0.7f, 0.4f, 0.2f)))
      << "y is the yaw, x the pitch, z the roll";
  controller->PreviewReset();
  EXPECT_TRUE(Near(TransformOf(model)->GetLocalRotation(), kRotation));
  EXPECT_TRUE(Near(TransformOf(model)->GetLocalPosition(), kPosition));

  // Zoom replaces the scale and does not multiply it: 2 gives (2, 2, 2), where a factor on the
  // authored 0.5 would give 1.
  controller->PreviewSetZoom(2);
  controller->PreviewGift();
  EXPECT_TRUE(Near(TransformOf(model)->GetLocalScale(), maths::vector3(2, 2, 2))) << "preview keeps the zoom";
  controller->PlayGift();
  EXPECT_TRUE(Near(TransformOf(model)->GetLocalScale(), kScale)) << "play gives the authored scale back";

  // Without the model's transform nothing moves.
  auto bare = Make<Controller>();
  bare->Awake();
  bare->PreviewSetZoom(3);
  bare->PreviewSetRotation(1, 1, 1);
  bare->PreviewReset();
  EXPECT_TRUE(Near(TransformOf(model)->GetLocalScale(), kScale));
}

TEST_F(GiftController, PlayAndPreviewSwitchTheRootsAndTheAnimations) {
  auto controller = Awoken();
  // Play runs before preview so that the preview call has to undo a switch of the roots.
  controller->PlayGift();
  controller->PreviewGift();
  EXPECT_TRUE(animation->RecentCalls().empty()) << "with both names empty the component is never touched";
  EXPECT_TRUE(previewRoot->Active());
  EXPECT_FALSE(playRoot->Active());
  controller->PlayGift();
  EXPECT_FALSE(previewRoot->Active());
  EXPECT_TRUE(playRoot->Active());

  // The names are set after Awake and still take effect, so they are read when play or preview is
  // called.
  controller->rawset("playAniName", Value("play"));
  controller->rawset("previewAniName", Value("preview"));
  controller->PreviewGift();
  EXPECT_EQ(animation->GetCurrentAnimationName(), "preview");
  EXPECT_EQ(animation->GetAnimationStatus(), tamrixcore::AS_PLAYING);
  controller->PlayGift();
  EXPECT_EQ(animation->GetCurrentAnimationName(), "play");
  EXPECT_EQ(animation->GetAnimationStatus(), tamrixcore::AS_PLAYING);

  // Missing roots and a missing component skip their steps alone.
  auto bare = Make<Controller>();
  bare->rawset("playAniName", Value("play"));
  bare->rawset("previewRoot", Value(previewRoot));
  bare->Awake();
  bare->PlayGift();
  EXPECT_FALSE(previewRoot->Active());
  bare->PreviewGift();
  EXPECT_TRUE(previewRoot->Active());
}

TEST_F(GiftController, EachMessageBelongsToItsSituation) {
  struct Case {
    const char* what;
    LogLevel level;
    const char* text;
  };
  // Row 0 is the request without a camera and row 1 the message of an accepted one. Rows 2 to 5
  // pair with keys[k] through k + 2, and row 6 comes from Update. A new row must not shift these
  // positions.
  const Case cases[] = {
      {"no capture camera", LogLevel::Error, "Capture camera do not correctly setup!"},
      {"a capture camera", LogLevel::Warning, "StartCapture called"},
      {"avatar_1 without its node", LogLevel::Error,
       "CustomGiftControllerBehavior:StartCapture anchor node is nil"},
      {"avatar_2 without its node", LogLevel::Error,
       "CustomGiftControllerBehavior:StartCapture audience node is nil"},
      {"avatar2_1 without its node", LogLevel::Error,
       "CustomGiftControllerBehavior:StartCapture anchor node is nil when two avatars are shown"},
      {"avatar2_2 without its node", LogLevel::Error,
       "CustomGiftControllerBehavior:StartCapture audience node is nil when two avatars are shown"},
      {"a camera node without camera", LogLevel::Error, "Capture camera is not a valid camera node"},
  };
  {
    auto c = Make<Controller>();
    c->Awake();
    LogCapture log;
    // The missing camera ends the request before "StartCapture called" is logged, hence the zero
    // count for that warning.
    c->StartCapture(Value(Setting({{"avatar_1", true}})));
    EXPECT_EQ(Count(log, cases[0].level, cases[0].text), 1u);
    EXPECT_EQ(Count(log, LogLevel::Warning, "StartCapture called"), 0u);
  }
  const char* keys[] = {"avatar_1", "avatar_2", "avatar2_1", "avatar2_2"};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(cases[k + 2].what);
    auto c = Awoken(/*withAvatars=*/false);
    LogCapture log;
    // The value is false on purpose: naming the key is enough to need its node, even just to hide
    // it.
    c->StartCapture(Value(Setting({{keys[k], false}})));
    EXPECT_EQ(Count(log, cases[1].level, cases[1].text), 1u);
    EXPECT_EQ(Count(log, cases[k + 2].level, cases[k + 2].text), 1u);
    // Each missing node has its own message, so the other three must stay silent. This relies on
    // Count comparing whole lines.
    for (int other = 0; other < 4; ++other) {
      if (other == k) continue;
      EXPECT_EQ(Count(log, LogLevel::Error, cases[other + 2].text), 0u);
    }
    EXPECT_TRUE(camera->Active()) << "the capture goes on";
  }
  // A camera node that loses its camera: the error on every update, the node left on.
  NodePtr plain = Node("plain");
  // Only captureCamera is set, and to a node without a camera component.
  auto c = Make<Controller>();
  c->rawset("captureCamera", Value(plain));
  c->Awake();
  // Switched on after Awake, so whatever waking did to the node does not decide the checks below.
  plain->SetActive(true);
  {
    LogCapture log;
    c->StartCapture(Value(Setting({})));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "StartCapture called"));
    EXPECT_TRUE(plain->Active()) << "a node without camera is left as it is";
    // StartCapture must not help itself by adding a camera component.
    EXPECT_FALSE(std::static_pointer_cast<tamrixcore::Node>(plain)->HaveComponent(tamrixcore::CT_CAMERA));
  }
  // A new capture after the block closes, so that messages from StartCapture do not enter the
  // count.
  LogCapture log;
  // Updates 1 and 2 only count. Updates 3, 4 and 5 each try the handover and fail, which gives
  // three errors; the request is not dropped after the first.
  for (int i = 0; i < 5; ++i) c->Update(0.03);
  EXPECT_EQ(Count(log, cases[6].level, cases[6].text), 3u) << "every update after the two that count";
  EXPECT_TRUE(plain->Active());
}

// The pixels on the GPU device: the capture camera facing a flat quad of (0.25, 0.5, 0.75) over the
// whole view gives a 200 x 200 stream of that colour, 8 bits each: (64, 128, 191) within 1.
class GiftCapturePixels : public GiftController {
 protected:
  void SetUp() override {
    GiftController::SetUp();
    device = ::glimmora::testing::SharedDeviceIfAny();
    // Without a device the set-up ends here and gpu stays null, which is why TearDown tests it
    // before uninstalling.
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the capture's pixels");
    // Installed before the quad is built, so that CreateResource runs with this device in place.
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    NodePtr quad = Node("quad");
    auto render =
        std::static_pointer_cast<tamrixcore::RenderComponent>(quad->CreateComponent(tamrixcore::CT_RENDER));
    // The material and the mesh are pushed first because CreateResource builds from them; the
    // colour is a parameter set on the finished resource.
    render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kFlat));
    render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
    ASSERT_TRUE(render->CreateResource());
    render->SetParameter("FLAT_COLOR", Value(maths::vector4(0.25f, 0.5f, 0.75f, 1.0f)));
    cameraComponent->SetPosition({0, 0, 1});
  }
  void TearDown() override {
    // The device is uninstalled before the base class takes the scene down, the reverse of the
    // order in SetUp.
    if (gpu) gpu_engine::GpuRenderDevice::Uninstall();
    GiftController::TearDown();
  }
  // Updates and frames until the controller hands its picture over (at most five).
  void CaptureFrames(Controller& controller) {
    // The camera going off is the sign of the handover. It comes in the third update, so two
    // frames have been drawn by then; the limit of five ends the loop if the handover never comes.
    for (int i = 0; i < 5 && camera->Active(); ++i) {
      controller.Update(1.0 / 30);
      Engine().GetFramework().Draw();
    }
  }
  static void ExpectCentre(const tamrixcore::PixelStream& stream) {
    // Size and format are fatal checks because the offset below assumes 200 pixels a row and 4
    // bytes a pixel.
    ASSERT_EQ(stream.size, maths::vector2(200, 200));
    ASSERT_EQ(stream.format, tamrixcore::PF_R8G8B8A8);
    // Row 100, column 100: (100 * 200 + 100) * 4 = byte 80400.
    const std::uint8_t* p = stream.pixels.data() + (100 * 200 + 100) * 4;
    // 0.25 * 255 = 63.75, 0.5 * 255 = 127.5 and 0.75 * 255 = 191.25. The tolerance of 1 covers
    // either way of rounding, as 127.5 may become 127 or 128.
    EXPECT_NEAR(p[0], 64, 1);
    EXPECT_NEAR(p[1], 128, 1);
    EXPECT_NEAR(p[2], 191, 1);
  }

  // A plain pointer to the shared test device, null where there is none; the fixture does not
  // delete it.
  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
};

TEST_F(GiftCapturePixels, TheHostReceivesTheCameraPictureAt200By200) {
  auto controller = Awoken();
  controller->StartCapture(Value(Setting({})));
  CaptureFrames(*controller);
  // Fatal, because front() on an empty list would be undefined.
  ASSERT_EQ(bridge->gift.captures.size(), 1u);
  ExpectCentre(*bridge->gift.captures.front());
}

TEST_F(GiftCapturePixels, WithoutTheBridgeThePictureGoesToTheSettingsPath) {
  // Set before the controller wakes. The recording bridge is still registered, so its empty list
  // below shows that it was passed over.
  core::SetFlag(core::PlatformFlag(core::Platform::Windows), value::Bool(true));
  // The path leads into the test's own folder, so the picture does not land in the working
  // directory.
  runtime.Get<GiftCaptureSettings>().windowsCapturePath = dir / "test_capture.png";
  auto controller = Awoken();
  controller->StartCapture(Value(Setting({})));
  CaptureFrames(*controller);
  // Cleared before the assertions, because a failing ASSERT returns at once and would leave the
  // flag set.
  core::SetFlag(core::PlatformFlag(core::Platform::Windows), Value());
  EXPECT_TRUE(bridge->gift.captures.empty()) << "the bridge is not loaded on Windows";
  // The file is read back through the image loader, so a file that exists but cannot be decoded
  // fails as well.
  const std::optional<gpu::Image> written = gpu::LoadImageFile(dir / "test_capture.png");
  ASSERT_TRUE(written);
  ASSERT_EQ(written->width, 200);
  ASSERT_EQ(written->height, 200);
  const std::uint8_t* p = written->at(100, 100);
  EXPECT_NEAR(p[0], 64, 1);
  EXPECT_NEAR(p[1], 128, 1);
  EXPECT_NEAR(p[2], 191, 1);
}

}  // namespace
}  // namespace glimmora::pages::behaviors::test
