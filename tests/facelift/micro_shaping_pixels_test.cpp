// The micro-shaping face lift on the GPU device (support/lift_pixels.h): marks on the recording's
// landmarks must land where the driver moved its landmark on the processor (the rules on the input
// points), the point overlay shows the moved landmarks over the warped picture, and the parameters
// the warp material receives are read back from the effect's material.
#include <gtest/gtest.h>

#include <cmath>

#include "facelift/micro_shaping_lift.h"
#include "facelift/pfacelifting_micro_shaping.h"
#include "platform/gpu/gles_program.h"
#include "platform/gpu_engine/engine_resources.h"
#include "platform/tamrixcore/material_entity.h"
#include "render/nodes/point_node.h"
#include "support/lift_pixels.h"
#include "support/marked_picture.h"
#include "testing/engine_scene.h"
#include "testing/image_compare.h"

namespace glimmora::facelift {
namespace {

using testing::Contour;
using testing::LiftPixel;
constexpr std::size_t kFrame = 5;  // the recording's face looking nearly straight on
// The overlay object and the camera of AddOverlayLayer share this number. If they differed, that
// camera would not draw the overlay.
constexpr int kOverlaySequence = 6;

// A test draws a picture with marks, starts the driver with levels, and runs a frame. It then
// compares where the marks landed with the landmarks the driver moved, or reads the numbers back
// from the warp material.
class MicroShapingPixels : public testing::LiftPixels {
 protected:
  void SetUp() override {
    LiftPixels::SetUp();
    // A skip or a fatal failure in the base SetUp ends only that function, so it has to be asked
    // for here before going on without a device.
    if (IsSkipped() || HasFatalFailure()) return;
    const std::vector<LandmarkList> walk = testing::FaceWalkLandmarks(kFrame);
    ASSERT_EQ(walk.size(), 1u);
    face_ = walk[0];
    LiftServices services = LiftServices::Of(runtime::Current());
    services.frames = frames_.Services();
    services.fileAfter = [](const render::FiledObject& object) { object.SetSequence(kOverlaySequence); };
    driver_ = std::make_unique<faceliftMicroShaping>(std::move(services));
  }
  void ReleaseDriver() override {
    // Both pointers can be null: SetUp may have returned early, and the overlay camera exists only
    // in a test that called AddOverlayLayer.
    if (driver_) driver_->Release();
    if (overlayCamera_) overlayCamera_->Destroy();
  }
  void RunFrame() override { driver_->OnNewFrame(); }
  // The overlay's layer: a camera drawing after the warped picture into the same target (without
  // it the overlay's sequence is drawn by no camera).
  void AddOverlayLayer() {
    overlayCamera_ =
        std::make_shared<render::CameraNode>(maths::vector2(testing::kLiftWidth, testing::kLiftHeight));
    overlayCamera_->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
    overlayCamera_->AttachRenderTarget(target_);
    overlayCamera_->SetSequence(kOverlaySequence);
    // Clearing here would wipe the warped picture, which is already in the shared target when this
    // camera draws.
    overlayCamera_->SetClearFlag(tamrixcore::CF_NONE);
    overlayCamera_->Activate();
  }

  // Initialize has to come first because it resets the coefficients to 0. The levels are given on
  // the scale of setWarpLevel, not as stored values.
  void Start(std::initializer_list<std::pair<std::int64_t, double>> levels) {
    driver_->Initialize(camera_);
    ASSERT_NE(driver_->post(), nullptr);
    for (const auto& [type, value] : levels) driver_->setWarpLevel(type, value);
  }
  // Reads from the driver's post effect, so it works between Start and Release; after Release
  // post() is null.
  std::vector<float> Uniform(std::string_view name) {
    return LiftPixels::Uniform(*driver_->post(), kMicroShapingMaterial, name);
  }
  static bool IsOverlayGreen(const gpu::Image& image, const Point& pixel) {
    const auto x = static_cast<int>(pixel.x), y = static_cast<int>(pixel.y);
    // Four bytes per pixel, row by row: in a picture 360 wide, pixel (10, 2) starts at byte (2 *
    // 360 + 10) * 4 = 2920. The pixel must lie inside the image.
    const std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 4)];
    // The limits leave room for small colour differences, so a pixel need not be pure green.
    return p[0] < 40 && p[1] > 200 && p[2] < 40;
  }

