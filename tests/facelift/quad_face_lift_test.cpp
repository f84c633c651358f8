// The older quad face lifts: their slots, levels and lenses on the processor, what `facelifting`
// sends and moves each frame, and its picture on the GPU (the quad in the zero layer drawing the
// camera picture with the contour slimmed), predicted from the lens formulas and the input points.
#include <gtest/gtest.h>

#include <cmath>

#include "facelift/quad_face_lift.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"
#include "support/face_fixture.h"
#include "support/lift_pixels.h"
#include "support/marked_picture.h"
#include "testing/engine_scene.h"
#include "testing/image_compare.h"
#include "value/function.h"

namespace glimmora::facelift {
namespace {

using testing::FaceRecord;

std::vector<float> Numbers(const value::Value& value) {
  return testing::UniformNumbers(value);
}

// Stands in for the frame source, the layer filing and the camera texture, so that a lift can be
// run on the processor and its uploads, filings and landmark changes inspected. The uploads are
// read back from the quad's own parameters.
class QuadLift : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = testing::LoadTestFace();
    ASSERT_TRUE(loaded);
    keypoints_ = loaded->Keypoints();
  }
  // Starts from the current runtime's services and replaces three of them. The functions capture
  // the fixture, so a lift built from them must not outlive it; the tests keep theirs as locals.
  // texture_ is read at call time, which lets a test swap it between frames.
  LiftServices Services() {
    LiftServices services = LiftServices::Of(runtime::Current());
    services.frames = frames_.Services();
    services.filePrev = [this](const render::FiledObject& object) { filed_.push_back(object); };
    services.cameraTexture = [this] { return texture_; };
    return services;
  }
  void AddFaces(std::size_t count) {
    // Every face gets its own record made from the same landmarks, so a move in one record shows
    // neither in another nor in keypoints_.
    for (std::size_t i = 0; i < count; ++i) frames_.faces.push_back(FaceRecord(keypoints_));
  }
  value::Value Sent(const render::QuadNode& quad, std::string_view slot) const {
    const int id = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(slot);
    // A quad without a render component answers with an absent value, which a check on the numbers
    // then reports instead of a crash.
    return quad.render ? quad.render->GetParameter(id) : value::Value();
  }

  // The landmarks as loaded. The tests compare the moved records with them, so nothing may write
  // to them.
  LandmarkList keypoints_;
  testing::SinglePassFrames frames_;
  std::vector<render::FiledObject> filed_;
  tamrixcore::TexturePtr texture_;
};

TEST_F(QuadLift, InitializeFilesTheQuadInTheZeroLayerAtLevelZero) {
  facelifting lift(Services());
  // Set before Initialize on purpose: Initialize puts the level back to 0, so a caller has to
  // choose its level afterwards.
  lift.setWarpLevel(3);
  lift.Initialize();
  EXPECT_EQ(lift.level(), 0.0);
  ASSERT_EQ(filed_.size(), 1u);
  EXPECT_EQ(filed_[0].NativeNode(), lift.GetNode());
  EXPECT_FLOAT_EQ(lift.aspect_ratio(), 640.0f / 480.0f);
  EXPECT_EQ(Numbers(Sent(lift, "UNIFORM_RATIOASPECT")), std::vector<float>{640.0f / 480.0f});
  // Two halves of eleven, in matching order: entry k of the first and entry k of the second mirror
  // each other and add up to 32, as 5 and 27 or 15 and 17 do. Point 16 between them belongs to
  // neither.
  const std::array<std::size_t, 22> contour{5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                            27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17};
  EXPECT_EQ(QuadFaceLift::contourIdx, contour);
  for (std::string_view slot : facelifting::kSlots)
    EXPECT_GE(runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(slot), 0)
        << slot;
}

TEST_F(QuadLift, TheLensesMoveOnlyStrictlyInsideTheirRadius) {
  facelifting lift(Services());
  lift.Initialize();
  const Point centre{0.0f, 0.0f};
  // Not const, because the eye lens writes its result back into the point it is given. At a
  // distance equal to the radius the point must come out unchanged.
  Point rim{0.3f, 0.0f};
  EXPECT_EQ(lift.UpdateEyesKeypoints(rim, centre, 0.3f), Point(0.3f, 0.0f));
  EXPECT_EQ(lift.UpdateFaceKeypoints(rim, centre, {-0.5f, 0.0f}, 0.3f, 0.05f), Point(0.3f, 0.0f));
  Point inside{0.15f, 0.0f};
  // Half way to the rim the falloff is 0.25, and with ratio 0.5 the factor is 1 + 0.125, which
  // takes x from 0.15 to 0.16875.
  EXPECT_NEAR(lift.UpdateEyesKeypoints(inside, centre, 0.3f).x, 0.15f * (1.0f + 0.5f * 0.25f), 1e-6f)
      << "the eye lens with ratio 0.5, changing the point given";
  EXPECT_NEAR(inside.x, 0.15f * 1.125f, 1e-6f);
  EXPECT_FLOAT_EQ(QuadFaceLift::GetDistance({0, 0}, {3, 4}), 5.0f);
  EXPECT_EQ(QuadFaceLift::arrayToVec2({1, 2}), Point(1, 2));
}

