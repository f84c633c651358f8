// The dressed-avatar pose test entry over the example test data (examples/avatar/test,
// tools/authoring/avatar_test_data.py) laid under test:, on a core timer driven by hand: start-up (the
// garments, the fitting node, the capsules, the solver set-ups, the absent face detector and cloth),
// the root of the first frame, garments loaded afterwards or missing, the frame clock, and the right
// hand's pixels on the headless device predicted from the recorded joint and the main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/entries/tavia_test.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/model/body_pose_file.h"
#include "avatar/halvine3d/model/skeleton_node.h"
#include "avatar/halvine3d/node_manager.h"
#include "entry_pixels.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/cloth_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/physics_components.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::entries {
namespace {

namespace fs = std::filesystem;
using Kind = tamrixcore::Framework::CallbackKind;

const std::string kData = std::string(GLIMMORA_EXAMPLES_DIR) + "/avatar/test";

class TaviaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    UseData(kData);
    entry = std::make_unique<tavia_test>(runtime);
    entry->SetAgent(value::Value(entry->Object()));
  }
  void UseData(const std::string& folder) {
    runtime.Get<corelib::IFileSystem>().SetRoot("test:", folder + "/");
  }
  tamrixcore::Framework& Framework() { return runtime.Get<tamrixcore::Engine>().GetFramework(); }
  bool Initialize() {
    const std::optional<value::Values> answer = entry->CallEntry("Initialize");
    return answer && answer->size() == 1 && answer->front().asBoolean() == std::optional<bool>(true);
  }
  void Frame(double seconds) {
    now += seconds;
    Framework().Frame(0);
  }
  std::vector<halvine3d::BodyPoseRecord> Recorded() {
    std::string error;
    auto records = halvine3d::ReadBodyPoseFile(kData + "/bodyvnect/pose.txt", error);
    EXPECT_TRUE(records) << error;
    return records.value_or(std::vector<halvine3d::BodyPoseRecord>{});
  }

  runtime::Runtime& runtime = runtime::Current();
  double now = 100;
  std::unique_ptr<tavia_test> entry;
};

TEST_F(TaviaTest, StartUpAssemblesTheDressedAvatarAndGoesOnWithoutFaceDetector) {
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(log.Contains("initialize done"));
  EXPECT_TRUE(log.Contains("[SetSegMark] Seg No Found for "))
      << "no face detector without the platform flags";
  EXPECT_FALSE(log.Contains("is not built"));
  EXPECT_FALSE(log.Contains("RegisterComponentType"));
  ASSERT_TRUE(entry->manager);
  for (const char* type :
       {"skirt", "top", "sleeve", "cuff", "leg", "DollHair", "neck", "head", "eye", "hand"})
    EXPECT_TRUE(entry->manager->GetMeshNode(type, 1)) << type;
  EXPECT_TRUE(entry->manager->GetMeshNode("DollHair", 2)) << "the back hair";
  ASSERT_TRUE(entry->manager->skeletonNodePose) << "inverse kinematics makes the pose node";
  EXPECT_EQ(entry->fitting, entry->manager->skeletonNodePose);
  EXPECT_EQ(Framework().CallbackCount(Kind::SyncUpdate), 1u);
  EXPECT_EQ(Framework().CallbackCount(Kind::Touch), 1u);
  EXPECT_TRUE(entry->firstFrame);

  // The solvers: 14 joints, the collision handler's bones.
  EXPECT_EQ(entry->retarget.Joints(), 14);
  EXPECT_EQ(entry->retarget.CollisionBones(), (std::vector<int>{2, 3, 5, 6}));
  EXPECT_EQ(entry->lastRoot, kFirstRoot);
}

