// The micro-shaping face-lift driver on the processor: its type tables and setters, its callback,
// which faces it reshapes each frame, what it logs, and its point overlay through Release and a new
// start. Faces are the test face's points.
#include <gtest/gtest.h>

#include <string>

#include "facelift/micro_shaping_lift.h"
#include "platform/corelib/log.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/point_node.h"
#include "runtime/runtime.h"
#include "support/face_fixture.h"
#include "support/single_pass_frames.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

using testing::FaceRecord;

// Runs the driver on faces held in frames_, without a GPU device. A test sets levels, adds faces,
// calls OnNewFrame and compares each record's landmarks with keypoints_, which stays as loaded.
class MicroShapingDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = testing::LoadTestFace();
    ASSERT_TRUE(loaded);
    keypoints_ = loaded->Keypoints();
    // The services start as the runtime's own. The two replaced below must be set before the move
    // into the driver.
    LiftServices services = LiftServices::Of(runtime::Current());
    services.frames = frames_.Services();
    services.fileAfter = [this](const render::FiledObject&) { ++filed_; };
    driver_ = std::make_unique<faceliftMicroShaping>(std::move(services));
    driver_->Initialize(camera_);
  }
  void AddFaces(std::size_t count, std::optional<maths::vector3> pose = std::nullopt) {
    for (std::size_t i = 0; i < count; ++i) frames_.faces.push_back(FaceRecord(keypoints_, {}, pose));
  }
  // Exact comparison: a single landmark that differs in the last bit makes the face count as
  // moved.
  bool Moved(std::size_t face) const { return frames_.faces[face]->Keypoint != keypoints_; }

  LandmarkList keypoints_;
  testing::SinglePassFrames frames_;
  int filed_ = 0;
  std::shared_ptr<render::CameraNode> camera_ =
      std::make_shared<render::CameraNode>(maths::vector2(480, 640));
  // Declared last and so destroyed first, while the frames, the counter and the camera it was
  // given still exist.
  std::unique_ptr<faceliftMicroShaping> driver_;
};

TEST_F(MicroShapingDriver, InitializeBuildsTheTypeTablesAndResetsTheCoefficients) {
  ASSERT_NE(driver_->tableTF(), nullptr);
  ASSERT_NE(driver_->coefTable(), nullptr);
  for (std::size_t i = 0; i < micro_shaping::kThinFaceTypes.size(); ++i) {
    SCOPED_TRACE(micro_shaping::kThinFaceTypes[i]);
    // The two tables work together: tableTF turns a type's name into its number, counted from 1,
    // and coefTable turns that number into the stored coefficient.
    EXPECT_EQ(driver_->tableTF()->rawget(std::string(micro_shaping::kThinFaceTypes[i])),
              value::Value::integer(static_cast<std::int64_t>(i + 1)));
    EXPECT_EQ(driver_->coefTable()->rawget(static_cast<std::int64_t>(i + 1)).asNumber(), 0.0);
  }
  EXPECT_TRUE(driver_->coefTable()->rawget(std::int64_t{15}).isAbsent());
  EXPECT_FLOAT_EQ(driver_->aspect_ratio(), 640.0f / 480.0f);
  // Each level goes through its type's own scale: 50 is stored as -0.5 for type 10 and 80 as 0.01
  // for type 8, while 30 for type 14 stays 30.
  driver_->setWarpLevel(10, 50);
  driver_->setWarpLevel(14, 30);
  driver_->setWarpLevel(8, 80);
  driver_->setWarpLevel(20, 5);
  EXPECT_DOUBLE_EQ(driver_->coefficient(10), -0.5);
  EXPECT_DOUBLE_EQ(driver_->coefficient(14), 30.0);
  EXPECT_DOUBLE_EQ(driver_->coefficient(8), 0.01);
  EXPECT_DOUBLE_EQ(driver_->coefficient(20), 5.0) << "kept under its number, read by nothing";
  // A second start without a Release between also puts the fourteen coefficients back to 0.
  driver_->Initialize(camera_);
  for (std::int64_t type = 1; type <= 14; ++type) EXPECT_EQ(driver_->coefficient(type), 0.0) << type;
}

