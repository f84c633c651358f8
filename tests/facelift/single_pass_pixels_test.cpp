// The single-pass face lift on the GPU device (support/lift_pixels.h): marks on the recording's
// landmarks must land where the driver moved its landmark on the processor: the prediction is the
// moved landmark itself (the lens formulas on the input points), never the material's own sampling.
#include <gtest/gtest.h>

#include <cmath>

#include "facelift/pfacelifting.h"
#include "facelift/single_pass_driver.h"
#include "platform/gpu/gles_program.h"
#include "platform/gpu_engine/engine_resources.h"
#include "platform/tamrixcore/material_entity.h"
#include "support/lift_pixels.h"
#include "support/marked_picture.h"
#include "testing/engine_scene.h"
#include "testing/image_compare.h"

namespace glimmora::facelift {
namespace {

using testing::Contour;
using testing::WrapProbe;
constexpr int kWidth = testing::kLiftWidth;
// The recording's frame whose face looks nearly straight on, in the middle of the picture.
constexpr std::size_t kFrame = 5;

Point ToPixel(const Point& p) {
  return testing::LiftPixel(p);
}

class SinglePassPixels : public testing::LiftPixels {
 protected:
  void SetUp() override {
    LiftPixels::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::vector<LandmarkList> walk = testing::FaceWalkLandmarks(kFrame);
    ASSERT_EQ(walk.size(), 1u);
    face_ = walk[0];
    driver_ = std::make_unique<SinglePassFaceLift>(frames_.Services());
  }
  void ReleaseDriver() override {
    if (driver_) driver_->Release();
  }
  void RunFrame() override { driver_->OnNewFrame(); }

  void Start(std::vector<double> levels) {
    driver_->Initialize(camera_);
    ASSERT_NE(driver_->post(), nullptr);
    driver_->setWarpLevel(levels);
  }
  std::vector<float> Uniform(std::string_view name) {
    return LiftPixels::Uniform(*driver_->post(), kBiggerEyesMaterial, name);
  }