  LandmarkList face_;
  std::shared_ptr<render::CameraNode> overlayCamera_;
  std::unique_ptr<faceliftMicroShaping> driver_;
};

TEST_F(MicroShapingPixels, FaceSlimmingNarrowsTheJawByTheMovedLandmarks) {
  ShowMarksOf({face_}, Contour());
  Start({{1, 100}});
  const gpu::Image image = Frame({face_});
  const float largest = ExpectMarksFollow(image, 0, Contour(), 1.5f, face_);
  // Without this check the test would also pass if neither the landmarks nor the picture moved at
  // all.
  EXPECT_GT(largest, 1.5f) << "the contour moves by more than the tolerance";
  // Indices 13 and 19 are positions 14 and 20 of the rules, a facing pair on either side of the
  // jaw.
  EXPECT_LT(std::abs(Moved(0)[13].x - Moved(0)[19].x), std::abs(face_[13].x - face_[19].x))
      << "the jaw narrows";
}

TEST_F(MicroShapingPixels, EyeEnlargementEnlargesTheEyesInThePicture) {
  // Twice the size, so that the eyes move by more than the tolerance of 1.5.
  const LandmarkList face = testing::Placed(face_, face_[46], 2.0f, {0.0f, 0.0f});
  const std::vector<std::size_t> lids{52, 54, 57, 72, 73, 75, 76, 61, 58};
  ShowMarksOf({face}, lids);
  Start({{2, 100}});
  const gpu::Image image = Frame({face});
  const float largest = ExpectMarksFollow(image, 0, lids, 1.5f, face);
  EXPECT_GT(largest, 1.5f);
  for (std::size_t id : {72, 73, 75, 76}) {
    // Index 104 is the centre of one eye and 105 of the other: 72 and 73 are measured from 104, 75
    // and 76 from 105.
    const Point centre = face[id < 75 ? 104 : 105];
    EXPECT_GT(std::hypot(Moved(0)[id].x - centre.x, Moved(0)[id].y - centre.y),
              std::hypot(face[id].x - centre.x, face[id].y - centre.y))
        << "landmark " << id << " moves away from its eye centre";
  }
}

TEST_F(MicroShapingPixels, TheOverlayShowsTheMovedLandmarksInGreenUntilRelease) {
  ShowMarks({});
  AddOverlayLayer();
  // Type 4 moves the chin tip as well, which is what lets the check on landmark 16 find its old
  // place free of green.
  Start({{1, 100}, {4, 40}});
  const gpu::Image image = Frame({face_});
  ASSERT_TRUE(driver_->pointrender());
  int green = 0;
  // Steps of five from 0 to 105 look at 22 landmarks, and each hit adds 1. Two misses are allowed.
  for (std::size_t id = 0; id < kLandmarkCount; id += 5)
    green += IsOverlayGreen(image, LiftPixel(Moved(0)[id]));
  EXPECT_GE(green, 20) << "of the 22 landmarks looked at";
  EXPECT_FALSE(IsOverlayGreen(image, LiftPixel(face_[16]))) << "the chin tip moved away from where it was";
  driver_->Release();
  const gpu::Image after = Frame({face_});
  for (std::size_t id = 0; id < kLandmarkCount; id += 5)
    EXPECT_FALSE(IsOverlayGreen(after, LiftPixel(Moved(0)[id])));
  // The loop above samples single pixels, while this compares the whole picture, so it would also
  // catch a warp that stayed behind.
  EXPECT_TRUE(glimmora::testing::ImagesMatch(after, image_, 2, "micro_shaping_released"))
      << "the warp goes with Release";
}