// Start-up's cloth calls in their order, each on the component of its mesh, and the values they leave.
TEST_F(TaviaTest, TheThreeClothsAreMadeInOrderWithTheirValues) {
  ASSERT_TRUE(Initialize());
  const std::vector<std::string> order = {"skirt: made on skirt 1",
                                          "skirt: AddCapsule right leg",
                                          "skirt: AddCapsule left leg",
                                          "front hair: made on DollHair 1",
                                          "back hair: made on DollHair 2",
                                          "skirt: Initialize",
                                          "front hair: Initialize",
                                          "back hair: Initialize",
                                          "skirt: SetSelfCollision true",
                                          "skirt: SetSelfCollisionDistance 0.005",
                                          "skirt: SetMaxDistance 0.5",
                                          "skirt: SetPoseMatchStiffness 0.03",
                                          "skirt: SetDamping 0.8 0.5 0.8",
                                          "front hair: SetDamping 0.5 0.2 0.5",
                                          "back hair: SetDamping 0.6 0.2 0.6",
                                          "front hair: AddCapsule left forearm",
                                          "front hair: AddCapsule right forearm",
                                          "front hair: AddCapsule pelvis",
                                          "front hair: SetPoseMatchStiffness 0.008",
                                          "front hair: SetMaxDistance 1",
                                          "back hair: AddCapsule left forearm",
                                          "back hair: AddCapsule right forearm",
                                          "back hair: AddCapsule pelvis",
                                          "back hair: SetPoseMatchStiffness 0.008",
                                          "back hair: SetMaxDistance 1"};
  EXPECT_EQ(entry->clothCalls, order);
  struct Case {
    std::shared_ptr<tamrixcore::ClothComponent> cloth;
    const char* type;
    int mesh;
    bool self;
    float selfDistance, maxDistance, stiffness;
    maths::vector3 damping;
    std::size_t capsules;
  };
  for (const Case& c :
       {Case{entry->skirt, "skirt", 1, true, 0.005f, 0.5f, 0.03f, {0.8f, 0.5f, 0.8f}, 2},
        Case{entry->frontHair, "DollHair", 1, false, 0.0f, 1.0f, 0.008f, {0.5f, 0.2f, 0.5f}, 3},
        Case{entry->backHair, "DollHair", 2, false, 0.0f, 1.0f, 0.008f, {0.6f, 0.2f, 0.6f}, 3}}) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.mesh);
    ASSERT_TRUE(c.cloth);
    EXPECT_EQ(c.cloth->GetHostNode(), entry->manager->GetMeshNode(c.type, c.mesh)->node);
    EXPECT_TRUE(c.cloth->IsInitialized());
    EXPECT_EQ(c.cloth->SelfCollision(), c.self);
    EXPECT_FLOAT_EQ(c.cloth->SelfCollisionDistance(), c.selfDistance);
    EXPECT_FLOAT_EQ(c.cloth->MaxDistance(), c.maxDistance);
    EXPECT_FLOAT_EQ(c.cloth->PoseMatchStiffness(), c.stiffness);
    EXPECT_EQ(c.cloth->Damping(), c.damping);
    EXPECT_EQ(c.cloth->CapsuleCount(), c.capsules);
  }
}

// An avatar whose hair has one mesh: the back hair's cloth is logged and not made, the others are, and
// the frames go on.
TEST_F(TaviaTest, AClothWithoutItsMeshIsLoggedAndTheOthersGoOn) {
  testing::TempDir copy;
  fs::copy(kData, copy.path(), fs::copy_options::recursive);
  // The hair package holds its front mesh alone.
  std::ofstream(copy.path() / "tavia_ske/hair/Halvine3D.json")
      << R"({"Halvine3D": {"Version": "1.0", "Items": [{"ItemType": "DollHair", "Meshes": [{"Name": "hair_front.mesh",
          "boundingbox": {"min": [-3, -3, -3], "max": [3, 3, 3]},
          "Material": {"Type": "Simple", "Textures": [], "Uniforms": {}}, "KeepSource": false}]}]}})";
  UseData(copy.path().string());
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(log.Contains("back hair has no mesh (DollHair, 2); it is not made"));
  EXPECT_TRUE(entry->skirt);
  EXPECT_TRUE(entry->frontHair);
  EXPECT_FALSE(entry->backHair);
  for (int i = 0; i < 3; ++i) Frame(1.0 / 30);
  EXPECT_EQ(entry->motionClears, 1);
}

