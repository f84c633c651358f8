// The recognition results the package scenes' feed makes from the detection source's face records.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "detection/records/face_info.h"
#include "platform/vision/recognition_component.h"
#include "runtime/runtime.h"
#include "scenefx/recognition_feed.h"
#include "value/table.h"

namespace glimmora::scenefx {
namespace {

using vision::RecognitionComponent;

// Face records and iris points are built by hand, turned into result tables by RecognitionResults
// and IrisResults, and read back slot by slot. The tables count from 1 and hold x and y in turn,
// so point n has its x in slot 2n-1 and its y in slot 2n. When no complete face or iris set
// remains, the result is absent instead of an empty table.
const detection::FrameSize kSize(200.0f, 100.0f);

// Landmark i lies at (i, 50), so a wrong slot shows up as a wrong x. Extra points lie at (100, i %
// 100), which keeps y inside the frame's height of 100 even for 134 points.
std::shared_ptr<detection::faceinfo> Face(int landmarks, int extra) {
  auto face =
      std::make_shared<detection::faceinfo>(kSize, runtime::Current().Get<detection::FaceFrameSize>());
  for (int i = 0; i < landmarks; ++i) face->PushKeypoint(static_cast<float>(i), 50.0f);
  for (int i = 0; i < extra; ++i) face->PushExtraKeypoint(100.0f, static_cast<float>(i % 100));
  return face;
}

// A missing or non-numeric slot reads as -999, which no case expects; a fallback of 0 would let
// the cases that expect 0 pass by mistake.
double At(const value::Value& numbers, std::int64_t k) {
  return numbers.tablePointer()->rawget(k).asNumber().value_or(-999.0);
}

TEST(RecognitionFeed, AFaceIsLaidOutAsTheRecognitionModuleAnswersIt) {
  auto face = Face(106, 0);
  // Pushed as left, top, right and bottom but laid out with a size: 60 - 10 gives width 50, 90 -
  // 20 gives height 70.
  face->PushRect(10.0f, 20.0f, 60.0f, 90.0f);
  face->PushRotation(5.0f, 7.0f, -3.0f);  // pitch, roll, yaw
  // Visibility is one minus the blocking value, so 0.25 becomes 0.75 and 1 becomes 0. Landmarks
  // without a value count as fully visible.
  face->PushBlocking(0.25f);
  face->PushBlocking(1.0f);
  const value::Value result = RecognitionResults({face}, kSize);
  const value::Value faces = result.tablePointer()->rawget(value::Int(RecognitionComponent::cvFace));
  ASSERT_TRUE(faces.tablePointer());
  const value::Value numbers = faces.tablePointer()->rawget(1);
  // 212 slots for 106 landmarks, 4 for the box, 6 for three angles two slots apart, and 212 for
  // the visibilities from slot 223 on make 434.
  ASSERT_EQ(numbers.tablePointer()->length(), 434);
  struct Case {
    std::int64_t k;
    double value;
    const char* what;
  };
  const Case cases[] = {{1, 0, "landmark 1 x"},
                        {2, 50, "landmark 1 y"},
                        {211, 105, "landmark 106 x"},
                        {213, 10, "box left"},
                        {214, 20, "box top"},
                        {215, 50, "box width"},
                        {216, 70, "box height"},
                        {217, 5, "pitch"},
                        {219, -3, "yaw"},
                        {221, 7, "roll"},
                        {223, 0.75, "visibility 1"},
                        {225, 0, "visibility 2"},
                        {227, 1, "visibility 3, without an occlusion value"}};
  for (const Case& c : cases) EXPECT_NEAR(At(numbers, c.k), c.value, 1e-3) << c.what;
  EXPECT_TRUE(result.tablePointer()->rawget(value::Int(RecognitionComponent::cvAdvancedLandmark)).isAbsent());
}

TEST(RecognitionFeed, ExtraPointsFollowTheirFaceAndIncompleteFacesAreLeftOut) {
  // The face with 20 landmarks is dropped before numbering, so the second and third records become
  // faces 1 and 2, and the extra points are filed under 2.
  const value::Value result = RecognitionResults({Face(20, 0), Face(106, 0), Face(106, 134)}, kSize);
  const value::Table& all = *result.tablePointer();
  const value::Table& faces = *all.rawget(value::Int(RecognitionComponent::cvFace)).tablePointer();
  EXPECT_EQ(faces.length(), 2);
  const value::Value extra = all.rawget(value::Int(RecognitionComponent::cvAdvancedLandmark));
  ASSERT_TRUE(extra.tablePointer());
  EXPECT_TRUE(extra.tablePointer()->rawget(1).isAbsent()) << "the first face kept has no extra points";
  const value::Value second = extra.tablePointer()->rawget(2);
  ASSERT_TRUE(second.tablePointer());
  EXPECT_EQ(second.tablePointer()->length(), 268);
  EXPECT_NEAR(At(second, 1), 100, 1e-3);
  EXPECT_NEAR(At(second, 4), 1, 1e-3);
  EXPECT_TRUE(RecognitionResults({Face(20, 0)}, kSize).isAbsent());
  EXPECT_TRUE(RecognitionResults({}, kSize).isAbsent());
}

TEST(RecognitionFeed, IrisPointsComeFortyAPersonMovedToTheSourcesFrame) {
  std::vector<maths::vector2> points;
  // Two persons of 40 points and five left over.
  for (int i = 0; i < 85; ++i) points.emplace_back(static_cast<float>(i), 1.0f);
  const value::Value irises = IrisResults(points, {2.0f, 0.5f});
  ASSERT_TRUE(irises.tablePointer());
  ASSERT_EQ(irises.tablePointer()->length(), 2) << "the five points of a third person are left out";
  const value::Value second = irises.tablePointer()->rawget(2);
  ASSERT_EQ(second.tablePointer()->length(), 80);
  // Slot 1 of the second person is the point with index 40, whose x of 40 is scaled by 2 to 80.
  EXPECT_NEAR(At(second, 1), 80.0, 1e-4) << "point 41, x doubled";
  EXPECT_NEAR(At(second, 2), 0.5, 1e-4);
  EXPECT_NEAR(At(second, 39), 2 * 59.0, 1e-4) << "the 20th point of the left iris";
  // One point short of a full set of 40.
  EXPECT_TRUE(IrisResults(std::vector<maths::vector2>(39), {1.0f, 1.0f}).isAbsent());
}

}  // namespace
}  // namespace glimmora::scenefx
