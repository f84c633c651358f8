// The single-pass face-lift driver on the processor: its factors through the level calls, which
// faces it lifts each frame, the landmark messages the host gets, and what a turned face, the
// makeup loader and a hidden effect change. Faces are the test face's points.
#include <gtest/gtest.h>

#include "beauty/makeup_loader.h"
#include "facelift/single_pass_driver.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "support/face_fixture.h"
#include "support/single_pass_frames.h"

namespace glimmora::facelift {
namespace {

using testing::FaceRecord;
using testing::SinglePassFrames;

class SinglePassDriver : public ::testing::Test {
 protected:
  // A failed ASSERT here returns early, and gtest then skips the test body, so no test runs with
  // empty landmark lists. The extra points are converted by ToRelative before any record is built
  // from them.
  void SetUp() override {
    auto loaded = testing::LoadTestFace();
    ASSERT_TRUE(loaded);
    face_ = *loaded;
    keypoints_ = face_.Keypoints();
    for (const Point& p : face_.extra) extra_.push_back(face_.ToRelative(p));
  }
  // The driver started on a camera of its own with these levels.
  SinglePassFaceLift& Start(std::vector<double> levels) {
    // The order matters: Initialize puts the factors back to neutral, so levels set before it
    // would be lost. Calling Start again replaces the previous driver.
    driver_ = std::make_unique<SinglePassFaceLift>(frames_.Services());
    driver_->Initialize(camera_);
    driver_->setWarpLevel(levels);
    return *driver_;
  }
  // Appends, so faces from an earlier call stay in the frame. Each record starts from the unmoved
  // fixture points, which lets a test compare one face directly with another.
  void AddFaces(std::size_t count, std::optional<maths::vector3> pose = std::nullopt) {
    for (std::size_t i = 0; i < count; ++i) frames_.faces.push_back(FaceRecord(keypoints_, extra_, pose));
  }
  // Exact comparison, so even a rounding-sized move counts. The entry is dereferenced: do not ask
  // about a null record.
  bool Moved(std::size_t face) const { return frames_.faces[face]->Keypoint != keypoints_; }