TEST_F(MicroShapingPixels, AFrameWithoutFacesSetsOnlyTheCount) {
  ShowMarksOf({face_}, Contour());
  Start({{1, 100}, {2, 50}});
  Frame({face_});
  const std::vector<float> leftPts = Uniform("UNIFORM_LEFT_PTS");
  // Sixteen points of two numbers each for the one face.
  ASSERT_EQ(leftPts.size(), 32u);
  EXPECT_FLOAT_EQ(leftPts[0], face_[0].x) << "the landmarks before the move";
  EXPECT_EQ(Uniform("UNIFORM_FACESNUM"), std::vector<float>{1.0f});
  // The level is changed before the empty frame on purpose. If that frame sent coefficients,
  // UNIFORM_FACECOEF would drop to 0; finding it still at 1 shows that they were not written.
  driver_->setWarpLevel(1, 0);
  // The material still holds a coefficient of 1 here, so it is the face count of 0 that leaves the
  // picture unwarped.
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame({}), image_, 2, "micro_shaping_no_face"));
  EXPECT_EQ(Uniform("UNIFORM_FACESNUM"), std::vector<float>{0.0f});
  EXPECT_EQ(Uniform("UNIFORM_LEFT_PTS"), leftPts) << "the lists keep their last values";
  EXPECT_EQ(Uniform("UNIFORM_FACECOEF"), (std::vector<float>{1.0f, 1.0f})) << "and the coefficients theirs";
}

TEST_F(MicroShapingPixels, AllCoefficientsZeroSendZerosAndTheYaw) {
  ShowMarksOf({face_}, Contour());
  Start({});
  // The third number of the pose, 12, is what UNIFORM_NOSE_HUMP_RATE must hold below. It is sent
  // even though every coefficient is 0.
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame({face_}, {{0, 0, 12}}), image_, 2, "micro_shaping_zero"));
  EXPECT_EQ(Moved(0), face_);
  for (const char* slot : {"UNIFORM_FACECOEF", "UNIFORM_EYE_LARGE", "UNIFORM_FACE_NARROW",
                           "UNIFORM_CANTHUS_OPEN", "UNIFORM_CANTHUS_ANGLE"})
    EXPECT_EQ(Uniform(slot), (std::vector<float>{0.0f, 0.0f})) << slot;
  for (const char* slot :
       {"UNIFORM_CHIN_LENG", "UNIFORM_NOSE_NARROW", "UNIFORM_NOSE_LENG", "UNIFORM_EYE_DIS", "UNIFORM_MOUTH",
        "UNIFORM_MACINTOSH", "UNIFORM_LINE_HAIR", "UNIFORM_NOSE_HUMP", "UNIFORM_PHILTRUM_LENG"})
    EXPECT_EQ(Uniform(slot), std::vector<float>{0.0f}) << slot;
  EXPECT_EQ(Uniform("UNIFORM_NOSE_HUMP_RATE"), std::vector<float>{12.0f});
  EXPECT_TRUE(Uniform("UNIFORM_CHINCOEF").empty()) << "registered, never set";
}