// Each capsule hangs under its joint of the skeleton node at its local position, with a kinematic
// capsule body of the table's radius, height, axis code and collision filter.
TEST_F(TaviaTest, TheSixCapsulesHangUnderTheirJointsAsKinematicCapsules) {
  ASSERT_TRUE(Initialize());
  const std::shared_ptr<halvine3d::SkeletonNode> skeleton = entry->manager->skeletonNode;
  ASSERT_TRUE(skeleton);
  for (std::size_t i = 0; i < kCapsules.size(); ++i) {
    const CapsuleSpec& spec = kCapsules[i];
    SCOPED_TRACE(spec.name);
    const Capsule& capsule = entry->capsules[i];
    ASSERT_TRUE(capsule.node && capsule.body);
    const std::shared_ptr<render::TransNode> joint = skeleton->GetJoint(spec.joint);
    ASSERT_TRUE(joint);
    EXPECT_EQ(capsule.node->node->GetParent(), joint->node);
    const maths::vector3 at = capsule.node->GetLocalPosition();
    EXPECT_FLOAT_EQ(at.x, spec.position.x);
    EXPECT_FLOAT_EQ(at.y, spec.position.y);
    EXPECT_FLOAT_EQ(at.z, spec.position.z);
    EXPECT_TRUE(capsule.body->IsKinematic);
    const tamrixcore::CollisionShape shape = capsule.body->GetCollisionShape();
    EXPECT_EQ(shape.type, tamrixcore::CST_CAPSULE);
    EXPECT_FLOAT_EQ(shape.radius, spec.radius);
    EXPECT_FLOAT_EQ(shape.height, spec.height);
    EXPECT_EQ(shape.axis, spec.axis);
    EXPECT_EQ(capsule.body->CollisionGroup, spec.group);
    EXPECT_EQ(capsule.body->CollisionMask, spec.mask);
  }
}

TEST_F(TaviaTest, TheRootOffsetTurnsTheRootAndMovesItAMetreUpAndForward) {
  struct Case {
    Eigen::Vector3d root, offset;
  };
  for (const Case& c : {Case{{0, 0, 3000}, {0, 1000, -2000}}, Case{{120, -40, 2500}, {120, 1040, -1500}},
                        Case{{-30, 200, 0}, {-30, 800, 1000}}})
    EXPECT_TRUE(tavia_test::RootOffset(c.root).isApprox(c.offset)) << c.root.transpose();
}

// The recording's first frame projects exactly through (0, 0, 3000): the estimate answers its start,
// the root offset is (0, 1000, -2000) and the skeleton's root joint stands at (0, 1, -2).
TEST_F(TaviaTest, TheFirstFrameEstimatesTheRootFromItsStart) {
  ASSERT_TRUE(Initialize());
  Frame(1.0 / 30);
  // Within the file's rounding of the image points to 1e-4 pixels.
  EXPECT_NEAR(entry->lastRoot.x(), 0, 0.05);
  EXPECT_NEAR(entry->lastRoot.y(), 0, 0.05);
  EXPECT_NEAR(entry->lastRoot.z(), 3000, 0.05);
  EXPECT_NEAR(entry->rootOffset.x(), 0, 0.05);
  EXPECT_NEAR(entry->rootOffset.y(), 1000, 0.05);
  EXPECT_NEAR(entry->rootOffset.z(), -2000, 0.05);
  const std::shared_ptr<render::TransNode> root = entry->manager->skeletonNode->GetJoint("m_avg_Pelvis");
  ASSERT_TRUE(root);
  const maths::vector3 at = root->GetWorldPosition();
  EXPECT_NEAR(at.x, 0.0f, 1e-3f);
  EXPECT_NEAR(at.y, 1.0f, 1e-3f);
  EXPECT_NEAR(at.z, -2.0f, 1e-3f);
  // The recording keeps the model's bone lengths: the retargeting answers the converted pose.
  const halvine3d::BodyPoseRecord first = Recorded().front();
  ASSERT_EQ(entry->retargeted.size(), 14u);
  for (std::size_t j = 0; j < 14; ++j) {
    const maths::vector3 mm = first.joints[j];
    EXPECT_NEAR(entry->retargeted[j].x, mm.x / 1000, 1e-3) << j;
    EXPECT_NEAR(entry->retargeted[j].y, -mm.y / 1000, 1e-3) << j;
    EXPECT_NEAR(entry->retargeted[j].z, -mm.z / 1000, 1e-3) << j;
  }
}

