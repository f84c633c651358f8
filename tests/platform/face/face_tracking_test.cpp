// The face library's expression tracker over a drawn face: the weights each landmark change gives,
// predicted from the measures docs/platform.md writes down, the gaze from the iris points, what Track
// refuses and what Init answers with and without the tracker's models.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/face/tolmi/face_tracking.h"

namespace glimmora::face::tolmi {
namespace {

// A drawn face in pixels: outer eye corners 52 (100, 200) and 61 (220, 200), so E = 120, the axis a
// points to -x and M = (160, 200); eyes 40 wide with lid gaps of 12 (0.3 of the width: open); the face
// 160 high (43 to 16); the mouth 66 wide (0.55 E) around x = 160, its inner lips 10 apart.
struct DrawnFace {
  // Two floats for each of 106 landmarks, x at 2k and y at 2k + 1. Points that no setter places
  // stay at (0, 0).
  std::vector<float> numbers = std::vector<float>(212, 0.0f);
  void Set(int k, float x, float y) {
    numbers[static_cast<std::size_t>(2 * k)] = x;
    numbers[static_cast<std::size_t>(2 * k + 1)] = y;
  }
  // The gap is split evenly about the eye line y = 200, with y growing downwards: a gap of 12 puts
  // the upper lid at 194 and the lower at 206. A gap of 0 lays both on one point.
  void Lids(int upper, int lower, float x, float gap) {
    Set(upper, x, 200.0f - gap / 2.0f);
    Set(lower, x, 200.0f + gap / 2.0f);
  }
  // The three lid pairs of an eye share one gap, so their mean is that gap too, and the openness
  // to expect is simply gap / 40.
  void FirstEyeGap(float gap) {
    Lids(53, 57, 110.0f, gap);
    Lids(72, 73, 120.0f, gap);
    Lids(54, 56, 130.0f, gap);
  }
  void SecondEyeGap(float gap) {
    Lids(59, 63, 190.0f, gap);
    Lids(75, 76, 200.0f, gap);
    Lids(60, 62, 210.0f, gap);
  }
  // Centre and width are set apart from each other: a changed width leaves the mouth centred, and
  // a changed centre leaves its width alone, so smile or pucker and the sideways weights can each
  // be moved without the other.
  void Mouth(float centre, float width) {
    Set(84, centre - width / 2.0f, 300.0f);
    Set(90, centre + width / 2.0f, 300.0f);
  }
  // Places every point the expected weights depend on, so that a case only has to change what it
  // is about. The lips 10 apart over a height of 160 already give a jawOpen of 2 * 10 / 160 =
  // 0.125.
  DrawnFace() {
    Set(52, 100.0f, 200.0f);
    Set(55, 140.0f, 200.0f);
    Set(58, 180.0f, 200.0f);
    Set(61, 220.0f, 200.0f);
    FirstEyeGap(12.0f);
    SecondEyeGap(12.0f);
    Set(43, 160.0f, 190.0f);
    Set(16, 160.0f, 350.0f);
    Mouth(160.0f, 66.0f);
    Set(98, 160.0f, 295.0f);
    Set(102, 160.0f, 305.0f);
  }
};

// One visibility per landmark, all fully seen. The count matters as well as the values: Track
// refuses a list of 105.
const std::vector<double> kSeen(106, 1.0);

std::map<std::string, float> Weights(const FaceTracking& tracker) {
  std::map<std::string, float> weights;
  for (std::int64_t i = 0; i < tracker.GetBlendshapeNumber(); ++i)
    weights[std::string(tracker.GetBlendshapeName(i))] = tracker.GetBlendshapeWeight(i);
  return weights;
}

// Each case redraws one feature of the resting face and states the whole result, so a weight that
// reacts to a landmark it should not follow fails as well.
TEST(FaceTracking, EachWeightFollowsItsLandmarks) {
  struct Case {
    const char* what;
    std::function<void(DrawnFace&)> draw;
    std::map<std::string, float> expected;  // the names not listed read 0
  };
  // The resting face is not all zeros, since its lips are slightly apart. Each case that leaves
  // the lips and the chin alone therefore lists this value too.
  const float jaw = 2.0f * 10.0f / 160.0f;
  // Worked values: a lid gap of 6 gives 1 - 0.15 / 0.3 = 0.5; a mouth of 84 is 0.7 E, so smile is
  // 0.15 / 0.25 = 0.6; a mouth of 54 is 0.45 E, so pucker is 0.1 / 0.15 = 0.67. A mouth 12 off
  // centre is 0.1 E, which gives 1. A chin moved sideways also lengthens the face, hence the hypot
  // under jawOpen.
  const Case cases[] = {
      {"at rest", [](DrawnFace&) {}, {{"jawOpen", jaw}}},
      {"first eye half shut",
       [](DrawnFace& f) { f.FirstEyeGap(6.0f); },
       {{"eyeBlink_L", 1.0f - (6.0f / 40.0f) / 0.3f}, {"jawOpen", jaw}}},
      {"second eye shut",
       [](DrawnFace& f) { f.SecondEyeGap(0.0f); },
       {{"eyeBlink_R", 1.0f}, {"jawOpen", jaw}}},
      {"mouth wide open",
       [](DrawnFace& f) {
         // Both inner lips move 15 away from rest, which makes the gap 40 and jawOpen 80 / 160 =
         // 0.5.
         f.Set(98, 160.0f, 280.0f);
         f.Set(102, 160.0f, 320.0f);
       },
       {{"jawOpen", 2.0f * 40.0f / 160.0f}}},
      {"smile",
       [](DrawnFace& f) { f.Mouth(160.0f, 84.0f); },
       {{"mouthSmile", (84.0f / 120.0f - 0.55f) / 0.25f}, {"jawOpen", jaw}}},
      {"pucker",
       [](DrawnFace& f) { f.Mouth(160.0f, 54.0f); },
       {{"mouthPucker", (0.55f - 54.0f / 120.0f) / 0.15f}, {"jawOpen", jaw}}},
      {"mouth towards the first eye",
       [](DrawnFace& f) { f.Mouth(154.0f, 66.0f); },
       {{"mouthLeft", (6.0f / 120.0f) / 0.1f}, {"jawOpen", jaw}}},
      {"mouth towards the second eye",
       [](DrawnFace& f) { f.Mouth(172.0f, 66.0f); },
       {{"mouthRight", 1.0f}, {"jawOpen", jaw}}},
      {"chin towards the second eye",
       [](DrawnFace& f) { f.Set(16, 169.0f, 350.0f); },
       {{"jawRight", (9.0f / 120.0f) / 0.1f}, {"jawOpen", 2.0f * 10.0f / std::hypot(9.0f, 160.0f)}}},
      {"chin towards the first eye",
       [](DrawnFace& f) { f.Set(16, 157.0f, 350.0f); },
       {{"jawLeft", (3.0f / 120.0f) / 0.1f}, {"jawOpen", 2.0f * 10.0f / std::hypot(3.0f, 160.0f)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawnFace face;
    c.draw(face);
    FaceTracking tracker;
    // The two iris points lie on the centres of the drawn eyes, so the gaze is level in each of
    // these cases.
    ASSERT_TRUE(tracker.Track(nullptr, {0, 0, 0}, face.numbers, kSeen, {120, 200}, {200, 200}, 0.0f));
    const std::map<std::string, float> weights = Weights(tracker);
    // Walks what the tracker reports rather than what the case lists, so a weight missing from the
    // list is held to 0 instead of being skipped.
    for (const auto& [name, weight] : weights) {
      const auto it = c.expected.find(name);
      EXPECT_NEAR(weight, it == c.expected.end() ? 0.0f : it->second, 1e-5f) << name;
    }
  }
}

TEST(FaceTracking, ItReportsTheNamesTheAvatarPartsRead) {
  FaceTracking tracker;
  std::vector<std::string> names;
  for (std::int64_t i = 0; i < tracker.GetBlendshapeNumber(); ++i)
    names.emplace_back(tracker.GetBlendshapeName(i));
  for (const char* name : {"jawOpen", "jawLeft", "jawRight", "jawForward", "mouthPucker", "mouthSmile",
                           "mouthLeft", "mouthRight", "eyeBlink_L", "eyeBlink_R"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  // Indices outside 0 to count - 1 are answered with an empty name and a weight of 0, on both
  // sides of the range for names.
  EXPECT_EQ(tracker.GetBlendshapeName(-1), "");
  EXPECT_EQ(tracker.GetBlendshapeName(tracker.GetBlendshapeNumber()), "");
  EXPECT_EQ(tracker.GetBlendshapeWeight(tracker.GetBlendshapeNumber()), 0.0f);
}

TEST(FaceTracking, TheGazeFollowsTheIrisPointsBetweenTheEyeCorners) {
  struct Case {
    const char* what;
    maths::vector2 shift;  // both iris points' offset from their eye's centre
    maths::vector3 lookat;
  };
  // The sideways part is twice the shift over the eye width of 40: 10 / 40 * 2 = 0.5. Downwards 5
  // / 40 * 2 = 0.25, negative because image y grows down while the gaze's y grows up.
  const Case cases[] = {
      {"ahead", {0, 0}, {0, 0, 1}},
      {"right", {10, 0}, glm::normalize(maths::vector3(0.5f, 0.0f, 1.0f))},
      {"down", {0, 5}, glm::normalize(maths::vector3(0.0f, -0.25f, 1.0f))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaceTracking tracker;
    DrawnFace face;
    ASSERT_TRUE(tracker.Track(nullptr, {0, 0, 0}, face.numbers, kSeen, maths::vector2(120, 200) + c.shift,
                              maths::vector2(200, 200) + c.shift, 0.4f));
    const maths::vector3 lookat = tracker.GetLookat();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(lookat[i], c.lookat[i], 1e-5f) << i;
    EXPECT_FLOAT_EQ(tracker.GetTongue(), 0.4f);
  }
}

TEST(FaceTracking, ShortInputIsRefusedAndKeepsTheLastFrame) {
  FaceTracking tracker;
  DrawnFace face;
  // A good frame first, with angles and a tongue value unlike those handed later, so that anything
  // overwritten by a refused call shows.
  ASSERT_TRUE(tracker.Track(nullptr, {1, 2, 3}, face.numbers, kSeen, {120, 200}, {200, 200}, 0.5f));
  // One float short is enough to be refused: 211 numbers leave the last landmark without its y.
  const std::vector<float> fewLandmarks(face.numbers.begin(), face.numbers.end() - 1);
  const std::vector<double> fewSeen(105, 1.0);
  EXPECT_FALSE(tracker.Track(nullptr, {0, 0, 0}, fewLandmarks, kSeen, {0, 0}, {0, 0}, 0.9f));
  EXPECT_FALSE(tracker.Track(nullptr, {0, 0, 0}, face.numbers, fewSeen, {0, 0}, {0, 0}, 0.9f));
  // Neither refused call counts as a frame, and the tongue and angles are still those of the first
  // one.
  EXPECT_EQ(tracker.Tracks(), 1);
  EXPECT_FLOAT_EQ(tracker.GetTongue(), 0.5f);
  EXPECT_EQ(tracker.LastHanded().euler, maths::vector3(1, 2, 3));
}

TEST(FaceTracking, InitKeepsTheFilesAndAnswersWhetherTheModelsAreThere) {
  const TrackerModelFiles files = {"a.json", "b.bin", "c.json", "d.bin", "e.json", "f.json"};
  for (bool models : {true, false}) {
    SCOPED_TRACE(models);
    // The answer follows the settings' flag, while the files are kept in both cases, even when
    // Init answers false.
    FaceTracking tracker(FaceLibrarySettings{models});
    EXPECT_EQ(tracker.Init(files), models);
    EXPECT_EQ(tracker.InitFiles(), files);
  }
}

}  // namespace
}  // namespace glimmora::face::tolmi