TEST_F(MicroShapingPixels, ValuesBelowTheirRulesReachTheWarpButMoveNothing) {
  // Each level is stored as a value too small for its rule: 80 for type 8 becomes 0.01, and 0.5
  // for type 1 becomes 0.005, which is under the hundredth where that rule starts. The slots still
  // carry these values, once in each of their two numbers.
  struct Case {
    std::int64_t type;
    double value;
    const char* slot;
    std::vector<float> sent;
  } cases[] = {{8, 80, "UNIFORM_CANTHUS_ANGLE", {0.01f, 0.01f}},
               {1, 0.5, "UNIFORM_FACECOEF", {0.005f, 0.005f}},
               {1, 0.000001, "UNIFORM_FACECOEF", {0.00000001f, 0.00000001f}}};
  ShowMarksOf({face_}, Contour());
  Start({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    driver_->setWarpLevel(c.type, c.value);
    EXPECT_TRUE(glimmora::testing::ImagesMatch(Frame({face_}), image_, 2, "micro_shaping_below"));
    EXPECT_EQ(Moved(0), face_);
    const std::vector<float> sent = Uniform(c.slot);
    // Stops the test before the indexing below if the slot was not filled.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FLOAT_EQ(sent[0], c.sent[0]);
    EXPECT_FLOAT_EQ(sent[1], c.sent[1]);
    // Back to 0, so that the next case is not drawn with this coefficient as well.
    driver_->setWarpLevel(c.type, 0);
  }
}

TEST_F(MicroShapingPixels, ATurnedLastFaceSendsZeroRatesWhileItsLandmarksMove) {
  const Point centre = face_[46];
  const std::vector<LandmarkList> faces{testing::Placed(face_, centre, 0.6f, {-0.1f, -0.5f}),
                                        testing::Placed(face_, centre, 0.6f, {0.2f, 0.5f})};
  ShowMarksOf(faces, Contour(2));
  Start({{1, 100}, {3, 100}});
  // The second face has 45 as the third number of its pose. That is past 40, so its rate is 0,
  // while the first face at 0 has the full rate of 1.
  const gpu::Image image = Frame(faces, {{0, 0, 0}, {0, 0, 45}});
  // The level of 100 is stored as 1 and multiplied by the last face's rate: 1 * 0 = 0.
  EXPECT_EQ(Uniform("UNIFORM_FACECOEF"), (std::vector<float>{0.0f, 0.0f})) << "the last face's rate";
  EXPECT_EQ(Uniform("UNIFORM_FACE_NARROW"), (std::vector<float>{0.0f, 0.0f}));
  EXPECT_EQ(Uniform("UNIFORM_NOSE_HUMP_RATE"), std::vector<float>{45.0f});
  EXPECT_NE(Moved(1), faces[1]) << "rules 1 and 3 move the landmarks unscaled";
  // Ours: each face's own rate, so the first face's picture still follows its landmarks.
  EXPECT_EQ(Uniform(kFacesRateSlot), (std::vector<float>{1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 45.0f, 0.0f}));
  ExpectMarksFollow(image, 0, Contour(2), 2.0f, faces[0]);
  for (std::size_t id : Contour(2)) {
    const Point was = LiftPixel(faces[1][id]);
    // The second face's marks are looked for where they were drawn, not where its landmarks went.
    // Its rate of 0 must keep the picture there within half a pixel.
    const auto found = testing::FindMark(image, was, 4);
    ASSERT_TRUE(found) << id;
    EXPECT_LT(std::hypot(found->x - was.x, found->y - was.y), 0.5f) << id;
  }
}

TEST_F(MicroShapingPixels, FourFacesAreThreeAndAResizeRewritesOnlyTheAspectRatio) {
  ShowMarks({});
  Start({{3, 100}});
  const LandmarkList small = testing::Placed(face_, face_[46], 0.3f, {0.0f, 0.0f});
  Frame({small, small, small, small});
  EXPECT_EQ(Uniform("UNIFORM_FACESNUM"), std::vector<float>{3.0f});
  // The lists are sized by the faces sent, not by the faces found: three faces give 96 numbers
  // here, 12 for the boxes and 36 for the forehead arcs, although the frame held four.
  EXPECT_EQ(Uniform("UNIFORM_LEFT_PTS").size(), 3u * 16u * 2u);
  EXPECT_EQ(Uniform("UNIFORM_FACES_BOX").size(), 3u * 4u);
  EXPECT_EQ(Uniform("UNIFORM_FOREHEAD").size(), 3u * 6u * 2u);
  EXPECT_EQ(Moved(3), small) << "the fourth face stays as detected";
  EXPECT_EQ(Uniform("UNIFORM_RATIOASPECT"), std::vector<float>{640.0f / 360.0f});
  const std::vector<float> before = Uniform("UNIFORM_LEFT_PTS");
  // The new target is square, so the ratio of height to width becomes 1. The frame that follows
  // has no faces, so the driver writes no lists that could hide a change made by the resize.
  target_ = glimmora::testing::EngineTarget(testing::kLiftWidth, testing::kLiftWidth);
  camera_->AttachRenderTarget(target_);
  Frame({});
  EXPECT_EQ(Uniform("UNIFORM_RATIOASPECT"), std::vector<float>{1.0f})
      << "the effect's write after the driver's";
  EXPECT_EQ(Uniform("UNIFORM_LEFT_PTS"), before);
  EXPECT_FLOAT_EQ(driver_->aspect_ratio(), 640.0f / 360.0f) << "the driver keeps the aspect it read";
}

TEST_F(MicroShapingPixels, DrawingLeavesThePicturesWrapAsItWas) {
  testing::WrapProbe::Shared shared;
  testing::WrapProbe::RegisterBoth(shared, pfaceliftingMicroShaping::Queue);
  ShowMarks({});
  Start({{1, 100}, {2, 100}});
  // The probes are added to the camera after Start, once the driver's own effect exists.
  for (const char* path : {"test:wrap_before", "test:wrap_after"})
    ASSERT_TRUE(camera_->CreatePostEffect()->CreateResource(path));
  Frame({face_});
  // Shows that the second probe ran; without a value the comparison below would read an empty
  // optional.
  ASSERT_TRUE(shared.after.has_value());
  EXPECT_EQ(*shared.after, testing::WrapProbe::kOwn);
}

TEST_F(MicroShapingPixels, TheWarpMaterialFitsEveryDevicesUniformBudget) {
  ShowMarks({});
  Start({});
  // The frame is drawn before the uniforms are counted, because the count is taken from the GPU
  // resource that belongs to the material.
  Frame({});
  const tamrixcore::MaterialPtr material = driver_->post()->post->GetMaterial(kMicroShapingMaterial);
  ASSERT_NE(material, nullptr);
  EXPECT_LE(device_->UniformVectors(gpu_->Resources().Material(*material)), gpu::kGuaranteedUniformVectors);
}

}  // namespace
}  // namespace glimmora::facelift