// "FPS " once per 5 s of the injected clock; the first frame clears the capsules' motion, later frames
// do not.
TEST_F(TaviaTest, TheRateIsLoggedOncePerFiveSecondsAndTheFirstFrameClearsTheCapsulesOnce) {
  ASSERT_TRUE(Initialize());
  corelib::LogCapture log;
  for (int i = 0; i < 12; ++i) Frame(0.5);
  EXPECT_EQ(log.Count("FPS "), 1u) << "5.5 s of frames";
  EXPECT_EQ(entry->motionClears, 1);
  EXPECT_FALSE(entry->firstFrame);
}

// A garment loaded after start-up takes its type's place, and its meshes carry no skin: the skeleton
// binds only what was loaded before it.
TEST_F(TaviaTest, AGarmentLoadedAfterStartUpReplacesItsTypeUnbound) {
  ASSERT_TRUE(Initialize());
  const std::shared_ptr<render::RenderNode> before = entry->manager->GetMeshNode("hand", 1);
  ASSERT_TRUE(before && before->node);
  EXPECT_TRUE(before->node->HaveComponent(tamrixcore::CT_SKIN)) << "bound at start-up";
  const std::optional<value::Values> loaded =
      entry->CallEntry("GlimmoraLoadResource", {value::Value("test:tavia_ske/hand/Halvine3D.json")});
  ASSERT_TRUE(loaded && loaded->size() == 1);
  EXPECT_EQ(loaded->front().asBoolean(), std::optional<bool>(true));
  const std::shared_ptr<render::RenderNode> after = entry->manager->GetMeshNode("hand", 1);
  ASSERT_TRUE(after && after->node);
  EXPECT_NE(after, before) << "the new item is shown in the old one's place";
  EXPECT_FALSE(after->node->HaveComponent(tamrixcore::CT_SKIN));
}

// A garment file that is missing is logged by the JSON loader and left out; the avatar assembles from
// the others.
TEST_F(TaviaTest, AMissingGarmentIsLoggedAndTheRestAssemble) {
  testing::TempDir copy;
  fs::copy(kData, copy.path(), fs::copy_options::recursive);
  fs::remove(copy.path() / "tavia_ske/eye/Halvine3D.json");
  UseData(copy.path().string());
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(log.Contains("json file:test:tavia_ske/eye/Halvine3D.json not exist"));
  EXPECT_FALSE(entry->manager->GetMeshNode("eye", 1));
  EXPECT_TRUE(entry->manager->GetMeshNode("hand", 1));
  EXPECT_TRUE(entry->manager->skeletonNodePose);
}

TEST_F(TaviaTest, AttachRenderTargetLogsTheFrameBufferOnEveryPlatform) {
  corelib::LogCapture log;
  const std::optional<value::Values> answer =
      entry->CallEntry("AttachRenderTarget", {value::Value::integer(7), value::Value::integer(9)});
  ASSERT_TRUE(answer && answer->size() == 1);
  EXPECT_EQ(answer->front().asBoolean(), std::optional<bool>(true));
  EXPECT_TRUE(log.Contains("platform android, fbo:7"));
}