  LandmarkList face_;
  std::unique_ptr<SinglePassFaceLift> driver_;
};

// The face level's contour as the single-pass lens rule gives it from the recorded landmarks: each
// contour landmark is its own lens source, so it moves straight towards landmark 43 by
// (R² / (R² + δ²))² δ, with the table's radius R and δ = the table's delta × face factor × 1.2, the
// face factor at level L being √(L × 0.05 × 0.2) × 0.48. Landmarks 0 to 8 take table rows 1 to 9,
// landmarks 32 down to 24 the same rows.
LandmarkList FaceLevelContour(const LandmarkList& face, double level) {
  constexpr double kRadius = 0.3744;
  constexpr double kDeltas[9] = {0.018, 0.0216, 0.0252, 0.0216, 0.0216, 0.0216, 0.0216, 0.0216, 0.0216};
  const double factor = std::sqrt(level * 0.05 * 0.2) * 0.48;
  LandmarkList moved = face;
  const Point target = face[43];
  for (std::size_t j = 0; j < 9; ++j)
    for (const std::size_t id : {j, 32 - j}) {
      const double delta = kDeltas[j] * factor * 1.2;
      const double a = std::pow(kRadius * kRadius / (kRadius * kRadius + delta * delta), 2.0);
      const Point away = face[id] - target;
      const Point u = away / std::hypot(away.x, away.y);
      moved[id] = face[id] - static_cast<float>(a * delta) * u;
    }
  return moved;
}

TEST_F(SinglePassPixels, FaceLevelMovesTheJawEdgeByTheMovedLandmarksShift) {
  ShowMarksOf({face_}, Contour());
  Start({0, 100, 0});
  const gpu::Image image = Frame({face_});
  const float largest = ExpectMarksAt(image, {0, 1, 2, 3, 4, 5, 6, 7, 8, 24, 25, 26, 27, 28, 29, 30, 31, 32},
                                      FaceLevelContour(face_, 100), 1.5f, face_);
  EXPECT_GT(largest, 1.5f) << "the contour moves by more than the tolerance";
  // The chin stays at level 0: its marks stay on the recorded landmarks.
  ExpectMarksAt(image, {12, 16, 20}, face_, 1.0f, face_);
  EXPECT_EQ(Moved(0)[16], face_[16]);
}

TEST_F(SinglePassPixels, EyeLevelEnlargesTheEyes) {
  // The recording's face twice as large (the eyes of the face as recorded move by about a pixel).
  const LandmarkList face = testing::Placed(face_, face_[43], 2.0f, {0.0f, 0.0f});
  const std::vector<std::size_t> lids{72, 73, 75, 76};
  ShowMarksOf({face}, lids);
  Start({100, 0, 0});
  const gpu::Image image = Frame({face});
  const float largest = ExpectMarksFollow(image, 0, lids, 1.0f, face);
  EXPECT_GT(largest, 1.5f) << "the lids move by more than the tolerance";
  for (std::size_t id : lids) {
    const Point centre = face[id < 75 ? 74 : 77];
    const float before = std::hypot(face[id].x - centre.x, face[id].y - centre.y);
    const float after = std::hypot(Moved(0)[id].x - centre.x, Moved(0)[id].y - centre.y);
    EXPECT_GT(after, before * 1.05f) << "landmark " << id << " moves away from its eye centre";
  }
}

TEST_F(SinglePassPixels, ChinLevelAloneMovesTheChinInThePicture) {
  ShowMarksOf({face_}, Contour());
  Start({0, 0, 100});
  const gpu::Image image = Frame({face_});
  const float largest = ExpectMarksFollow(image, 0, {10, 12, 14, 16, 18, 20, 22}, 1.5f, face_);
  EXPECT_GT(largest, 1.5f);
  EXPECT_EQ(Uniform("UNIFORM_FACESNUM"), std::vector<float>{1.0f})
      << "a chin factor counts for the face count";
}

TEST_F(SinglePassPixels, EachOfTwoFacesWarpsAsItsOwnLandmarksMove) {
  const Point centre = face_[43];
  const std::vector<LandmarkList> faces{testing::Placed(face_, centre, 0.6f, {-0.1f, -0.5f}),
                                        testing::Placed(face_, centre, 0.6f, {0.2f, 0.5f})};
  ShowMarksOf(faces, Contour(2));
  Start({0, 100, 100});
  const gpu::Image image = Frame(faces);
  for (std::size_t face = 0; face < 2; ++face) ExpectMarksFollow(image, face, Contour(2), 2.0f, faces[face]);
}

TEST_F(SinglePassPixels, ATurnedLastFaceStopsOnlyItsOwnPictureWarp) {
  const Point centre = face_[43];
  const std::vector<LandmarkList> faces{testing::Placed(face_, centre, 0.6f, {-0.1f, -0.5f}),
                                        testing::Placed(face_, centre, 0.6f, {0.2f, 0.5f})};
  ShowMarksOf(faces, Contour(2));
  Start({0, 100, 0});
  const gpu::Image image = Frame(faces, {{0, 0, 0}, {0, 0, 45}});
  EXPECT_EQ(Uniform("UNIFORM_FACECOEF"), std::vector<float>{0.0f}) << "the last face's rate";
  EXPECT_EQ(Uniform("UNIFORM_CHINCOEF"), std::vector<float>{0.0f});
  const std::vector<float> strengths = Uniform(kFaceStrengthsSlot);
  ASSERT_GE(strengths.size(), 4u);
  EXPECT_NEAR(strengths[0], 0.48f, 1e-6f);
  EXPECT_EQ(strengths[2], 0.0f);
  // The first face's picture follows its landmarks; the turned one's picture stays, though its
  // landmarks moved.
  ExpectMarksFollow(image, 0, Contour(2), 2.0f, faces[0]);
  ExpectMarksFollow(image, 1, {}, 0.0f, faces[1]);
  for (std::size_t id : Contour(2)) {
    const Point was = ToPixel(faces[1][id]);
    const auto found = testing::FindMark(image, was, 4);
    ASSERT_TRUE(found) << id;
    EXPECT_LT(std::hypot(found->x - was.x, found->y - was.y), 0.5f) << id;
  }
  EXPECT_NE(Moved(1), faces[1]);
}

TEST_F(SinglePassPixels, AllLevelsZeroLeaveTheFrame) {
  ShowMarksOf({face_}, Contour());
  Start({0, 0, 0});
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame({face_}), image_, 2, "single_pass_lift_off"));
  EXPECT_EQ(Uniform("UNIFORM_FACESNUM"), std::vector<float>{0.0f});
  EXPECT_EQ(Uniform("UNIFORM_SCALERATIO"), std::vector<float>{0.0f});
}

