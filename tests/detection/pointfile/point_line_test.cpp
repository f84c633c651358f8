#include "detection/pointfile/point_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "detection/pointfile/point_file.h"
#include "testing/temp_dir.h"

namespace glimmora::detection::pointfile {
namespace {

constexpr FrameSize kFrame{720.0f, 1280.0f};

struct Person {
  float faceCode = 0;
  float handLeft = -1;
  float handCode = 0;
};

// One person block: landmark i at (i, 2i), angles 1 2 3, face rectangle 100 200 300 400, hand
// rectangle handLeft 600 500 700, hand centre 450 650.
std::string PersonBlock(const Person& person) {
  std::ostringstream out;
  for (int i = 0; i < 106; ++i) out << ' ' << i << ' ' << 2 * i;
  out << " 1 2 3 100 200 300 400 " << person.faceCode << ' ' << person.handLeft << " 600 500 700 450 650 "
      << person.handCode;
  return out.str();
}

std::string ActionText(const std::vector<Person>& persons) {
  std::string line = "7";
  for (const Person& person : persons) line += PersonBlock(person);
  return line;
}

TEST(ActionLineTest, OnlyTheFirstNumberHoldsNobody) {
  const ActionLine line = ParseActionLine("12", kFrame);
  EXPECT_FALSE(line.error);
  EXPECT_TRUE(line.faces.empty());
  EXPECT_TRUE(line.actions.empty());
}

TEST(ActionLineTest, FaceCodeZeroAndNoHandGiveAFaceWithoutActions) {
  const ActionLine line = ParseActionLine(ActionText({{}}), kFrame);
  ASSERT_FALSE(line.error);
  ASSERT_EQ(line.faces.size(), 1u);
  EXPECT_TRUE(line.actions.empty());
  const faceinfo& face = *line.faces[0];
  ASSERT_EQ(face.PixelKeypoint.size(), 106u);
  EXPECT_FLOAT_EQ(face.PixelKeypoint[105].x, 105.0f);
  EXPECT_FLOAT_EQ(face.PixelKeypoint[105].y, 210.0f);
  EXPECT_FLOAT_EQ(face.Keypoint[0].x, -1.0f);
  EXPECT_FLOAT_EQ(face.Keypoint[0].y, 1.0f);
  ASSERT_TRUE(face.GetRotation());
  EXPECT_FLOAT_EQ(face.GetRotation()->z, 3.0f);
  ASSERT_TRUE(face.GetRect());
  EXPECT_FLOAT_EQ(face.GetRect()->x, 100.0f / 720.0f * 2.0f - 1.0f);
  EXPECT_TRUE(face.isDetached());
}

TEST(ActionLineTest, FaceActionComesBeforeTheHandBothFor720x1280) {
  const ActionLine line = ParseActionLine(ActionText({{2, 500, 512}}), kFrame);
  ASSERT_FALSE(line.error);
  ASSERT_EQ(line.actions.size(), 2u);
  const actioninfo& face = *line.actions[0];
  const actioninfo& hand = *line.actions[1];
  EXPECT_EQ(face.GetActionID(), 2);
  EXPECT_EQ(hand.GetActionID(), 512);
  EXPECT_EQ(face.size, kFrame);
  EXPECT_EQ(hand.size, kFrame);
  ASSERT_TRUE(face.GetCenter() && hand.GetCenter() && hand.GetRect());
  EXPECT_FLOAT_EQ(face.GetCenter()->x, 200.0f / 720.0f * 2.0f - 1.0f);
  EXPECT_FLOAT_EQ(face.GetCenter()->y, 1.0f - 300.0f / 1280.0f * 2.0f);
  EXPECT_FLOAT_EQ(hand.GetCenter()->x, 450.0f / 720.0f * 2.0f - 1.0f);
  EXPECT_FLOAT_EQ(hand.GetRect()->x, 500.0f / 720.0f * 2.0f - 1.0f);
  EXPECT_TRUE(hand.GetHandFingerUp().isBoolean());
}

TEST(ActionLineTest, TwoPersonsKeepPersonOrder) {
  const ActionLine line = ParseActionLine(ActionText({{4, -1, 0}, {0, 500, 8}}), kFrame);
  ASSERT_FALSE(line.error);
  EXPECT_EQ(line.faces.size(), 2u);
  ASSERT_EQ(line.actions.size(), 2u);
  EXPECT_EQ(line.actions[0]->GetActionID(), 4);
  EXPECT_EQ(line.actions[1]->GetActionID(), 8);
}

TEST(ActionLineTest, BrokenLinesHoldNobodyAndSayWhy) {
  const std::string complete = ActionText({{}});
  const std::vector<std::string> broken = {
      "1 2 x3",
      complete.substr(0, complete.size() - 4),
      ActionText({{}, {}}).substr(0, complete.size() + 30),
      "1 nan",
      "1 inf",
      "",
  };
  for (const std::string& text : broken) {
    const ActionLine line = ParseActionLine(text, kFrame);
    EXPECT_TRUE(line.error) << text.substr(0, 40);
    EXPECT_TRUE(line.faces.empty());
    EXPECT_TRUE(line.actions.empty());
  }
}

TEST(LandmarkLineTest, AFaceKeepsExtendedPointsAndOcclusionInOrder) {
  std::ostringstream text;
  text << "1 5 6";
  for (int i = 0; i < 212; ++i) text << ' ' << 10;
  for (int i = 0; i < 268; ++i) text << ' ' << -1;
  text << " 4 5 6 0 0 720 1280";
  for (int i = 0; i < 106; ++i) text << ' ' << (i % 2);
  text << " -1 0.5 -1";
  const LandmarkLine line = ParseLandmarkLine(text.str(), kFrame);
  ASSERT_FALSE(line.error) << *line.error;
  ASSERT_EQ(line.faces.size(), 1u);
  const faceinfo& face = *line.faces[0];
  EXPECT_EQ(face.Keypoint.size(), 106u);
  EXPECT_EQ(face.Extended.size(), 134u);
  ASSERT_EQ(face.blocking.size(), 106u);
  EXPECT_FLOAT_EQ(face.blocking[0], 0.0f);
  EXPECT_FLOAT_EQ(face.blocking[1], 1.0f);
  EXPECT_FLOAT_EQ(face.GetRotation()->x, 4.0f);
  EXPECT_FLOAT_EQ(face.GetRect()->z, 1.0f);
}

// Two faces: the first with its extended points found (one of them at -1, -1 all the same), the second
// with every extended point -1, which is how a detector says it found none.
TEST(LandmarkLineTest, DetectedExtendedPointsAreTheFaceExtraLandmarks) {
  std::ostringstream text;
  text << "2 5 6";
  for (const bool found : {true, false}) {
    for (int i = 0; i < 212; ++i) text << ' ' << 10;
    for (int i = 0; i < 134; ++i) {
      if (found && i > 0)
        text << ' ' << 7.2 * i << ' ' << 1280 - 6.4 * i;
      else
        text << " -1 -1";
    }
    text << " 0 0 0 0 0 720 1280";
    for (int i = 0; i < 106; ++i) text << " 1";
    text << " -1 0 -1";
  }
  const LandmarkLine line = ParseLandmarkLine(text.str(), kFrame);
  ASSERT_FALSE(line.error) << *line.error;
  ASSERT_EQ(line.faces.size(), 2u);
  faceinfo& found = *line.faces[0];
  ASSERT_EQ(found.ExtraKeypoint.size(), 134u);
  EXPECT_EQ(found.ExtraKeypoint, found.Extended);
  // relative: x / 720 * 2 - 1, 1 - y / 1280 * 2
  EXPECT_NEAR(found.ExtraKeypoint[100].x, 720.0 / 720 * 2 - 1, 1e-5);
  EXPECT_NEAR(found.ExtraKeypoint[100].y, 1 - (1280 - 640.0) / 1280 * 2, 1e-5);
  EXPECT_NEAR(found.ExtraKeypoint[0].x, -1 / 720.0 * 2 - 1, 1e-5);
  EXPECT_EQ(found.GetDetailpointArray().size(), 182u);
  EXPECT_TRUE(found.GetDetailpointArray()[181].has_value());
  const faceinfo& none = *line.faces[1];
  EXPECT_EQ(none.Extended.size(), 134u);
  EXPECT_TRUE(none.ExtraKeypoint.empty());
}

TEST(LandmarkLineTest, CountsAloneHoldNoFace) {
  const LandmarkLine line = ParseLandmarkLine("0 3 4", kFrame);
  EXPECT_FALSE(line.error);
  EXPECT_TRUE(line.faces.empty());
  EXPECT_TRUE(ParseLandmarkLine("0 3", kFrame).error);
}

TEST(BodyLineTest, TheLastNumberIsDropped) {
  std::string text;
  for (int i = 1; i <= 29; ++i) text += std::to_string(i) + " ";
  const BodyLine line = ParseBodyLine(text);
  ASSERT_FALSE(line.error);
  ASSERT_EQ(line.numbers.size(), 28u);
  EXPECT_DOUBLE_EQ(line.numbers.back(), 28.0);
  EXPECT_TRUE(ParseBodyLine("").numbers.empty());
  EXPECT_TRUE(ParseBodyLine("1 b 3").error);
}

TEST(PointFileTest, LinesComeInOrderCountingFromOne) {
  testing::TempDir dir;
  const std::string path = dir.Write("point.txt", "1\n2 3\r\n\n4\n");
  std::vector<std::pair<std::size_t, std::string>> lines;
  ASSERT_TRUE(ReadLines(path, [&](std::size_t n, std::string_view text) { lines.emplace_back(n, text); }));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].first, 2u);
  EXPECT_EQ(lines[1].second, "2 3\r");
  EXPECT_EQ(lines[2].second, "");
  EXPECT_EQ(lines[3].first, 4u);
}

TEST(PointFileTest, AMissingFileHandsNothingOn) {
  testing::TempDir dir;
  bool called = false;
  EXPECT_FALSE(ReadLines(dir / "none.txt", [&](std::size_t, std::string_view) { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(LineError("p.txt", 3, "bad"), "point file p.txt line 3: bad");
}

}  // namespace
}  // namespace glimmora::detection::pointfile
