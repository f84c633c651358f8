// The avatar entry over the stand-ins of the avatar app's components: what the avatar manager, its
// view controller and face manager and the photo manager do with the entry's calls, and the pixels
// of a drag and of a photo on the GPU device.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "blueprint_nodes/user/texture_stream.h"
#include "core/bundle/bundle_system.h"
#include "core/object_model.h"
#include "platform/avatarapp/avatar_manager.h"
#include "platform/avatarapp/photo_manager.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/touch_info.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/vision/recognition_component.h"
#include "render/model/model_node.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/model_assets.h"
#include "value/class_table.h"
#include "vtuber_fixture.h"

namespace glimmora::pages::vtuber::testing {
namespace {

using avatarapp::VtuberAvatarManager;
using avatarapp::VtuberPhotoManager;
using tamrixcore::TouchInfo;
using value::Value;

// The drag target is kSide by kSide because the scene's camera is given an aspect of 1.
// PredictedRightEdge uses half this side both as the middle column and to get the focal length, so
// a target that is not square would need another camera and another formula.
constexpr int kSide = 200;
constexpr float kCameraZ = 4.0f;
constexpr float kFov = 60.0f;
// Off the avatar's vertical axis, so turning the avatar swings the box sideways as well as
// rotating it.
const maths::vector3 kHeadAt{0.6f, 0.0f, 0.0f};

class AvatarApp : public VtuberTest {
 protected:
  // An avatar scene of the stand-ins: a perspective camera at (0, 0, kCameraZ) looking down -z, and the
  // node "avatar" holding both managers, with a white box (testing::BoxMesh) as its child "head" at
  // kHeadAt.
  std::string WriteAvatarScene() {
    // The mesh file has to be on disk first: the head's MeshFileMetadata below names it by its
    // path, and CreateResource follows.
    std::filesystem::create_directories(dir / "model");
    EXPECT_TRUE(glimmora::testing::WriteModelFiles(dir / "model"));
    value::ClassTable& classes = rt.Get<value::ClassTable>();
    tamrixcore::ScenePtr scene = engine.GetSceneManager().CreateScene("avatar scene");
    tamrixcore::NodePtr cameraNode = scene->CreateNode(tamrixcore::CT_NODE);
    // The names given here are what the tests look up with Named after the load.
    cameraNode->SetName("camera");
    cameraNode->CreateComponent(tamrixcore::CT_TRANSFORM);
    cameraNode->GetTransform()->SetLocalPosition({0, 0, kCameraZ});
    auto camera = std::static_pointer_cast<tamrixcore::CameraComponent>(
        cameraNode->CreateComponent(tamrixcore::CT_CAMERA));
    camera->CreatePerspectiveProjection(kFov, 1.0f, 0.1f, 20.0f);
    // Black, so that in the pixel tests a bright first channel can only come from the white box.
    camera->SetClearColor({0, 0, 0, 1});
    camera->Activate();
    tamrixcore::NodePtr avatar = scene->CreateNode(tamrixcore::CT_NODE);
    avatar->SetName("avatar");
    avatar->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto scripts =
        std::static_pointer_cast<tamrixcore::ScriptComponent>(avatar->CreateComponent(tamrixcore::CT_SCRIPT));
    scripts->AddInstance(avatarapp::kAvatarManagerPath,
                         Value(core::Construct(classes.ScriptClass<VtuberAvatarManager>())));
    scripts->AddInstance(avatarapp::kPhotoManagerPath,
                         Value(core::Construct(classes.ScriptClass<VtuberPhotoManager>())));
    tamrixcore::NodePtr head = scene->CreateNode(tamrixcore::CT_NODE);
    head->SetName("head");
    head->CreateComponent(tamrixcore::CT_TRANSFORM);
    avatar->AttachNode(head);
    // Set after AttachNode, so kHeadAt is an offset from the avatar and not a place in the world.
    head->GetTransform()->SetLocalPosition(kHeadAt);
    auto render =
        std::static_pointer_cast<tamrixcore::RenderComponent>(head->CreateComponent(tamrixcore::CT_RENDER));
    render->PushMetadata(
        std::make_shared<tamrixcore::PathMetadata>("comm:documents/material/flatcolor.material"));
    render->PushMetadata(std::make_shared<tamrixcore::MeshFileMetadata>(dir / "model/box.mesh"));
    render->CreateResource();
    // The authored scene goes through the bundle format, and the tests then see what the load
    // makes of those bytes. EXPECT does not stop the helper, hence the isString check before the
    // string is read below.
    const Value bytes = rt.Get<core::bundle::BundleSystem>().Serialize(Value(scene));
    EXPECT_TRUE(bytes.isString());
    dir.Write("app/scene.bundle", bytes.isString() ? *bytes.asString() : "");
    dir.Write("app/scene.json", R"({"scene": "ress:scene.bundle", "AdvancedShading": false})");
    // Only after Serialize has read the scene may it go; from here on the bundle holds its
    // content.
    engine.GetSceneManager().DeleteSceneById(scene->GetStaticID());
    return dir / "app";
  }
  // Writes the scene, then switches the entry to it. A failed switch is reported but does not end
  // the test, since gtest's ASSERT macros need a function returning void; a test that depends on
  // the managers or nodes asserts them itself.
  main_vtuber& Loaded() {
    const std::string folder = WriteAvatarScene();
    main_vtuber& vtuber = Entry();
    EXPECT_TRUE(vtuber.SwitchScene(std::nullopt, folder));
    return vtuber;
  }
  // Null when the entry holds no table or one of another class, so a test has to be sure of the
  // load before it follows the pointer.
  std::shared_ptr<VtuberAvatarManager> Avatar() const {
    return std::dynamic_pointer_cast<VtuberAvatarManager>(entry->vtuberManager.asTable());
  }
  // Answers the first match in the order of Subtree, or null when no node has the name.
  tamrixcore::NodePtr Named(const std::string& name) const {
    for (const tamrixcore::NodePtr& node : entry->rootNode->Subtree())
      if (node->GetName() == name) return node;
    return nullptr;
  }
  static Value Touch(TouchInfo::TouchType type, float x, float y) {
    auto info = std::make_shared<TouchInfo>();
    info->AddPoint(type, 1, {x, y});
    return Value(std::static_pointer_cast<value::NativeObject>(info));
  }
};

TEST_F(AvatarApp, TheManagerKeepsItsConfigurationAndAnswersItsWeights) {
  main_vtuber& vtuber = Loaded();
  ASSERT_TRUE(Avatar());
  EXPECT_TRUE(vtuber.photoManager.truthy());
  // Before any configuration is set the entry answers an empty object, not an empty string.
  EXPECT_EQ(vtuber.GetConfigStr(), Value(std::string("{}")));
  ASSERT_TRUE(
      vtuber.SetConfigStr(Value(std::string(R"({"blendshapes": {"jawOpen": 0.5, "bad": "x"}, "k": 2})"))));
  // The weight "bad" is dropped because its value is not a number, which leaves one name and
  // weight with a trailing space, and a count of 1.
  EXPECT_EQ(vtuber.GetBlendShapeWeights(), "jawOpen 0.5 ");
  EXPECT_EQ(vtuber.GetBlendShapeNum(), 1);
  const Value config = vtuber.GetConfig();
  ASSERT_TRUE(config.tablePointer());
  // A key that is not about blend shapes is kept in the configuration too.
  EXPECT_EQ(config.tablePointer()->rawget("k"), value::Int(2));
  EXPECT_EQ(vtuber.SetSignalFlag(Value::integer(3)), Value::boolean(true));
  EXPECT_EQ(Avatar()->signalFlag, Value::integer(3));
  EXPECT_TRUE(vtuber.Sleep(Value::boolean(true)));
  // One Sleep call has three effects on the manager: the icon shows, the bones are reset and the
  // eyes close.
  EXPECT_EQ(Avatar()->iconShown, true);
  EXPECT_EQ(Avatar()->bonesReset, true);
  EXPECT_EQ(Avatar()->eyesClosed, true);
  EXPECT_EQ(vtuber.PlayAnimation(Value::integer(0)), Value::boolean(false)) << "no model loaded";
  EXPECT_EQ(vtuber.SwitchModel(Value(dir / "nowhere/"), Value::integer(1)), Value::boolean(false));
  EXPECT_TRUE(vtuber.KneadFace(Value(std::string("cheek")), value::Num(0.4)));
  EXPECT_EQ(Avatar()->faceManager()->values.at("cheek"), 0.4);
}

TEST_F(AvatarApp, AModelLoadsBelowTheAvatarInPlaceOfThePreviousOne) {
  main_vtuber& vtuber = Loaded();
  // Both model folders get this same mesh entry, so the two models differ only in their folder and
  // node.
  const std::string box = R"({"name": "box.mesh", "material": {}, )"
                          R"("boundingbox": {"min": [-0.5, -1, -0.5], "max": [0.5, 1, 0.5]}})";
  dir.Write("model/config.json", R"({"meshes": [)" + box + "]}");
  std::filesystem::create_directories(dir / "second");
  ASSERT_TRUE(glimmora::testing::WriteModelFiles(dir / "second"));
  dir.Write("second/config.json", R"({"meshes": [)" + box + "]}");
  const tamrixcore::NodePtr avatar = Named("avatar");
  ASSERT_TRUE(avatar);
  EXPECT_EQ(vtuber.SwitchModel(Value(dir / "model"), Value::integer(1)), Value::boolean(true));
  ASSERT_TRUE(Avatar()->model());
  // Holding the node keeps the object alive after the switch, so that isReleased can still be
  // asked of it.
  const tamrixcore::NodePtr first = Avatar()->model()->node;
  EXPECT_EQ(first->GetParent(), avatar);
  EXPECT_EQ(first->GetHostScene(), vtuber.defScene) << "made in the avatar's scene";
  EXPECT_EQ(vtuber.PlayAnimation(Value::integer(0)), Value::boolean(true));
  // Clips count from 0, so 1 is already past the end and is refused.
  EXPECT_EQ(vtuber.PlayAnimation(Value::integer(1)), Value::boolean(false)) << "one clip";
  EXPECT_EQ(vtuber.SwitchModel(Value(dir / "second"), Value::integer(2)), Value::boolean(true));
  EXPECT_TRUE(first->isReleased()) << "in place of the previous model";
  const tamrixcore::NodePtr second = Avatar()->model()->node;
  // The previous model may only be released once the new one has loaded; releasing it first would
  // leave the avatar without a model after this failure.
  EXPECT_EQ(vtuber.SwitchModel(Value(dir / "nowhere"), Value::integer(3)), Value::boolean(false));
  EXPECT_EQ(Avatar()->model()->node, second) << "a model that does not load leaves the one there";
  EXPECT_FALSE(second->isReleased());
}

TEST_F(AvatarApp, TrackingSwitchesTheRecognitionsNode) {
  main_vtuber& vtuber = Loaded();
  // WriteAvatarScene makes no node of this name, yet it has to be below the entry's root once the
  // scene is loaded.
  const tamrixcore::NodePtr recognition = Named("recognition");
  ASSERT_TRUE(recognition);
  ASSERT_TRUE(recognition->GetComponent(vision::CT_CV_RECOGNITION));
  EXPECT_TRUE(vtuber.SetTracking(Value::boolean(false)));
  // Tracking is switched through the whole node's active state, and the component stays on it.
  EXPECT_FALSE(recognition->Active());
  EXPECT_TRUE(vtuber.SetTracking(Value::boolean(true)));
  EXPECT_TRUE(recognition->Active());
}

TEST_F(AvatarApp, GameModesMoveTheCameraOverHalfASecondAndPinchesAlongItsAxis) {
  main_vtuber& vtuber = Loaded();
  const tamrixcore::NodePtr camera = Named("camera");
  ASSERT_TRUE(camera);
  EXPECT_EQ(vtuber.defScene->GetMainCamera(),
            camera->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA));
  ASSERT_TRUE(vtuber.SwitchGameMode(100));  // Dressing: 0.5 further back
  // The step is stored by hand, as no SyncUpdate runs here. At 0.25 s of a move lasting 0.5 s the
  // camera has gone half of the 0.5, to z = 4.25.
  vtuber.def = 0.25;
  vtuber.Update();
  EXPECT_NEAR(camera->GetTransform()->GetLocalPosition().z, kCameraZ + 0.25f, 1e-5);
  // Two more steps bring the total to 0.75 s, past the end of the move; z has to stop at 4.5 and
  // not run on to 4.75.
  vtuber.Update();
  vtuber.Update();
  EXPECT_NEAR(camera->GetTransform()->GetLocalPosition().z, kCameraZ + 0.5f, 1e-5) << "and there it stays";
  tamrixcore::IActionSystem& actions = engine.GetActionSystem();
  for (double factor : {1.1, 1.2}) {
    // Cleared in each round, so that an Update sees one pinch reading and not the previous one as
    // well.
    actions.Clear();
    actions.PushSensorData(tamrixcore::SensorsTrackingComponent::ORVEL_SENSOR_GESTURE_SCALE,
                           {1, factor, 0, 0});
    vtuber.Update();
  }
  actions.Clear();
  // The expected value covers both rounds together: 4 + 0.5 - 0.32 = 4.18. The pinch adds to the
  // place the game mode left the camera at.
  EXPECT_NEAR(camera->GetTransform()->GetLocalPosition().z, kCameraZ + 0.5f - 0.32f, 1e-5)
      << "0.32 along the view axis (-z)";
}

// The drag's pixels: the box's right edge where the documented turn and the projection put it.
class AvatarAppPixels : public AvatarApp {
 protected:
  void SetUp() override {
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the avatar's pixels");
    // Installed before the entry and its scene exist, so that their resources are made on this
    // device.
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
  }
  void TearDown() override {
    // The entry goes first, while the device that its resources belong to is still installed.
    // gtest runs TearDown after a skipped SetUp as well, and then gpu is null and there is nothing
    // to uninstall.
    entry.reset();
    if (gpu) gpu_engine::GpuRenderDevice::Uninstall();
  }
  tamrixcore::PixelStreamPtr Draw(const tamrixcore::RenderTargetPtr& target) {
    // Draws without an Update, so a difference between two pictures comes from the calls made
    // between them and not from time passing.
    entry->defScene->GetMainCamera()->AttachRenderTarget(target);
    engine.GetFramework().Draw();
    return engine.GetFramework().GetDevice().ReadAttachment(*target, tamrixcore::TA_COLOR_0);
  }
  // The rightmost lit column of the middle row.
  static int RightEdge(const tamrixcore::PixelStream& image) {
    const int width = static_cast<int>(image.size.x), row = static_cast<int>(image.size.y) / 2;
    // Four bytes a pixel, of which the first channel decides; anything above 128 counts as the
    // box. An image without the box answers -1.
    for (int x = width - 1; x >= 0; --x)
      if (image.pixels[static_cast<std::size_t>((row * width + x) * 4)] > 128) return x;
    return -1;
  }
  // Where the box's right edge projects after the avatar turned by `degrees` about +y: the largest
  // column of the box's corners at y = 0, x' = x cos + z sin, z' = -x sin + z cos.
  static double PredictedRightEdge(double degrees) {
    const double t = degrees * 3.14159265358979 / 180.0;
    // The focal length in pixels: 100 / tan 30° = 173.2.
    const double focal = (kSide / 2.0) / std::tan(kFov / 2.0 * 3.14159265358979 / 180.0);
    double best = -1e9;
    for (double cx : {kHeadAt.x - 0.5, kHeadAt.x + 0.5})
      for (double cz : {-0.5, 0.5}) {
        const double x = cx * std::cos(t) + cz * std::sin(t), z = -cx * std::sin(t) + cz * std::cos(t);
        // Perspective division by the corner's depth below the camera. With no turn the corner
        // (1.1, 0.5) wins: 100 + 173.2 * 1.1 / 3.5 = 154.44, which the return line turns into
        // 153.94.
        best = std::max(best, kSide / 2.0 + focal * x / (kCameraZ - z));
      }
    return best - 0.5;  // the centre of the last lit pixel
  }
  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
};

TEST_F(AvatarAppPixels, ADragTurnsTheHeadByItsStepInDegrees) {
  main_vtuber& vtuber = Loaded();
  const tamrixcore::RenderTargetPtr target = glimmora::testing::EngineTarget(kSide, kSide);
  const tamrixcore::PixelStreamPtr before = Draw(target);
  ASSERT_TRUE(before);
  EXPECT_NEAR(RightEdge(*before), PredictedRightEdge(0), 1.0);
  // The press only gives the drag its starting point; the move is measured from it. The turn
  // happens within OnTouch, as no Update follows before the drawing.
  vtuber.OnTouch(Touch(TouchInfo::TT_PRESS, 0, 0));
  vtuber.OnTouch(Touch(TouchInfo::TT_MOVE, 3, 0));
  const tamrixcore::PixelStreamPtr after = Draw(target);
  ASSERT_TRUE(after);
  // Three units to the right are three degrees about +y, one degree a unit.
  EXPECT_NEAR(RightEdge(*after), PredictedRightEdge(3), 1.0);
  // The margin is thin: the edge goes from 154.44 to 154.75 and so passes the centre of column 154
  // at 154.5, which moves the last lit column from 153 to 154. Another side, place or angle may
  // well leave both in the same column.
  EXPECT_NE(RightEdge(*after), RightEdge(*before)) << "the turn shows";
}

TEST_F(AvatarAppPixels, APhotoIsTheMainCamerasViewAtItsSize) {
  main_vtuber& vtuber = Loaded();
  // The same size as the photo asked for below, since the two pictures are compared byte by byte.
  const tamrixcore::RenderTargetPtr target = glimmora::testing::EngineTarget(128, 128);
  const tamrixcore::PixelStreamPtr view = Draw(target);
  ASSERT_TRUE(view);
  EXPECT_EQ(vtuber.TakePhoto(Value(std::string("{}")), Value::integer(128), Value::integer(128)),
            Value::boolean(true));
  const Value answer = vtuber.GetTextureStream();
  const auto stream = answer.asHandleOf<blueprint::TextureStream>();
  ASSERT_TRUE(stream && stream->Stream());
  const tamrixcore::PixelStream& photo = *stream->Stream();
  ASSERT_EQ(photo.size, maths::vector2(128, 128));
  // Has to stop the test on a mismatch, because the loop indexes both buffers with the photo's
  // length.
  ASSERT_EQ(photo.pixels.size(), view->pixels.size());
  std::size_t differing = 0, lit = 0;
  for (std::size_t i = 0; i < photo.pixels.size(); ++i) {
    // A difference of up to 2 in a channel is let through as rounding between the two drawings.
    if (std::abs(int(photo.pixels[i]) - int(view->pixels[i])) > 2) ++differing;
    // Every fourth byte is a pixel's first channel, so a pixel is counted once.
    if (i % 4 == 0 && photo.pixels[i] > 128) ++lit;
  }
  EXPECT_EQ(differing, 0u);
  // Without this, two wholly black pictures would pass as equal.
  EXPECT_GT(lit, 100u) << "the box is in the picture";
}

}  // namespace
}  // namespace glimmora::pages::vtuber::testing