TEST_F(MicroShapingDriver, TheEyeSetterUsesTheTypesScaleAndTheOthersKeepTheirFields) {
  // The eye setter writes type 2 of the coefficient table, and 150 becomes 0.5 there.
  driver_->setEyeParam(150);
  EXPECT_DOUBLE_EQ(driver_->coefficient(2), 0.5);
  driver_->setEyeParam(0);
  EXPECT_EQ(driver_->coefficient(2), 0.0) << "0 stays off";
  driver_->setFaceParam(100);
  driver_->setChinParam(25);
  // These two setters have scales of their own, 100 giving 0.48 and 25 giving 0.24, and write to
  // fields outside the coefficient table.
  EXPECT_NEAR(driver_->facecoef(), 0.48, 1e-12);
  EXPECT_NEAR(driver_->chincoef(), 0.24, 1e-12);
  AddFaces(1);
  driver_->OnNewFrame();
  EXPECT_FALSE(Moved(0)) << "nothing reads the face and chin fields";
}

TEST_F(MicroShapingDriver, TheCallbackIsMadeOnceAndOutlivesRelease) {
  // This getter returns what exists and creates nothing, so it is null until NewframeCallback has
  // made the function. Later calls return that same object.
  EXPECT_EQ(driver_->GetNewframeCallback(), nullptr);
  const value::FunctionPtr callback = driver_->NewframeCallback();
  ASSERT_NE(callback, nullptr);
  EXPECT_EQ(driver_->NewframeCallback(), callback);
  driver_->setWarpLevel(1, 100);
  AddFaces(1);
  // The body is called directly with an empty argument list, so the frame needs nothing from its
  // caller.
  callback->body({});
  EXPECT_TRUE(Moved(0)) << "the callback runs the frame";
  driver_->Release();
  EXPECT_EQ(driver_->GetNewframeCallback(), callback);
  EXPECT_EQ(driver_->camera(), nullptr);
  EXPECT_EQ(driver_->post(), nullptr);
  driver_->Release();  // twice: nothing
  driver_->Initialize(camera_);
  EXPECT_EQ(driver_->NewframeCallback(), callback) << "the callback serves the new start";
}

TEST_F(MicroShapingDriver, AtMostThreeFacesAreReshapedAndShortOnesAreSkipped) {
  driver_->setWarpLevel(3, 100);
  AddFaces(4);
  driver_->OnNewFrame();
  EXPECT_TRUE(Moved(0));
  EXPECT_TRUE(Moved(1));
  EXPECT_TRUE(Moved(2));
  EXPECT_FALSE(Moved(3)) << "the fourth face stays as detected";

  frames_.faces.clear();
  // Ninety points are fewer than the 106 of a full list. The log counts faces from 1, so index 0
  // is reported as face 1, and the face after it must still be reshaped.
  frames_.faces.push_back(FaceRecord(LandmarkList(keypoints_.begin(), keypoints_.begin() + 90)));
  AddFaces(1);
  corelib::LogCapture log;
  driver_->OnNewFrame();
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "face 1 has no full landmark list"));
  EXPECT_EQ(frames_.faces[0]->Keypoint.size(), 90u);
  EXPECT_TRUE(Moved(1));
}

TEST_F(MicroShapingDriver, EachFaceLogsItsYawAndSetsTheRates) {
  // The log and nosehumpRate take the third number of the pose. The 5 in the first place must not
  // show up in either.
  AddFaces(1, maths::vector3(5, 0, 20));
  AddFaces(1, maths::vector3(0, 0, -50));
  corelib::LogCapture log;
  driver_->OnNewFrame();
  const std::string line = "self.nosehumpRate" + std::string(37, '-') + std::string(14, ' ');
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, line + "20"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, line + "-50"));
  // Each face overwrites the rates. A third number of 20 would leave a rate of 0.5, so the 0 here
  // can only be from the second face, whose -50 is beyond the 40 at which the rate reaches 0.
  EXPECT_EQ(driver_->rate(), 0.0f) << "the last face's";
  EXPECT_EQ(driver_->nosehumpRate(), -50.0f);
}

TEST_F(MicroShapingDriver, TheOverlayFollowsTheLastFaceHidesOnReleaseAndIsReused) {
  const std::shared_ptr<render::PointNode> overlay = driver_->pointrender();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(filed_, 1) << "filed in the Output layer once";
  driver_->setWarpLevel(1, 100);
  AddFaces(2);
  driver_->OnNewFrame();
  driver_->Release();
  // The new start must pick up the overlay made by the first one: the pointer stays the same and
  // the filing count stays at 1.
  driver_->Initialize(camera_);
  EXPECT_EQ(driver_->pointrender(), overlay);
  EXPECT_EQ(filed_, 1);
  driver_->Release();
  // Copied after the earlier frame, which already moved this face, so the check compares with the
  // last state and not with keypoints_.
  const LandmarkList before = frames_.faces[0]->Keypoint;
  driver_->OnNewFrame();
  EXPECT_EQ(frames_.faces[0]->Keypoint, before) << "a released driver reshapes nothing";
}

}  // namespace
}  // namespace glimmora::facelift
