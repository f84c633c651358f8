// The four-type face lift's point lists: which list the warp runs on for each kind of face, the
// mouth taken from the extra points, and the split of a warped list by its layout.
#include "facelift/dovra_points.h"

#include <gtest/gtest.h>

namespace glimmora::facelift {
namespace {

// Builds point lists whose values tell where each point came from, then checks how they are joined
// and taken apart again. The x of a point is base plus its index, so bases 0, 1000 and 5000 give 0
// to 105, 1000 to 1133 and 5000 to 5022, which don't overlap. The first test joins the three
// lists, the second splits lists of known lengths.
LandmarkList Numbered(std::size_t count, float base) {
  LandmarkList list;
  for (std::size_t i = 0; i < count; ++i) list.emplace_back(base + static_cast<float>(i), -base);
  return list;
}

TEST(DovraPoints, ListsByWhatTheFaceHas) {
  const LandmarkList landmarks = Numbered(106, 0), extra = Numbered(134, 1000), forehead = Numbered(23, 5000);
  struct Case {
    std::size_t extraCount, foreheadCount;
    std::size_t keypoints, extrapoints, warp;
  };
  // The sizes add up from 106 landmarks, 134 extra and 23 forehead points: 129 = 106 + 23, 240 =
  // 106 + 134, 263 = 240 + 23. A list one point short, 133 or 22, counts as if it were empty.
  for (const Case& c : {Case{0, 0, 106, 0, 106}, Case{0, 23, 129, 0, 129}, Case{134, 0, 106, 240, 240},
                        Case{134, 23, 129, 263, 263}, Case{133, 23, 129, 0, 129}, Case{0, 22, 106, 0, 106}}) {
    SCOPED_TRACE(std::to_string(c.extraCount) + " extra, " + std::to_string(c.foreheadCount) + " forehead");
    const DovraPoints points =
        BuildDovraPoints(landmarks, LandmarkList(extra.begin(), extra.begin() + c.extraCount),
                         LandmarkList(forehead.begin(), forehead.begin() + c.foreheadCount));
    EXPECT_EQ(points.keypoints.size(), c.keypoints);
    EXPECT_EQ(points.extrapoints.size(), c.extrapoints);
    EXPECT_EQ(points.WarpList().size(), c.warp);
    const bool replaced = c.extraCount == 134;
    // Mouth landmark 84 from extra point 70, 103 from 108; the combined list keeps the detected mouth.
    EXPECT_EQ(points.keypoints[84], replaced ? extra[70] : landmarks[84]);
    EXPECT_EQ(points.keypoints[103], replaced ? extra[108] : landmarks[103]);
    // Landmark 83 lies just before the mouth and stays as detected in both cases.
    EXPECT_EQ(points.keypoints[83], landmarks[83]);
    if (replaced) {
      EXPECT_EQ(points.extrapoints[84], landmarks[84]);
      EXPECT_EQ(points.extrapoints[106 + 5], extra[5]);
    }
    if (c.foreheadCount == 23) {
      EXPECT_EQ(points.keypoints[106], forehead[0]);
    }
    if (replaced && c.foreheadCount == 23) {
      EXPECT_EQ(points.extrapoints[240 + 22], forehead[22]);
    }
  }
}

TEST(DovraPoints, AWarpedListSplitsByItsLayout) {
  struct Case {
    std::size_t length, extra, forehead;
    float foreheadFirst;
  };
  // With base 0 the x of a point is its index in the warped list, so foreheadFirst is where the
  // forehead starts: 106 without extra points, 240 after them. Length 150 matches no layout and
  // yields just the 106 landmarks.
  for (const Case& c : {Case{106, 0, 0, 0}, Case{129, 0, 23, 106}, Case{240, 134, 0, 0},
                        Case{263, 134, 23, 240}, Case{150, 0, 0, 0}}) {
    SCOPED_TRACE(c.length);
    const SplitPoints split = SplitWarped(Numbered(c.length, 0));
    EXPECT_EQ(split.landmarks.size(), 106u);
    EXPECT_EQ(split.extra.size(), c.extra);
    EXPECT_EQ(split.forehead.size(), c.forehead);
    if (c.extra) {
      EXPECT_EQ(split.extra[0].x, 106.0f);
    }
    if (c.forehead) {
      EXPECT_EQ(split.forehead[0].x, c.foreheadFirst);
    }
  }
  // Fewer than 106 points give no landmarks at all, not a shortened list.
  EXPECT_TRUE(SplitWarped(Numbered(50, 0)).landmarks.empty());
}

}  // namespace
}  // namespace glimmora::facelift