TEST_F(SinglePassPixels, AHiddenEffectLeavesThePictureWhileTheLandmarksMove) {
  ShowMarksOf({face_}, Contour());
  Start({100, 100, 100});
  driver_->Disable();
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame({face_}), image_, 2, "single_pass_lift_hidden"));
  EXPECT_NE(Moved(0), face_);
  driver_->Enable();
  EXPECT_FALSE(glimmora::testing::ImagesMatch(Frame({face_}), image_, 2, "single_pass_lift_shown"));
}

TEST_F(SinglePassPixels, AFrameWithoutFacesWritesOnlyTheCountAndTheRatio) {
  ShowMarksOf({face_}, Contour());
  Start({100, 100, 0});
  Frame({face_});
  const std::vector<float> leftPts = Uniform("UNIFORM_LEFT_PTS");
  ASSERT_EQ(leftPts.size(), 32u);
  EXPECT_FLOAT_EQ(leftPts[0], face_[0].x) << "the landmarks before the move";
  driver_->setEyeParam(0);
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame({}), image_, 2, "single_pass_lift_no_face"));
  EXPECT_EQ(Uniform("UNIFORM_FACESNUM"), std::vector<float>{0.0f});
  EXPECT_EQ(Uniform("UNIFORM_SCALERATIO"), std::vector<float>{0.0f});
  EXPECT_EQ(Uniform("UNIFORM_LEFT_PTS"), leftPts) << "the lists keep their last values";
  EXPECT_NEAR(Uniform("UNIFORM_FACECOEF").at(0), 0.48f, 1e-6f);
}

TEST_F(SinglePassPixels, InitializeSendsTheTablesAndTheAspectRatio) {
  ShowMarks({});
  Start({0, 0, 0});
  Frame({});
  const std::vector<float> one = Uniform("FACEONEPARA");
  ASSERT_EQ(one.size(), 18u);
  EXPECT_FLOAT_EQ(one[4], 0.3744f);
  EXPECT_FLOAT_EQ(one[5], 0.0252f);
  EXPECT_EQ(Uniform("FACETWOPARA").size(), 14u);
  EXPECT_EQ(Uniform("UNIFORM_RATIOASPECT"), std::vector<float>{640.0f / 360.0f});
  const tamrixcore::MaterialPtr material = driver_->post()->post->GetMaterial(kBiggerEyesMaterial);
  ASSERT_NE(material, nullptr);
  EXPECT_LE(device_->UniformVectors(gpu_->Resources().Material(*material)), gpu::kGuaranteedUniformVectors)
      << "three faces' arrays within every device's budget";
}

TEST_F(SinglePassPixels, AResizeRewritesOnlyTheEffectsAspectRatioAndTheLaterWriteWins) {
  ShowMarks({});
  Start({0, 100, 0});
  Frame({face_});
  const std::vector<float> before = Uniform("UNIFORM_LEFT_PTS");
  // The camera draws into a square target from now on: the effect learns of the new size.
  target_ = glimmora::testing::EngineTarget(kWidth, kWidth);
  camera_->AttachRenderTarget(target_);
  Frame({});
  EXPECT_EQ(Uniform("UNIFORM_RATIOASPECT"), std::vector<float>{1.0f})
      << "the effect's write after the driver's";
  EXPECT_EQ(Uniform("UNIFORM_LEFT_PTS"), before);
  EXPECT_FLOAT_EQ(driver_->aspect_ratio(), 640.0f / 360.0f) << "the driver's lenses keep their aspect";
  driver_->post()->Set("UNIFORM_RATIOASPECT", value::Value(maths::vector1{0.25f}));
  Frame({});
  EXPECT_EQ(Uniform("UNIFORM_RATIOASPECT"), std::vector<float>{0.25f})
      << "the driver's write after the effect's";
}

TEST_F(SinglePassPixels, DrawingLeavesThePicturesWrapAsItWas) {
  WrapProbe::Shared shared;
  WrapProbe::RegisterBoth(shared, pfacelifting::Queue);
  ShowMarks({});
  Start({100, 100, 100});
  for (const char* path : {"test:wrap_before", "test:wrap_after"})
    ASSERT_TRUE(camera_->CreatePostEffect()->CreateResource(path));
  Frame({face_});
  ASSERT_TRUE(shared.after.has_value());
  EXPECT_EQ(*shared.after, WrapProbe::kOwn);
}

}  // namespace
}  // namespace glimmora::facelift
