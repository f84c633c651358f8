#include "detection/pointfile/recorded_lines.h"

#include <gtest/gtest.h>

namespace glimmora::detection::pointfile {
namespace {

constexpr FrameSize kFrame{720.0f, 1280.0f};

std::shared_ptr<faceinfo> FaceAt(float x) {
  auto face = faceinfo::Detached(kFrame);
  for (int i = 0; i < 106; ++i) face->PushKeypoint(x, static_cast<float>(i));
  return face;
}

// 8 lines, line k holding k % 3 faces at x = k, and an action with code k.
RecordedLines EightLines() {
  RecordedLines lines;
  for (int k = 1; k <= 8; ++k) {
    FaceList faces;
    for (int f = 0; f < k % 3; ++f) faces.push_back(FaceAt(static_cast<float>(k)));
    auto action = std::make_shared<actioninfo>(kFrame);
    action->PushActionID(k);
    lines.Append(std::move(faces), {action});
  }
  return lines;
}

TEST(RecordedLinesTest, ImagesPastTheLastLineAndBeforeTheFirstHaveNone) {
  const RecordedLines lines = EightLines();
  for (std::int64_t frame : {0, 9, 10, -1}) {
    EXPECT_EQ(lines.Faces(frame), nullptr) << frame;
    EXPECT_EQ(lines.Actions(frame), nullptr) << frame;
    EXPECT_TRUE(lines.PixelLandmarks(frame).empty()) << frame;
  }
  ASSERT_NE(lines.Faces(1), nullptr);
  EXPECT_EQ(lines.Faces(1)->size(), 1u);
  EXPECT_EQ(lines.Faces(3)->size(), 0u);
  ASSERT_EQ(lines.Actions(8)->size(), 1u) << "one person list per line";
  EXPECT_EQ((*lines.Actions(8))[0][0]->GetActionID(), 8);
}

TEST(RecordedLinesTest, PixelLandmarksFollowFaceAfterFace) {
  const RecordedLines lines = EightLines();
  const auto points = lines.PixelLandmarks(2);
  ASSERT_EQ(points.size(), 212u);
  EXPECT_FLOAT_EQ(points[106].x, 2.0f);
  EXPECT_FLOAT_EQ(points[107].y, 1.0f);
}

TEST(RecordedLinesTest, AWriteBackStaysWithItsLine) {
  RecordedLines lines = EightLines();
  EXPECT_TRUE(lines.UpdateKeypoints(2, 2, {{0.5f, 0.25f}}));
  EXPECT_FALSE(lines.UpdateKeypoints(2, 3, {{0.5f, 0.25f}}));
  EXPECT_FALSE(lines.UpdateKeypoints(3, 1, {{0.5f, 0.25f}}));
  EXPECT_FALSE(lines.UpdateKeypoints(9, 1, {{0.5f, 0.25f}}));
  const faceinfo& face = *(*lines.Faces(2))[1];
  EXPECT_FLOAT_EQ(face.Keypoint[0].x, 0.5f);
  EXPECT_FLOAT_EQ(face.PixelKeypoint[0].x, 2.0f) << "the pixels stay as detected";
  EXPECT_FLOAT_EQ((*lines.Faces(2))[0]->Keypoint[0].x, FaceAt(2.0f)->Keypoint[0].x);
}

}  // namespace
}  // namespace glimmora::detection::pointfile