// The avatar drawn on the headless device: the right hand (the only red) is centred where the recorded
// hand joint, in metres with y and z negated and moved by the root offset / 1000, projects through the
// main camera: from (0, 1, 2.5) down -z, a vertical field of 60 degrees.
class TaviaPixels : public OnTheDevice<TaviaTest> {
 protected:
  static maths::vector2 Pixel(const maths::vector3& p) { return MainCameraPixel(p, 2.5f); }
  static std::optional<maths::vector2> RedCentre(const gpu::Image& image) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const std::uint8_t* p = image.at(x, y);
        if (p[0] > 90 && p[1] < 40 && p[2] < 40) {
          sx += x + 0.5;
          sy += y + 0.5;
          ++n;
        }
      }
    if (n < 4) return std::nullopt;
    return maths::vector2(static_cast<float>(sx / n), static_cast<float>(sy / n));
  }
};

TEST_F(TaviaPixels, TheRightHandIsDrawnWhereTheRecordedHandJointProjects) {
  ASSERT_TRUE(Initialize());
  const auto target = MainCameraTarget();
  ASSERT_TRUE(target);
  const halvine3d::BodyPoseRecord first = Recorded().front();
  ASSERT_TRUE(first.root);
  Frame(1.0 / 30);
  Framework().Draw();
  const gpu::Image image = device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
  ASSERT_EQ(image.width, kWidth);
  const maths::vector3 hand = first.joints[2];
  const maths::vector3 offset(first.root->x, 1000 - first.root->y, 1000 - first.root->z);
  const maths::vector2 want = Pixel(maths::vector3(hand.x, -hand.y, -hand.z) / 1000.0f + offset / 1000.0f);
  const std::optional<maths::vector2> got = RedCentre(image);
  ASSERT_TRUE(got) << "no red hand drawn";
  EXPECT_NEAR(got->x, want.x, 6.0f);
  EXPECT_NEAR(got->y, want.y, 6.0f);
}

// On the recorded walk, drawn frame after frame, the skirt's cloth vertices stay out of the leg capsules
// (radius 0.07, 0.23 between the half-sphere centres along the hip joints' y) and the skirt is drawn.
TEST_F(TaviaPixels, OnTheWalkTheSkirtStaysOutOfTheLegCapsules) {
  ASSERT_TRUE(Initialize());
  ASSERT_TRUE(entry->skirt);
  const auto target = MainCameraTarget();
  ASSERT_TRUE(target);
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE(frame);
    Frame(1.0 / 30);
    Framework().Draw();
    const std::vector<maths::vector3>& skirt = entry->skirt->Particles();
    ASSERT_FALSE(skirt.empty()) << "the cloth steps as the skirt is drawn";
    for (CapsuleIndex leg : {kRightLeg, kLeftLeg}) {
      const Capsule& capsule = entry->capsules[static_cast<std::size_t>(leg)];
      const maths::vector3 centre = capsule.node->GetWorldPosition();
      const maths::vector3 axis = glm::normalize(capsule.node->GetWorldRotation() * maths::vector3(0, 1, 0));
      const maths::vector3 a = centre - axis * (kCapsules[leg].height / 2),
                           b = centre + axis * (kCapsules[leg].height / 2);
      for (const maths::vector3& p : skirt) {
        const float s = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        EXPECT_GE(glm::length(p - (a + (b - a) * s)), kCapsules[leg].radius - 1e-3f) << kCapsules[leg].name;
      }
    }
  }
  const gpu::Image image = device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
  ASSERT_EQ(image.width, kWidth);
  int blue = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (const std::uint8_t* p = image.at(x, y); p[2] > 2 * p[0] + 20 && p[2] > 2 * p[1] + 20) ++blue;
  EXPECT_GT(blue, 50) << "the skirt is drawn";
}

}  // namespace
}  // namespace glimmora::avatar::entries
