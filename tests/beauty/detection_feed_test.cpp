// The recognition's results from face records: landmarks in pixels, the head's angles as the first
// numbers of points 109 to 111, the forehead points and, for records with them, the 134 extra points
// after the landmarks.
#include "beauty/detection_feed.h"

#include <gtest/gtest.h>

#include "value/table.h"

namespace glimmora::beauty {
namespace {

using vision::RecognitionComponent;
constexpr detection::FrameSize kSize{200, 100};

// Landmark n (from 0) at pixel (n, 50 + n / 4); extra point e at pixel (e + 0.5, 10).
std::shared_ptr<detection::faceinfo> Record(bool extras, bool angles) {
  auto record = detection::faceinfo::Detached(kSize);
  for (int n = 0; n < 106; ++n)
    record->GetKeypointArray().push_back(
        detection::ToRelative({static_cast<float>(n), 50.0f + n / 4.0f}, kSize));
  if (extras)
    for (int e = 0; e < 134; ++e)
      record->GetExtraKeypointArray().push_back(detection::ToRelative({e + 0.5f, 10.0f}, kSize));
  if (angles) record->PushRotation(10, 20, 30);  // pitch, roll, yaw
  return record;
}

double At(const value::Value& result, std::int64_t type, std::int64_t face, std::int64_t element) {
  const value::TablePtr faces = result.asTable()->get(value::Value::integer(type)).asTable();
  const value::TablePtr list = faces->get(value::Value::integer(face)).asTable();
  return list->get(value::Value::integer(element)).asNumber().value_or(-1e9);
}

TEST(FaceResults, EachFaceGivesItsLandmarksAnglesForeheadAndExtraPointsInPixels) {
  const value::Value result =
      FaceResults({Record(true, true), Record(false, false)}, kSize, nullptr, nullptr);
  ASSERT_TRUE(result.isTable());
  for (std::int64_t face : {1, 2}) {
    EXPECT_NEAR(At(result, RecognitionComponent::cvFace, face, 1), 0, 1e-3);
    EXPECT_NEAR(At(result, RecognitionComponent::cvFace, face, 2 * 105 + 1), 105, 1e-3);
    EXPECT_NEAR(At(result, RecognitionComponent::cvFace, face, 2 * 105 + 2), 50 + 105 / 4.0, 1e-3);
  }
  EXPECT_DOUBLE_EQ(At(result, RecognitionComponent::cvFace, 1, 217), 10);  // pitch
  EXPECT_DOUBLE_EQ(At(result, RecognitionComponent::cvFace, 1, 219), 30);  // yaw
  EXPECT_DOUBLE_EQ(At(result, RecognitionComponent::cvFace, 1, 221), 20);  // roll
  EXPECT_EQ(At(result, RecognitionComponent::cvFace, 2, 217), -1e9);

  const value::TablePtr foreheads =
      result.asTable()->get(value::Value::integer(RecognitionComponent::cvForeheadDetection)).asTable();
  ASSERT_NE(foreheads, nullptr);
  EXPECT_EQ(foreheads->get(value::Value::integer(1)).asTable()->length(), 46);

  // The first face only has the extra points: the landmarks first, then points 107 to 240.
  const value::TablePtr advanced =
      result.asTable()->get(value::Value::integer(RecognitionComponent::cvAdvancedLandmark)).asTable();
  ASSERT_NE(advanced, nullptr);
  EXPECT_EQ(advanced->length(), 1);
  EXPECT_EQ(advanced->get(value::Value::integer(1)).asTable()->length(), 480);
  EXPECT_NEAR(At(result, RecognitionComponent::cvAdvancedLandmark, 1, 2 * 105 + 1), 105, 1e-3);
  EXPECT_NEAR(At(result, RecognitionComponent::cvAdvancedLandmark, 1, 2 * 106 + 1), 0.5, 1e-3);
  EXPECT_NEAR(At(result, RecognitionComponent::cvAdvancedLandmark, 1, 2 * 239 + 1), 133.5, 1e-3);
  EXPECT_NEAR(At(result, RecognitionComponent::cvAdvancedLandmark, 1, 2 * 239 + 2), 10, 1e-3);
}

TEST(FaceResults, RecordsWithTooFewLandmarksAreLeftOut) {
  auto partial = detection::faceinfo::Detached(kSize);
  partial->GetKeypointArray().assign(50, {0.0f, 0.0f});
  const value::Value result = FaceResults({partial, nullptr, Record(false, true)}, kSize, nullptr, nullptr);
  const value::TablePtr faces =
      result.asTable()->get(value::Value::integer(RecognitionComponent::cvFace)).asTable();
  ASSERT_NE(faces, nullptr);
  EXPECT_EQ(faces->length(), 1);
  EXPECT_TRUE(result.asTable()->get(value::Value::integer(RecognitionComponent::cvAdvancedLandmark)).isNil());
}

}  // namespace
}  // namespace glimmora::beauty
