// The pose-driving test entry over the example test data (examples/avatar/test,
// tools/authoring/halv3d_test_data.py) laid under test:, on a core timer driven by hand: start-up (the
// six garments, the skeleton without inverse kinematics, the lights, the stand-ins' set-ups), a missing
// garment, the frame's facade calls in their order with the root offsets they carry, what the camera
// correction is given, the recorded root found by the correction, and the right hand's pixels predicted
// from the recorded joint and the main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/entries/halv3d_test.h"
#include "avatar/halvine3d/environment_config.h"
#include "avatar/halvine3d/event_observer.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/model/body_pose_file.h"
#include "avatar/halvine3d/model/skeleton_node.h"
#include "avatar/halvine3d/node_manager.h"
#include "entry_pixels.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/posepipeline/camera_correction.h"
#include "platform/posepipeline/skeletonfit_pos.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::avatar::entries {
namespace {

namespace fs = std::filesystem;
using Kind = tamrixcore::Framework::CallbackKind;

const std::string kData = std::string(GLIMMORA_EXAMPLES_DIR) + "/avatar/test";

// A facade event as a frame fired it: its name and, for the pose and IK updates, the root offset.
struct Heard {
  std::string event;
  std::optional<maths::vector3> offset;
};

class Halv3dTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    UseData(kData);
    entry = std::make_unique<halv3d_test>(runtime);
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
  void Frame(double seconds = 1.0 / 30) {
    now += seconds;
    Framework().Frame(0);
  }
  // Every facade update from now on, with the offset where the payload carries one (at `place`).
  void Listen() {
    auto& observer = runtime.Get<halvine3d::EventObserver>();
    const auto listen = [&](const char* event, int place) {
      observer.Register(event, [this, event, place](const value::Values& payload) {
        Heard heard{event, std::nullopt};
        const value::Table* list = payload.empty() ? nullptr : payload.front().tablePointer();
        if (list && place > 0) {
          const value::Value offset = list->at(place);
          if (const maths::vector3* v = offset.as<maths::vector3>()) heard.offset = *v;
        }
        heard_.push_back(heard);
      });
    };
    listen("OnUpdatePOSE", 3);
    listen("OnUpdate", 0);
    listen("OnUpdateIK", 1);
    listen("OnUpdateCL", 0);
  }
  // A correction that answers the translations in turn (the last one from then on) and keeps what it
  // was given.
  void CorrectWith(std::vector<Eigen::Vector3d> translations) {
    entry->correct = [this, translations](const std::vector<Eigen::Vector2d>& pose2d,
                                          const std::vector<Eigen::Vector3d>& pose3d) {
      given2d = pose2d;
      given3d = pose3d;
      const std::size_t n = std::min(corrections++, translations.size() - 1);
      return std::optional<posepipeline::CameraCorrection>({translations[n], Eigen::Vector3d(0.1, 0, 0)});
    };
  }
  std::vector<halvine3d::BodyPoseRecord> Recorded() {
    std::string error;
    auto records = halvine3d::ReadBodyPoseFile(kData + "/test_images/03.3/pose.txt", error);
    EXPECT_TRUE(records) << error;
    return records.value_or(std::vector<halvine3d::BodyPoseRecord>{});
  }
  std::map<std::string, maths::vector3> JointPositions() {
    std::map<std::string, maths::vector3> out;
    for (const std::string& name : entry->fitting->GetJointNames())
      if (const std::shared_ptr<render::TransNode> joint = entry->fitting->GetJoint(name))
        out[name] = joint->GetWorldPosition();
    return out;
  }

  runtime::Runtime& runtime = runtime::Current();
  double now = 100;
  std::unique_ptr<halv3d_test> entry;
  std::vector<Heard> heard_;
  std::vector<Eigen::Vector2d> given2d;
  std::vector<Eigen::Vector3d> given3d;
  std::size_t corrections = 0;
};

