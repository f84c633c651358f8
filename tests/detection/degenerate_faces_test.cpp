// Faces whose pose cannot be estimated get an empty entry in their own place, with a logged error;
// the faces around them are placed as usual and no posture is ever NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "detection/pose/head_posture.h"
#include "detection/pose/pnp_posture.h"
#include "detection/pose/trans_posture.h"
#include "detection/support/synthetic_faces.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::detection {
namespace {

constexpr FrameSize kView{1280.0f, 720.0f};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct FaceCase {
  const char* name;
  std::shared_ptr<faceinfo> face;
  bool placedByTrans, placedByPnp, placedByHead;
  const char* reason;  // in the logged error of a face that is not placed
};

std::vector<FaceCase> Cases(const CameraView& camera) {
  const testing::HeadPose pose{20, -10, 5, {0.02f, 0.01f, -0.5f}};
  auto good = testing::SolverFace(pose, kView);
  const auto ray = testing::RayFace(pose, camera, kView);
  for (int id : {46, 74, 77}) good->Keypoint[id] = ray->Keypoint[id];  // placeable by all three
  auto notANumber = testing::SolverFace(pose, kView);
  for (auto& p : notANumber->Keypoint) p = {kNaN, kNaN};
  auto noAngles = testing::SolverFace(pose, kView);
  noAngles->picthrollyaw.reset();
  auto nanAngles = testing::SolverFace(pose, kView);
  nanAngles->picthrollyaw = maths::vector3(kNaN, 0.0f, 0.0f);
  return {
      {"Good", good, true, true, true, ""},
      {"AllPointsEqual", testing::FlatFace(kView, 106, {400.0f, 300.0f}), false, false, false,
       "no posture for face 1"},
      {"GoodAgain", good, true, true, true, ""},
      {"NaN", notANumber, false, false, false, "not finite"},
      {"TooFewPoints", testing::FlatFace(kView, 30, {400.0f, 300.0f}), false, false, false,
       "the face has no landmark"},
      {"NoRecord", nullptr, false, false, false, "no face record"},
      {"NoAngles", noAngles, false, true, false, "the face has no head angles"},
      {"NaNAngles", nanAngles, false, true, false, "not finite"},
  };
}

void ExpectFinite(const Posture& p) {
  EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z));
  EXPECT_TRUE(std::isfinite(p.rotation.w) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) &&
              std::isfinite(p.rotation.z));
}

void Check(const PostureList& postures, const std::vector<FaceCase>& cases, bool FaceCase::*placed,
           const corelib::LogCapture& logs, const std::string& estimator) {
  ASSERT_EQ(postures.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(estimator + " " + cases[i].name);
    EXPECT_EQ(postures[i].has_value(), cases[i].*placed);
    if (postures[i]) ExpectFinite(*postures[i]);
    const std::string line = estimator + ": no posture for face " + std::to_string(i) + ":";
    EXPECT_EQ(logs.Contains(corelib::LogLevel::Error, line), !(cases[i].*placed));
    if (!(cases[i].*placed)) {
      EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, cases[i].reason));
    }
  }
}

FaceList FacesOf(const std::vector<FaceCase>& cases) {
  FaceList faces;
  for (const FaceCase& c : cases) faces.push_back(c.face);
  return faces;
}

ViewProjCamera Camera() {
  return ViewProjCamera(glm::perspective(glm::radians(60.0f), kView.x / kView.y, 0.01f, 20.0f));
}

TEST(DegenerateFaces, TranslationEstimatorKeepsOneEntryPerFace) {
  glimmora::testing::TestRuntime rt;
  corelib::LogCapture logs;
  const ViewProjCamera camera = Camera();
  const auto cases = Cases(camera);
  transposture& estimator = rt->Get<transposture>();
  estimator.SetViewSizeSource([] { return kView; });
  estimator.Initialize();
  estimator.Update(FacesOf(cases));
  Check(estimator.GetPostures(), cases, &FaceCase::placedByTrans, logs, "transposture");
}

TEST(DegenerateFaces, EPnPEstimatorKeepsOneEntryPerFace) {
  glimmora::testing::TestRuntime rt;
  corelib::LogCapture logs;
  const ViewProjCamera camera = Camera();
  const auto cases = Cases(camera);
  pnpposture estimator([] { return kView; });
  estimator.Initialize();
  estimator.Update(FacesOf(cases));
  Check(estimator.GetPostures(), cases, &FaceCase::placedByPnp, logs, "pnpposture");
}

TEST(DegenerateFaces, RayEstimatorKeepsOneEntryPerFace) {
  glimmora::testing::TestRuntime rt;
  corelib::LogCapture logs;
  const ViewProjCamera camera = Camera();
  const auto cases = Cases(camera);
  headposture estimator;
  estimator.Initialize();
  estimator.Update(FacesOf(cases), &camera);
  Check(estimator.GetPostures(), cases, &FaceCase::placedByHead, logs, "headposture");
}

// Before Initialize, or with a render view of no size, every face gets an empty entry: no pose is
// solved with intrinsics that do not exist.
TEST(DegenerateFaces, NoPoseWithoutInitializeOrAView) {
  glimmora::testing::TestRuntime rt;
  corelib::LogCapture logs;
  const auto face = testing::SolverFace({0, 0, 0, {0.0f, 0.0f, -0.5f}}, kView);
  transposture& estimator = rt->Get<transposture>();
  estimator.Update({face, face});
  ASSERT_EQ(estimator.GetPostures().size(), 2u);
  EXPECT_FALSE(estimator.GetPostures()[0]);
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "Initialize has not run"));

  FrameSize view{0.0f, 0.0f};
  pnpposture blind([&] { return view; });
  blind.Initialize();
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "pnpposture: the render view"));
  view = kView;
  blind.Update({face});
  ASSERT_EQ(blind.GetPostures().size(), 1u);
  EXPECT_FALSE(blind.GetPostures()[0]);
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "no intrinsics set"));
}

}  // namespace
}  // namespace glimmora::detection