namespace glimmora::facelift {
namespace {

// Turns positions counted from 1, as the rules use them, into indices counted from 0, with both
// ends included: Indices(3, 13) gives 2 to 12.
std::vector<std::size_t> Indices(int firstPosition, int lastPosition) {
  std::vector<std::size_t> ids;
  for (int p = firstPosition; p <= lastPosition; ++p) ids.push_back(static_cast<std::size_t>(p - 1));
  return ids;
}

TEST_F(MicroShapingPixels, EveryTypeThatMovesLandmarksMovesThePictureThere) {
  // The levels are chosen large so that the moves exceed the tolerance. A list may be a selection
  // of what its type moves: the rules test has type 6 moving positions 81 to 84 too, which are not
  // marked here. Lists written out by hand are indices, so 55 and 58 for type 7 are positions 56
  // and 59.
  struct Case {
    std::int64_t type;
    double value;
    std::vector<std::size_t> ids;  // the landmarks the type moves
  };
  const Case cases[] = {
      {3, 100, Indices(3, 13)},
      {4, 200, Indices(13, 21)},
      {5, 100, {47, 51, 80, 81, 82, 83}},
      {6, 150, Indices(44, 52)},
      {7, 300, {55, 58}},
      {8, 800, {52, 53, 54, 55, 56, 57, 72, 73}},
      {9, 600, {52, 54, 57, 58, 60, 63, 104, 105}},
      {10, 50, Indices(85, 96)},
      {13, 200, Indices(85, 96)},
  };
  // The recording's face a half larger, so that every type moves its landmarks by more than the
  // tolerance.
  const LandmarkList face = testing::Placed(face_, face_[46], 1.5f, face_[46]);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type);
    ShowMarksOf({face}, c.ids);
    Start({{c.type, c.value}});
    const gpu::Image image = Frame({face});
    const float largest = ExpectMarksFollow(image, 0, c.ids, 1.5f, face);
    // Keeps a case from passing because its type moved nothing.
    EXPECT_GT(largest, 1.5f);
    // Each case gets a fresh start and a picture of its own: the driver lets go of the warp and
    // the old picture is destroyed before the next ShowMarksOf and Start.
    driver_->Release();
    picture_->Destroy();
  }
}

}  // namespace
}  // namespace glimmora::facelift