TEST_F(Halv3dTest, StartUpAssemblesTheAvatarWithoutInverseKinematicsAndSetsUpTheStandIns) {
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(log.Contains("initialize done"));
  EXPECT_FALSE(log.Contains("not exist"));
  ASSERT_TRUE(entry->manager);
  for (const char* type : {"hair", "head", "top", "pants", "legs", "shoes"})
    EXPECT_TRUE(entry->manager->GetMeshNode(type, 1)) << type;
  ASSERT_TRUE(entry->manager->skeletonNode);
  EXPECT_FALSE(entry->manager->skeletonNodePose) << "no inverse kinematics, no pose node";
  EXPECT_EQ(entry->fitting, entry->manager->skeletonNode);
  EXPECT_EQ(Framework().CallbackCount(Kind::SyncUpdate), 1u);
  EXPECT_EQ(Framework().CallbackCount(Kind::Touch), 1u);

  // The camera and its lights.
  ASSERT_TRUE(entry->maincamera);
  EXPECT_FLOAT_EQ(entry->maincamera->GetNear(), 1.0f);
  EXPECT_FLOAT_EQ(entry->maincamera->GetFar(), 7.0f);
  ASSERT_TRUE(entry->environment && entry->environment->Ambient() && entry->environment->Directional());
  EXPECT_FLOAT_EQ(entry->environment->MaxShadowDistance(), 10.0f);
  EXPECT_EQ(entry->environment->Ambient()->light->GetColor(), maths::vector3(0.08f));
  EXPECT_EQ(entry->environment->Directional()->light->GetColor(), maths::vector3(1.0f));
  const maths::vector3 along = entry->environment->InitialDirection();
  const float n = std::sqrt(1.0f + 0.64f + 1.0f);
  EXPECT_NEAR(along.x, 1.0f / n, 1e-6f);
  EXPECT_NEAR(along.y, -0.8f / n, 1e-6f);
  EXPECT_NEAR(along.z, -1.0f / n, 1e-6f);

  // The skeleton fit holds the fifteen rows and the correction's view matrix.
  const posepipeline::skeletonfit_pos& fit = runtime.Get<posepipeline::skeletonfit_pos>();
  ASSERT_TRUE(fit.Initialized());
  ASSERT_EQ(fit.Pairs().size(), 15u);
  EXPECT_EQ(fit.Pairs()[9], (std::pair<int, int>{7, 8}));
  EXPECT_DOUBLE_EQ(fit.Lengths()[9], 100);
  EXPECT_EQ(fit.Pairs()[14], (std::pair<int, int>{15, 15}));
  EXPECT_EQ(fit.ViewMatrix(), runtime.Get<posepipeline::camera_correction>().viewmat());
  EXPECT_EQ(runtime.Get<posepipeline::camera_correction>().Centre(), Eigen::Vector2d(12, 23));
}

TEST_F(Halv3dTest, AMissingGarmentIsLoggedAndTheOthersLoad) {
  testing::TempDir copy;
  fs::copy(kData, copy.path(), fs::copy_options::recursive);
  fs::remove(copy.path() / "3dhalvine/Shoes/Halvine3D.json");
  UseData(copy.path().string());
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(log.Contains("json file:test:3dhalvine/Shoes/Halvine3D.json not exist"));
  EXPECT_FALSE(entry->manager->GetMeshNode("shoes", 1));
  for (const char* type : {"hair", "head", "top", "pants", "legs"})
    EXPECT_TRUE(entry->manager->GetMeshNode(type, 1)) << type;
  EXPECT_TRUE(entry->manager->skeletonNode);
}