TEST_F(QuadLift, LevelZeroSendsNoFaceAndMovesNothing) {
  facelifting lift(Services());
  lift.Initialize();
  AddFaces(2);
  lift.OnNewFrame();
  EXPECT_EQ(Numbers(Sent(lift, "UNIFORM_FACESNUM")), std::vector<float>{0.0f});
  EXPECT_EQ(Numbers(Sent(lift, "UNIFORM_COEF")), std::vector<float>{0.0f});
  for (const char* slot : {"UNIFORM_LEFT_EYE", "UNIFORM_RIGHT_EYE", "UNIFORM_RADIUS", "UNIFORM_LEFT_PTS",
                           "UNIFORM_RIGHT_PTS", "UNIFORM_NOSE"}) {
    // The slot must hold a vector array that happens to be empty. An absent value would also give
    // no numbers, so the type is checked first.
    ASSERT_TRUE(Sent(lift, slot).asVectorArray()) << slot;
    EXPECT_TRUE(Numbers(Sent(lift, slot)).empty()) << slot;
  }
  // At level 0 the record must keep its exact values, hence the plain comparison without a
  // tolerance.
  EXPECT_EQ(frames_.faces[0]->Keypoint, keypoints_);
}

TEST_F(QuadLift, ContourLandmarksMoveTowardsTheNoseTipByTheirShareAndEyesGrow) {
  facelifting lift(Services());
  lift.Initialize();
  lift.setWarpLevel(1);
  // One face more than the lift handles, so that the limit of three shows both in what is sent and
  // in the record that stays.
  AddFaces(4);
  lift.OnNewFrame();
  // The coefficient at level 1, about 0.447. The same number is expected in UNIFORM_COEF below.
  const float c = std::sqrt(0.2f);
  // Comes to about 0.0178, so a contour landmark covers a little under two percent of its way to
  // the nose tip. The share is the same for every contour point, whatever its distance.
  const float share = (0.5184f / 0.52f) * (0.5184f / 0.52f) * 0.04f * c;
  // A reference into the face's record: the frame changes the landmarks there, in place.
  const LandmarkList& moved = frames_.faces[0]->Keypoint;
  const Point nose = keypoints_[46];
  for (std::size_t i : QuadFaceLift::contourIdx) {
    SCOPED_TRACE(i);
    const Point expected = keypoints_[i] + (nose - keypoints_[i]) * share;
    EXPECT_NEAR(moved[i].x, expected.x, 1e-5f);
    EXPECT_NEAR(moved[i].y, expected.y, 1e-5f);
  }
  for (std::size_t i : {0, 16, 32}) EXPECT_EQ(moved[i], keypoints_[i]) << "outside the contour list";
  const float e = 1.22f;
  // The left eye's lens radius is 1.22 * 2.5 = 3.05 times the distance between landmarks 73 and
  // 74.
  const float R1 = QuadFaceLift::GetDistance(keypoints_[74], keypoints_[73]) * e * 2.5f;
  // The eye grows when landmark 72 ends farther from the eye centre than it began. The centre is
  // taken from the unmoved landmarks.
  EXPECT_GT(QuadFaceLift::GetDistance(moved[72], keypoints_[74]),
            QuadFaceLift::GetDistance(keypoints_[72], keypoints_[74]));
  EXPECT_EQ(Numbers(Sent(lift, "UNIFORM_FACESNUM")), std::vector<float>{3.0f});
  const std::vector<float> radius = Numbers(Sent(lift, "UNIFORM_RADIUS"));
  // Two radii for each of the three faces.
  ASSERT_EQ(radius.size(), 6u);
  EXPECT_NEAR(radius[0], R1, 1e-6f);
  const std::vector<float> left = Numbers(Sent(lift, "UNIFORM_LEFT_PTS"));
  // Three faces, eleven contour points on one side, two coordinates: 66 numbers.
  ASSERT_EQ(left.size(), 3u * 11u * 2u);
  // The upload holds positions from before the move although the record already holds the moved
  // ones. Filling the array after moving the landmarks would shift this number.
  EXPECT_FLOAT_EQ(left[0], keypoints_[5].x) << "the landmarks as they were before the move";
  EXPECT_EQ(Numbers(Sent(lift, "UNIFORM_NOSE")).size(), 6u);
  EXPECT_NEAR(Numbers(Sent(lift, "UNIFORM_COEF")).at(0), c, 1e-6f);
  EXPECT_EQ(frames_.faces[3]->Keypoint, keypoints_) << "the fourth face stays";
}

TEST_F(QuadLift, WithoutACameraTextureTheQuadKeepsItsLast) {
  facelifting lift(Services());
  lift.Initialize();
  texture_ = std::make_shared<tamrixcore::TextureEntity>();
  lift.OnNewFrame();
  // Keeps the texture alive and comparable after texture_ is reset.
  const tamrixcore::TexturePtr first = texture_;
  texture_.reset();
  // A frame that finds no texture must leave the slot alone rather than write an empty value over
  // it.
  lift.OnNewFrame();
  const value::Value kept = Sent(lift, "TEXTURE_DIFFUSE");
  EXPECT_EQ(kept, value::Value(first));
}