  testing::FaceFixture face_;
  LandmarkList keypoints_, extra_;
  SinglePassFrames frames_;
  std::shared_ptr<render::CameraNode> camera_ =
      std::make_shared<render::CameraNode>(maths::vector2(480, 640));
  // Declared last and therefore destroyed first, before the camera and the frames it was started
  // with.
  std::unique_ptr<SinglePassFaceLift> driver_;
};

TEST_F(SinglePassDriver, LevelsSetTheFactorsAndInitializeResetsThem) {
  SinglePassFaceLift& lift = Start({100, 100, 100});
  EXPECT_EQ(lift.Name(), "facelift");
  // The eye factor is linear, 1 + 0.011 × 100 = 2.1, while face and chin follow a square root,
  // √(100 × 0.05 × 0.2) × 0.48 = 0.48. Level 25 therefore still gives half the full face factor,
  // 0.24.
  EXPECT_NEAR(lift.Factors().eyecoef, 2.1, 1e-12);
  EXPECT_NEAR(lift.Factors().facecoef, 0.48, 1e-12);
  EXPECT_NEAR(lift.Factors().chincoef, 0.48, 1e-12);
  lift.setWarpLevel({0, 25});  // the chin level left out keeps its factor
  EXPECT_EQ(lift.Factors().eyecoef, 1.0);
  EXPECT_NEAR(lift.Factors().facecoef, 0.24, 1e-12);
  EXPECT_NEAR(lift.Factors().chincoef, 0.48, 1e-12);
  lift.setEyeParam(50);
  lift.setFaceParam(-20);
  lift.setChinParam(0);
  EXPECT_NEAR(lift.Factors().eyecoef, 1.55, 1e-12);
  EXPECT_EQ(lift.Factors().facecoef, 0.0) << "below 0 counts as 0";
  EXPECT_EQ(lift.Factors().chincoef, 0.0);
  EXPECT_FLOAT_EQ(lift.aspect_ratio(), 640.0f / 480.0f);

  // All three factors leave neutral first; otherwise a reset that missed one of them would go
  // unnoticed.
  lift.setWarpLevel({100, 100, 100});
  lift.Initialize(camera_);
  EXPECT_EQ(lift.Factors().eyecoef, 1.0);
  EXPECT_EQ(lift.Factors().facecoef, 0.0);
  EXPECT_EQ(lift.Factors().chincoef, 0.0);
  EXPECT_EQ(lift.rate(), 1.0f);
}

TEST_F(SinglePassDriver, TheCallbackIsMadeOnceAndForgottenByRelease) {
  SinglePassFaceLift& lift = Start({0, 0, 0});
  // GetNewframeCallback only looks and may return null, while NewframeCallback creates the
  // callback on first use and hands out the same one afterwards.
  EXPECT_EQ(lift.GetNewframeCallback(), nullptr);
  const value::FunctionPtr callback = lift.NewframeCallback();
  ASSERT_NE(callback, nullptr);
  EXPECT_EQ(lift.NewframeCallback(), callback);
  EXPECT_EQ(lift.GetNewframeCallback(), callback);
  // The level is raised after the callback was made: the callback must run with the driver's
  // current factors, not those at its creation.
  lift.setWarpLevel({0, 100, 0});
  AddFaces(1);
  callback->body({});
  EXPECT_TRUE(Moved(0)) << "the callback runs the frame";
  lift.Release();
  EXPECT_EQ(lift.GetNewframeCallback(), nullptr);
  EXPECT_EQ(lift.camera(), nullptr);
  EXPECT_EQ(lift.post(), nullptr);
  EXPECT_NEAR(lift.Factors().facecoef, 0.48, 1e-12) << "the factors stay until the next Initialize";
  lift.Release();  // without a camera: nothing
  lift.Initialize(camera_);
  EXPECT_NE(lift.NewframeCallback(), callback) << "a new start makes a new callback";
}

TEST_F(SinglePassDriver, AtMostThreeFacesAreLiftedAndEveryMessageHoldsAllFaces) {
  SinglePassFaceLift& lift = Start({0, 100, 100});
  // One face more than the driver lifts, so the limit itself is tested.
  AddFaces(4);
  lift.OnNewFrame();
  ASSERT_EQ(frames_.messages.size(), 3u) << "one message per lifted face";
  for (const auto& message : frames_.messages) ASSERT_EQ(message.size(), 4u);
  // All four records began with the same points and no pose, so the first face's result is the
  // expected result for every lifted face.
  const LandmarkList moved = frames_.faces[0]->Keypoint;
  EXPECT_NE(moved, keypoints_);
  for (std::size_t m = 0; m < 3; ++m)
    for (std::size_t face = 0; face < 4; ++face) {
      SCOPED_TRACE(::testing::Message() << "message " << m << ", face " << face);
      // Each message is a snapshot taken right after one face was lifted. In message 1, faces 0
      // and 1 have moved while 2 and 3 still show their input points.
      EXPECT_EQ(frames_.messages[m][face], face <= m ? moved : keypoints_);
    }
  EXPECT_FALSE(Moved(3)) << "the fourth face keeps its landmarks";
}

TEST_F(SinglePassDriver, TwoFacesGiveTwoMessagesTheFirstWithOnlyTheFirstFaceMoved) {
  SinglePassFaceLift& lift = Start({0, 100, 0});
  AddFaces(2);
  lift.OnNewFrame();
  ASSERT_EQ(frames_.messages.size(), 2u);
  EXPECT_NE(frames_.messages[0][0], keypoints_);
  EXPECT_EQ(frames_.messages[0][1], keypoints_);
  EXPECT_NE(frames_.messages[1][1], keypoints_);
}

TEST_F(SinglePassDriver, NoFaceNoMessage) {
  // Full levels, so the missing messages come from the empty face list and not from neutral
  // factors.
  SinglePassFaceLift& lift = Start({100, 100, 100});
  lift.OnNewFrame();
  EXPECT_TRUE(frames_.messages.empty());
}

TEST_F(SinglePassDriver, AllLevelsZeroMoveNoLandmark) {
  SinglePassFaceLift& lift = Start({0, 0, 0});
  // With a makeup list present, the extra points are free to move, so only the zero levels can
  // explain that they stay.
  frames_.makeupList = {3};
  AddFaces(2);
  lift.OnNewFrame();
  EXPECT_FALSE(Moved(0));
  EXPECT_FALSE(Moved(1));
  EXPECT_EQ(frames_.faces[0]->ExtraKeypoint, extra_);
  EXPECT_EQ(frames_.messages.size(), 2u) << "the host still hears of every lifted face";
}

TEST_F(SinglePassDriver, TheLowerExtraPointsMoveOnlyWhileMakeupIsLoaded) {
  SinglePassFaceLift& lift = Start({0, 0, 100});
  AddFaces(1);
  lift.OnNewFrame();
  EXPECT_TRUE(Moved(0)) << "a chin-only level moves the chin";
  EXPECT_EQ(frames_.faces[0]->ExtraKeypoint, extra_) << "no makeup list yet";

  // Landmarks are moved in place, so the second half needs a fresh record; the old one would be
  // lifted again from its moved points.
  frames_.faces = {};
  AddFaces(1);
  // The driver is not restarted: a list that appears between two frames must take effect on the
  // next one.
  frames_.makeupList = {2, 3};
  lift.OnNewFrame();
  EXPECT_NE(frames_.faces[0]->ExtraKeypoint, extra_);
  // Points 91-101 and 107-117 (from 1) stay whatever is loaded.
  for (std::size_t i = 90; i <= 100; ++i) EXPECT_EQ(frames_.faces[0]->ExtraKeypoint[i], extra_[i]) << i;
  for (std::size_t i = 106; i <= 116; ++i) EXPECT_EQ(frames_.faces[0]->ExtraKeypoint[i], extra_[i]) << i;
}

TEST_F(SinglePassDriver, ATurnedLastFaceKeepsItsFullContourMoveButNotItsExtraPoints) {
  SinglePassFaceLift& lift = Start({0, 100, 100});
  frames_.makeupList = {1};
  AddFaces(1);
  // The turned face comes second because rate() reports the last face processed. A yaw of 40
  // degrees either way brings the rate to 0: 1 - 40 / 40.
  AddFaces(1, maths::vector3(0, 0, -40));
  lift.OnNewFrame();
  EXPECT_EQ(lift.rate(), 0.0f) << "the rate of the face processed last";
  EXPECT_EQ(frames_.faces[1]->Keypoint, frames_.faces[0]->Keypoint) << "contour and chin unattenuated";
  // The straight face proves that the extra-point lenses were active in this very frame, so the
  // turned face's unchanged points are due to its rate.
  EXPECT_NE(frames_.faces[0]->ExtraKeypoint, extra_);
  EXPECT_EQ(frames_.faces[1]->ExtraKeypoint, extra_);
}

TEST_F(SinglePassDriver, AHiddenEffectStillMovesTheLandmarks) {
  SinglePassFaceLift& lift = Start({0, 100, 0});
  // Hiding concerns the picture only; the landmark work and the factors must carry on as if the
  // effect were shown.
  lift.Disable();
  AddFaces(1);
  lift.OnNewFrame();
  EXPECT_TRUE(Moved(0));
  EXPECT_NEAR(lift.Factors().facecoef, 0.48, 1e-12) << "the strengths stay";
  lift.Enable();
}

TEST_F(SinglePassDriver, AFaceWithoutFullLandmarksIsLeftAsItIs) {
  SinglePassFaceLift& lift = Start({0, 100, 0});
  frames_.faces.push_back(FaceRecord(LandmarkList(keypoints_.begin(), keypoints_.begin() + 50)));
  // A null record must be passed over without ending the loop, so that the complete face behind it
  // is still lifted and is the only one to produce a message.
  frames_.faces.push_back(nullptr);
  AddFaces(1);
  lift.OnNewFrame();
  EXPECT_EQ(frames_.faces[0]->Keypoint.size(), 50u);
  EXPECT_TRUE(Moved(2));
  EXPECT_EQ(frames_.messages.size(), 1u);
}

TEST_F(SinglePassDriver, AViewResizeChangesNothingOfTheDriver) {
  SinglePassFaceLift& lift = Start({0, 100, 0});
  lift.OnResizeView(1000, 100);
  EXPECT_FLOAT_EQ(lift.aspect_ratio(), 640.0f / 480.0f);
  // A square resolution would give a ratio of 1 if the driver asked for it again after Initialize.
  frames_.resolution = {100, 100};
  EXPECT_FLOAT_EQ(lift.aspect_ratio(), 640.0f / 480.0f) << "taken at Initialize only";
}

}  // namespace
}  // namespace glimmora::facelift

namespace glimmora::facelift {
namespace {

// The runtime's own services: the framework resolution, the detection input's faces and the makeup
// loader's list, read when asked.
TEST(SinglePassServices, TheRuntimesServicesAnswerWhenAsked) {
  runtime::Runtime& runtime = runtime::Current();
  SinglePassServices services = SinglePassServices::Of(runtime);
  // Set after the services were built, so a resolution copied inside Of would not match.
  ASSERT_TRUE(runtime.Get<tamrixcore::Engine>().GetFramework().SetResolution({360, 640}));
  EXPECT_EQ(services.resolution(), maths::vector2(360, 640));
  EXPECT_TRUE(services.faces().empty()) << "no source has faces yet";
  EXPECT_TRUE(services.makeupList().empty()) << "no makeup loader yet";
  // The loader is created later than the services as well; the list has to be looked up on each
  // call, and having no loader counts as an empty list.
  beauty::glimmora_makeup makeup(runtime);
  makeup.makeupList = {4};
  EXPECT_EQ(services.makeupList(), (std::vector<std::int64_t>{4}));
  services.pushLandmarks();  // no faces: nothing to send, nothing fails
}

}  // namespace
}  // namespace glimmora::facelift