// The correction is given the 2D pose with the middle of the hips as a 15th point and the 3D pose
// with a root of (0, 0, 0); a zero translation places the root a metre up and forward.
TEST_F(Halv3dTest, TheCorrectionIsGivenTheRootsAndAZeroTranslationPutsTheRootAtOneOne) {
  ASSERT_TRUE(Initialize());
  CorrectWith({Eigen::Vector3d::Zero()});
  Frame();
  const halvine3d::BodyPoseRecord first = Recorded().front();
  ASSERT_TRUE(first.points2d);
  ASSERT_EQ(given2d.size(), 15u);
  ASSERT_EQ(given3d.size(), 15u);
  EXPECT_EQ(given3d[14], Eigen::Vector3d::Zero());
  const maths::vector2 hips = ((*first.points2d)[6] + (*first.points2d)[9]) * 0.5f;
  EXPECT_NEAR(given2d[14].x(), hips.x, 1e-5);
  EXPECT_NEAR(given2d[14].y(), hips.y, 1e-5);
  EXPECT_NEAR(given3d[2].x(), first.joints[2].x, 1e-3) << "the recorded joints, millimetres";
  EXPECT_TRUE(entry->rawRootOffset.isApprox(Eigen::Vector3d(0, 1000, 1000)));
  const maths::vector3 root = entry->fitting->GetJoint("m_avg_Pelvis")->GetWorldPosition();
  EXPECT_NEAR(root.x, 0.0f, 1e-4f);
  EXPECT_NEAR(root.y, 1.0f, 1e-4f);
  EXPECT_NEAR(root.z, 1.0f, 1e-4f);
}

// Each frame: UpdatePose, Update, UpdatePose, UpdateIK, never UpdateCL. When the root jumps, the raw
// offset reaches the first UpdatePose alone; the second and UpdateIK carry the low-passed one.
TEST_F(Halv3dTest, TheRawOffsetReachesTheFirstPoseAndTheFilteredOneTheRest) {
  ASSERT_TRUE(Initialize());
  CorrectWith({Eigen::Vector3d::Zero(), Eigen::Vector3d(300, 0, 0)});
  Listen();
  Frame();
  Frame();
  ASSERT_EQ(heard_.size(), 8u);
  for (std::size_t frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    const std::vector<std::string> order{"OnUpdatePOSE", "OnUpdate", "OnUpdatePOSE", "OnUpdateIK"};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(heard_[4 * frame + k].event, order[k]);
  }
  // The first frame's list passes the filter unchanged.
  for (std::size_t k : {0u, 2u, 3u}) {
    ASSERT_TRUE(heard_[k].offset);
    EXPECT_EQ(*heard_[k].offset, maths::vector3(0, 1000, 1000));
  }
  // The second: a = 1 / (1 + 30 / (2 pi 1.3)) of the jump of 300.
  const float a = 1.0f / (1.0f + 30.0f / (2.0f * 3.14159265f * 1.3f));
  ASSERT_TRUE(heard_[4].offset && heard_[6].offset && heard_[7].offset);
  EXPECT_NEAR(heard_[4].offset->x, 300.0f, 1e-3f);
  EXPECT_NEAR(heard_[6].offset->x, 300.0f * a, 1e-2f);
  EXPECT_NEAR(heard_[7].offset->x, 300.0f * a, 1e-2f);
  EXPECT_NEAR(entry->rootOffset.x(), 300.0 * a, 1e-2);
  EXPECT_NEAR(heard_[6].offset->y, 1000.0f, 1e-3f);
  const maths::vector3 root = entry->fitting->GetJoint("m_avg_Pelvis")->GetWorldPosition();
  EXPECT_NEAR(root.x, 0.3f * a, 1e-4f) << "the filtered root stands";
}

TEST_F(Halv3dTest, UpdateIKMovesNothingOnASkeletonWithoutInverseKinematics) {
  ASSERT_TRUE(Initialize());
  Frame();
  const std::map<std::string, maths::vector3> before = JointPositions();
  ASSERT_GE(before.size(), 14u);
  value::TablePtr scores = value::Table::Make();
  for (int i = 0; i < 14; ++i) scores->push(value::Value::number(0.9));
  runtime.Get<halvine3d::halvine3D>().UpdateIK(value::Value(maths::vector3(500, 1500, 0)),
                                               value::Value(maths::vector3(0.3f, 0, 0)),
                                               value::Value(scores));
  EXPECT_EQ(JointPositions(), before);
}