TEST_F(QuadLift, EachCallMakesANewPerFrameFunction) {
  facelifting lift(Services());
  lift.Initialize();
  const value::FunctionPtr first = lift.NewframeCallback();
  const value::FunctionPtr second = lift.NewframeCallback();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  // The accessor gives the newest function, while the older one stays callable below.
  EXPECT_EQ(lift.newframecallback(), second);
  lift.setWarpLevel(1);
  AddFaces(1);
  // Calls the first function after the second was made. It still moves the face, so making a new
  // one does not disconnect those handed out before.
  first->body({});
  EXPECT_NE(frames_.faces[0]->Keypoint, keypoints_) << "an earlier function still runs the frame";
}

TEST_F(QuadLift, TheMicroShapingQuadRegistersItsSlotsAndWritesOnlyTheAspect) {
  faceliftingMicroShaping lift(Services());
  lift.Initialize();
  // This lift has no per-frame function, so the null answer is its regular result and a caller has
  // to expect it.
  EXPECT_EQ(lift.NewframeCallback(), nullptr);
  EXPECT_EQ(filed_.size(), 1u);
  auto& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  for (std::string_view slot : faceliftingMicroShaping::kSlots)
    EXPECT_GE(materials.FindParameterSlot(slot), 0) << slot;
  EXPECT_EQ(Numbers(Sent(lift, "UNIFORM_RATIOASPECT")), std::vector<float>{640.0f / 480.0f});
  // Absent, not zero: the slot is registered but the quad has never been given a value for it.
  EXPECT_TRUE(Sent(lift, "UNIFORM_FACESNUM").isAbsent());
}

// The quad in the zero layer: a camera draws it over the marked picture as its camera texture.
class QuadLiftPixels : public testing::LiftPixels {
 protected:
  void SetUp() override {
    LiftPixels::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so it has to be
    // asked for here before going on without a device.
    if (IsSkipped() || HasFatalFailure()) return;
    const std::vector<LandmarkList> walk = testing::FaceWalkLandmarks(5);
    ASSERT_EQ(walk.size(), 1u);
    face_ = walk[0];
    LiftServices services = LiftServices::Of(runtime::Current());
    services.frames = frames_.Services();
    // The test's zero layer: the camera's sequence, in front of the camera as the picture is.
    services.filePrev = [this](const render::FiledObject& object) {
      // The next statement uses lift_, which is null until the constructor at the end of SetUp has
      // returned. Filing must therefore happen no earlier than Initialize, which the test calls
      // later.
      object.SetSequence(5);
      lift_->SetLocalPosition(0, 0, -1);
    };
    services.cameraTexture = [this] { return texture_; };
    lift_ = std::make_unique<facelifting>(std::move(services));
  }
  void ReleaseDriver() override {
    // Null when SetUp stopped early, so there may be nothing to destroy.
    if (lift_) lift_->Destroy();
  }
  void RunFrame() override { lift_->OnNewFrame(); }

  LandmarkList face_;
  tamrixcore::TexturePtr texture_;
  std::unique_ptr<facelifting> lift_;
};

TEST_F(QuadLiftPixels, LevelOneSlimsTheContourInThePicture) {
  std::vector<Point> marks;
  // The recording's face a half larger, so that level 1 moves its contour by more than the tolerance.
  face_ = testing::Placed(face_, face_[46], 1.5f, face_[46]);
  // The marks are painted where the placed contour landmarks fall, in the order of contourIdx, the
  // same order in which the indices are passed to the comparison below.
  for (std::size_t i : QuadFaceLift::contourIdx) marks.push_back(testing::LiftPixel(face_[i]));
  image_ = testing::MarkedPicture(testing::kLiftWidth, testing::kLiftHeight, marks);
  texture_ = glimmora::testing::LayerInputTexture(image_);
  lift_->Initialize();
  lift_->setWarpLevel(1);
  const gpu::Image image = Frame({face_});
  const std::vector<std::size_t> contour(QuadFaceLift::contourIdx.begin(), QuadFaceLift::contourIdx.end());
  // Expects a difference: without it, a quad that never drew could hardly be told from one that
  // moves too little.
  EXPECT_FALSE(glimmora::testing::ImagesMatch(image, image_, 2, "quad_lift_level_one")) << "the quad draws";
  const float largest = ExpectMarksFollow(image, 0, contour, 1.5f, face_);
  // The largest move has to exceed the 1.5 pixels of tolerance given above, or marks that stayed
  // put would pass as well.
  EXPECT_GT(largest, 1.5f);
  // Back to 0 on the same lift, which shows that nothing of level 1 is left in the quad's
  // parameters.
  lift_->setWarpLevel(0);
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame({face_}), image_, 2, "quad_lift_level_zero"));
}

}  // namespace
}  // namespace glimmora::facelift