// With the stand-in correction the recorded root, (0, 0, 3000) while the avatar stands still, is the
// reference point: a zero translation; once the recording moves right, so does the root offset. The
// source's missing current frame is said once.
TEST_F(Halv3dTest, TheCorrectionFindsTheRecordedRoot) {
  ASSERT_TRUE(Initialize());
  corelib::LogCapture log;
  const std::vector<halvine3d::BodyPoseRecord> recorded = Recorded();
  for (std::size_t frame = 0; frame < recorded.size(); ++frame) {
    SCOPED_TRACE(frame);
    Frame();
    ASSERT_TRUE(recorded[frame].root);
    const maths::vector3 r = *recorded[frame].root;
    EXPECT_NEAR(entry->rawRootOffset.x(), r.x, 0.5);
    EXPECT_NEAR(entry->rawRootOffset.y(), 1000 - r.y, 0.5);
    EXPECT_NEAR(entry->rawRootOffset.z(), 1000 + 3000 - r.z, 0.5);
  }
  EXPECT_GT(recorded.back().root->x, 100.0f) << "the recording moves";
  EXPECT_EQ(log.Count("offers no current frame"), 1u);
  EXPECT_EQ(log.Count("collision matrix "), recorded.size());
}

// The avatar drawn on the headless device: with a zero translation and the still start of the
// recording (the filter settled), the right hand (the only red) is centred where the recorded hand
// joint, in metres with y and z negated and moved by the root offset / 1000 = (0, 1, 1), projects
// through the main camera: from (0, 1, 2.5) down -z, a vertical field of 60 degrees.
class Halv3dPixels : public OnTheDevice<Halv3dTest> {
 protected:
  static maths::vector2 Pixel(const maths::vector3& p) { return MainCameraPixel(p, 2.5f); }
  static std::optional<maths::vector2> RedCentre(const gpu::Image& image) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const std::uint8_t* p = image.at(x, y);
        // Red by its hue, on a lit face or one the ambient light alone reaches.
        if (p[0] >= 12 && 3 * p[1] < p[0] && 3 * p[2] < p[0]) {
          sx += x + 0.5;
          sy += y + 0.5;
          ++n;
        }
      }
    if (n < 4) return std::nullopt;
    return maths::vector2(static_cast<float>(sx / n), static_cast<float>(sy / n));
  }
};

TEST_F(Halv3dPixels, TheRightHandIsDrawnWhereTheRecordedHandJointProjects) {
  ASSERT_TRUE(Initialize());
  CorrectWith({Eigen::Vector3d::Zero()});
  const auto target = MainCameraTarget();
  ASSERT_TRUE(target);
  const std::vector<halvine3d::BodyPoseRecord> recorded = Recorded();
  ASSERT_GE(recorded.size(), 4u);
  ASSERT_EQ(recorded[3].joints, recorded[0].joints) << "the recording starts still";
  for (int frame = 0; frame < 4; ++frame) Frame();
  Framework().Draw();
  const gpu::Image image = device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
  ASSERT_EQ(image.width, kWidth);
  const maths::vector3 hand = recorded[3].joints[2];
  const maths::vector2 want =
      Pixel(maths::vector3(hand.x, -hand.y, -hand.z) / 1000.0f + maths::vector3(0, 1, 1));
  const std::optional<maths::vector2> got = RedCentre(image);
  ASSERT_TRUE(got) << "no red hand drawn";
  EXPECT_NEAR(got->x, want.x, 6.0f);
  EXPECT_NEAR(got->y, want.y, 6.0f);
}

}  // namespace
}  // namespace glimmora::avatar::entries
