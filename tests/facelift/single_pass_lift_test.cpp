// The single-pass face lift's processor side: its factors, poses and face box, and which landmarks
// and extra points each strength moves and by how much, predicted from the lens formulas and the
// test face's points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "facelift/single_pass_lift.h"
#include "support/face_fixture.h"

namespace glimmora::facelift::single_pass {
namespace {

// The eye factor is 1 + 0.011 × level, without a lower limit: -10 gives 0.89. Face and chin share
// √(level × 0.01) × 0.48 with the level held at 0 from below, which also keeps a negative number
// out of the root.
TEST(SinglePassFactors, LevelsGiveTheFactors) {
  struct Case {
    double level, eye, faceOrChin;
  } cases[] = {
      {0, 1.0, 0.0},
      {100, 2.1, 0.48},
      {25, 1.275, 0.24},
      {-10, 0.89, 0.0},  // below 0 the face and chin count as 0; the eye shrinks as the formula says
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_NEAR(EyeFactor(c.level), c.eye, 1e-12);
    EXPECT_NEAR(FaceFactor(c.level), c.faceOrChin, 1e-12);
    EXPECT_NEAR(ChinFactor(c.level), c.faceOrChin, 1e-12);
  }
  // Exact equality on purpose: ScaleRatio below treats only exactly 1.0 as neutral, so a level-0
  // factor off by a rounding error would switch the eye lens on.
  EXPECT_EQ(EyeFactor(0), 1.0);
  EXPECT_EQ(FaceFactor(0), 0.0);
  EXPECT_EQ(ScaleRatio(1.0), 0.0f);
  // The ratio is a switch between 0 and 0.5, not a measure of strength: a tiny enlargement and a
  // clear shrink give the same value. The strength of the eye level enters through the lens radius
  // instead.
  EXPECT_EQ(ScaleRatio(1.0000001), 0.5f);
  EXPECT_EQ(ScaleRatio(0.9), 0.5f);
}

TEST(SinglePassFactors, AnyStrengthAwayFromNeutralWarpsThePicture) {
  // Neutral is 1 for the eye but 0 for face and chin. Each later line moves one factor alone, so a
  // field left out of the check would show.
  EXPECT_FALSE((Factors{1.0, 0.0, 0.0}.Warps()));
  EXPECT_TRUE((Factors{1.1, 0.0, 0.0}.Warps()));
  EXPECT_TRUE((Factors{1.0, 0.1, 0.0}.Warps()));
  EXPECT_TRUE((Factors{1.0, 0.0, 0.1}.Warps())) << "a chin-only level warps the picture too";
}

// The rate is 1 - |yaw| / 40, not below 0: yaw -30 gives 0.25 and -75 gives 0. The pitch factor is
// 1 + pitch / 14 for positive pitch only: 7 gives 1.5, while -20 stays at 1.
TEST(SinglePassPose, YawFadesTheRateAndPitchRaisesTheExtraPoints) {
  struct Case {
    float pitch, yaw, rate, pitchFactor;
  } cases[] = {{0, 0, 1, 1},   {0, 20, 0.5f, 1}, {0, -30, 0.25f, 1},   {0, 40, 0, 1},
               {0, -75, 0, 1}, {14, 0, 1, 2},    {7, 10, 0.75f, 1.5f}, {-20, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw);
    // The vector holds pitch first and yaw last. The middle angle is never zero here, so a result
    // that depended on it would fail.
    const FacePose pose = PoseOf(maths::vector3(c.pitch, 5.0f, c.yaw));
    EXPECT_FLOAT_EQ(pose.rate, c.rate);
    EXPECT_FLOAT_EQ(pose.pitch, c.pitchFactor);
  }
  // A face without a pose is treated as looking straight ahead and gets the full rate.
  const FacePose straight = PoseOf(std::nullopt);
  EXPECT_EQ(straight.rate, 1.0f);
  EXPECT_EQ(straight.pitch, 1.0f);
}

TEST(SinglePassHelpers, FaceBoxAndRanges) {
  const Point points[] = {{-0.5f, -0.5f}, {0.5f, 0.3f}, {0.1f, 0.0f}};
  // The result is ordered min x, max x, min y, max y. The margin is a share of each axis's own
  // extent: x spans 1.0 and widens by 0.25 per side, y spans 0.8 and widens by 0.2, giving -0.7 to
  // 0.5.
  const maths::vector4 box = GetBoundingBox(points, 0.25f);
  EXPECT_FLOAT_EQ(box.x, -0.75f);
  EXPECT_FLOAT_EQ(box.y, 0.75f);
  EXPECT_FLOAT_EQ(box.z, -0.7f);
  EXPECT_FLOAT_EQ(box.w, 0.5f);
  // Maps 0..1 to -1..1 by 2v - 1 and does not clamp: -0.5 becomes -2. RestoreRange must therefore
  // undo it for points outside the picture too.
  EXPECT_EQ(ChangeRange({0.25f, -0.5f}), Point(-0.5f, -2.0f));
  EXPECT_EQ(RestoreRange(ChangeRange({0.25f, -0.5f})), Point(0.25f, -0.5f));
  EXPECT_FLOAT_EQ(GetVector2dLength({3, 4}), 5.0f);
  EXPECT_EQ(arrayToVec2(1, 2), Point(1, 2));
  const maths::vector2array table = TableUniform(facetwopara);
  ASSERT_EQ(table.Size(), 7);
  // Each table row is a pair, the lens radius and then the shift, so the seven rows come from
  // fourteen consecutive numbers.
  EXPECT_EQ(table[5], maths::vector2(0.432f, 0.022248f));
  EXPECT_EQ(TableUniform(faceonepara).Size(), 9);
  EXPECT_EQ(TableUniform(mousepara).Size(), 15);
}

TEST(SinglePassLenses, ALensedPointThatIsItsOwnSourceMovesStraightTowardsItsTarget) {
  const Point src(0.2f, -0.3f), dst(-0.1f, 0.1f);
  const float R = 0.3744f, delta = 0.02f;
  // At the lens source the distance is zero, so the aspect ratio of 1.5 has no influence. Here R²
  // = 0.140175 and δ² = 0.0004, so the shift is 0.99716² × 0.02 ≈ 0.01989, slightly less than
  // delta.
  const Point moved = _UpdateFaceKeypoints(src, src, dst, R, delta, 1.5f);
  const float expected = std::pow(R * R / (R * R + delta * delta), 2.0f) * delta;
  EXPECT_NEAR(GetVector2dLength(moved - src), expected, 1e-6f);
  // The direction is taken in plain coordinates, without the aspect ratio: (-0.3, 0.4) / 0.5 =
  // (-0.6, 0.8).
  const Point direction = (dst - src) / GetVector2dLength(dst - src);
  EXPECT_NEAR(moved.x, src.x + expected * direction.x, 1e-6f);
  EXPECT_NEAR(moved.y, src.y + expected * direction.y, 1e-6f);
  // Beyond the radius (the y difference counted times the aspect ratio) nothing moves.
  const Point far(src.x, src.y + 0.25f);
  // The same point lies inside at ratio 1.0, where its distance is 0.25, and outside at 1.6, where
  // it is 0.4 against a radius of 0.3744.
  EXPECT_NE(_UpdateFaceKeypoints(far, src, dst, R, delta, 1.0f), far);
  EXPECT_EQ(_UpdateFaceKeypoints(far, src, dst, R, delta, 1.6f), far);
  // Source on the target: no direction, no move.
  EXPECT_EQ(_UpdateFaceKeypoints(src, src, src, R, delta, 1.0f), src);
  // The relative lens takes radius and shift in units of the source-target distance.
  const float L = GetVector2dLength(src - dst);
  EXPECT_EQ(_UpdateFaceKeypoints2(src, src, dst, 0.5f, 0.1f, 1.0f),
            _UpdateFaceKeypoints(src, src, dst, 0.5f * L, 0.1f * L, 1.0f));
}

TEST(SinglePassLenses, TheEyeLensScalesRoundItsCentre) {
  const Point c(0.1f, 0.2f);
  const float R = 0.2f;
  const Point p(0.2f, 0.2f);  // halfway out
  const Point moved = _UpdateEyesKeypoints(p, c, R, 0.5f, 1.0f);
  // The scale is 1 + ratio × (r / R - 1)². With r = 0.1 and R = 0.2 that is 1 + 0.5 × 0.25 =
  // 1.125, so x goes from 0.2 to 0.2125. The growth fades to nothing at the rim.
  EXPECT_NEAR(moved.x, 0.1f + 0.1f * (1.0f + 0.5f * 0.25f), 1e-6f);
  EXPECT_FLOAT_EQ(moved.y, 0.2f);
  EXPECT_EQ(_UpdateEyesKeypoints(p, c, R, 0.0f, 1.0f), p) << "ratio 0: the neutral eye level";
  EXPECT_EQ(_UpdateEyesKeypoints(p, c, 0.0f, 0.5f, 1.0f), p) << "no radius";
  EXPECT_EQ(_UpdateEyesKeypoints({0.35f, 0.2f}, c, R, 0.5f, 1.0f), Point(0.35f, 0.2f)) << "outside";
}

class SinglePassWarp : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = testing::LoadTestFace();
    ASSERT_TRUE(loaded);
    face_ = *loaded;
    keypoints_ = face_.Keypoints();
    for (const Point& p : face_.extra) extra_.push_back(face_.ToRelative(p));
    // The warp ignores an extra list of any other length, so with a short fixture the tests that
    // expect extra points to stay would pass for the wrong reason.
    ASSERT_EQ(extra_.size(), kExtraCount);
  }
  struct Moved {
    LandmarkList keypoints, extra;
  };
  // Works on copies, so the fixture's points stay the common starting state and several warps
  // within one test can be compared. By default makeup is loaded and the face looks straight
  // ahead.
  Moved Warp(Factors factors, bool makeup = true, FacePose pose = {}) const {
    Moved moved{keypoints_, extra_};
    _getWarpedKeyPoints(moved.keypoints, moved.extra, {factors, face_.aspect_ratio(), pose, makeup});
    return moved;
  }
  // The landmark indices whose point moved by more than a rounding error.
  static std::vector<std::size_t> MovedIndices(const LandmarkList& before, const LandmarkList& after) {
    // Indices come out in ascending order, which expected lists must match. The second list must
    // be at least as long as the first.
    std::vector<std::size_t> moved;
    for (std::size_t i = 0; i < before.size(); ++i)
      if (GetVector2dLength(after[i] - before[i]) > 1e-6f) moved.push_back(i);
    return moved;
  }
  // Both ends are included, and last must not be less than first.
  static std::vector<std::size_t> Range(std::size_t first, std::size_t last) {
    std::vector<std::size_t> r;
    for (std::size_t i = first; i <= last; ++i) r.push_back(i);
    return r;
  }

  testing::FaceFixture face_;
  LandmarkList keypoints_, extra_;
};

TEST_F(SinglePassWarp, AllLevelsZeroMoveNothing) {
  const Moved moved = Warp({EyeFactor(0), FaceFactor(0), ChinFactor(0)});
  // Compared without a tolerance: neutral factors must skip the lenses or leave every bit as it
  // was.
  EXPECT_EQ(moved.keypoints, keypoints_);
  EXPECT_EQ(moved.extra, extra_);
}

TEST_F(SinglePassWarp, EachLevelMovesItsOwnLandmarks) {
  struct Case {
    const char* name;
    Factors factors;
    std::vector<std::size_t> moved;
  };
  std::vector<std::size_t> eyes = Range(52, 63);
  // Landmarks 74 and 77 are absent because they are the eye lens centres, and a centre stays where
  // it is.
  eyes.insert(eyes.end(), {72, 73, 75, 76});
  std::vector<std::size_t> face = Range(0, 8);
  // The face level takes both sides of the contour, 0 to 8 and the mirrored 32 - j, and the chin
  // level takes the 9 to 23 between them. No contour landmark belongs to both.
  for (std::size_t i = 24; i <= 32; ++i) face.push_back(i);
  face.insert(face.end(), {80, 81, 82, 83});
  const std::vector<std::size_t> chin = Range(9, 23);
  const Case cases[] = {{"face", {1, FaceFactor(100), 0}, face}, {"chin", {1, 0, ChinFactor(100)}, chin}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::size_t> expected = c.moved;
    // The face list was put together with 80 to 83 at its end; sorting keeps the comparison
    // independent of how it was built.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(MovedIndices(keypoints_, Warp(c.factors).keypoints), expected);
  }
  // The eye lenses reach the eye points within their radius (the test face's outer lids lie beyond).
  const std::vector<std::size_t> eyeMoved = MovedIndices(keypoints_, Warp({EyeFactor(100), 0, 0}).keypoints);
  for (std::size_t i : eyeMoved) EXPECT_NE(std::find(eyes.begin(), eyes.end(), i), eyes.end()) << i;
  // The loop above only rules out foreign landmarks and would accept an empty list, so this asks
  // for at least 12 of the 16 eye points.
  EXPECT_GE(eyeMoved.size(), 12u);
}

TEST_F(SinglePassWarp, ContourAndChinPointsMoveTowardsTheirTargetsByTheLensShift) {
  const double faceFactor = FaceFactor(100), chinFactor = ChinFactor(100);
  // Both levels run together, so the chin step works on a contour that has already moved: targets
  // 26 and 6 are themselves moved by the face level.
  const Moved moved = Warp({1, faceFactor, chinFactor});
  // The lens shift for a point lying on its own source. For landmark 0, delta is 0.018 × 0.48 ×
  // 1.2 = 0.010368 and the shift comes to about 0.01035.
  auto shift = [](float R, float delta) { return std::pow(R * R / (R * R + delta * delta), 2.0f) * delta; };
  struct Case {
    std::size_t point, target;
    float R, delta;
  } cases[] = {
      {0, 43, 0.3744f, 0.018f * static_cast<float>(faceFactor) * 1.2f},
      {2, 43, 0.3744f, 0.0252f * static_cast<float>(faceFactor) * 1.2f},
      {30, 43, 0.3744f, 0.0252f * static_cast<float>(faceFactor) * 1.2f},
      {16, 43, 0.396f, 0.0198f * static_cast<float>(chinFactor) * 1.2f},
      {12, 26, 0.36f, 0.0171f * static_cast<float>(chinFactor) * 2.3f},  // the left chin's fourth
      {20, 6, 0.36f, 0.0171f * static_cast<float>(chinFactor) * 2.3f},   // the right chin's fourth
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    const Point before = keypoints_[c.point], after = moved.keypoints[c.point];
    EXPECT_NEAR(GetVector2dLength(after - before), shift(c.R, c.delta), 1e-6f);
    // Along the line to the target (as the earlier steps left it, a small difference in direction).
    const Point towards = moved.keypoints[c.target] - before;
    const Point step = after - before;
    const float cosine =
        (towards.x * step.x + towards.y * step.y) / (GetVector2dLength(towards) * GetVector2dLength(step));
    // The length alone would also accept a step in the wrong direction. A cosine above 0.999 keeps
    // the step within about 2.6 degrees of the target line and rules out the opposite way.
    EXPECT_GT(cosine, 0.999f);
  }
}

TEST_F(SinglePassWarp, TheEyeLevelMovesTheEyePointsAwayFromTheirEyeCentre) {
  const Moved moved = Warp({EyeFactor(100), 0, 0});
  const Point c = keypoints_[74];
  const float a = face_.aspect_ratio();
  // Whether a point is inside the lens is judged with y stretched by the aspect ratio, while the
  // radius below is a plain distance. Mixing the two up would shift the lens edge.
  auto scaled = [a](Point d) { return std::hypot(d.x, d.y * a); };
  // The eye factor 2.1 widens the lens: the radius is 2.1 × 0.72 = 1.512 times the distance
  // between landmarks 74 and 54.
  const float R = GetVector2dLength(keypoints_[74] - keypoints_[54]) * 2.1f * 0.72f;
  for (std::size_t i : {72, 73}) {  // the left eye's upper and lower lid, well inside the lens
    SCOPED_TRACE(i);
    const float r = scaled(keypoints_[i] - c);
    // Needed for the last check of the loop: at r = 0.6 R the growth is 0.5 × 0.4² = 8 percent,
    // and it is larger further in, so 5 percent is always exceeded.
    ASSERT_LT(r, 0.6f * R);
    const float t = r / R - 1.0f;
    const float expected = (1.0f + 0.5f * t * t) * GetVector2dLength(keypoints_[i] - c);
    EXPECT_NEAR(GetVector2dLength(moved.keypoints[i] - c), expected, 1e-6f);
    EXPECT_GT(expected, GetVector2dLength(keypoints_[i] - c) * 1.05f);
  }
}

TEST_F(SinglePassWarp, LowerExtraPointsTakeTheirChinLensesOnlyWithMakeupAndAFullList) {
  const Factors chin{1, 0, ChinFactor(100)};
  // Every extra point a little above the chin tip, within reach of all three lenses.
  const Point spot = keypoints_[16] + 0.15f * (keypoints_[43] - keypoints_[16]);
  // All extra points share one spot, so a result depends only on which lenses a position takes and
  // in what order.
  const LandmarkList extra(kExtraCount, spot);
  Moved moved{keypoints_, extra};
  _getWarpedKeyPoints(moved.keypoints, moved.extra, {chin, face_.aspect_ratio(), {}, true});
  // The three lenses round the landmarks as the contour and chin steps left them.
  const float a = face_.aspect_ratio(), c = static_cast<float>(chin.chincoef);
  // The predictions must read the warped landmarks: the extra points are processed after the
  // contour and chin, so the original list would put the lens sources in the wrong place.
  const LandmarkList& P = moved.keypoints;
  auto left = [&](Point p) {
    return _UpdateFaceKeypoints2(p, P[12], P[27], 0.3708f, 0.01836f * c * 1.8f, a);
  };
  auto right = [&](Point p) {
    return _UpdateFaceKeypoints2(p, P[20], P[5], 0.3708f, 0.01836f * c * 1.8f, a);
  };
  auto tip = [&](Point p) { return _UpdateFaceKeypoints2(p, P[16], P[43], 0.396f, 0.0198f * c * 1.1f, a); };
  // If a lens left the spot alone, the rows below could not tell whether a position takes that
  // lens.
  ASSERT_NE(left(spot), spot);
  ASSERT_NE(right(spot), spot);
  ASSERT_NE(tip(spot), spot);
  // The ranges cover 1 to 134 without gaps. Where lenses overlap, the order counts because each
  // one acts on the previous result: position 79 takes the left lens and then the right, and 120
  // to 134 take the tip lens last.
  struct Case {
    int first, last;  // positions counted from 1
    Point expected;
  } cases[] = {
      {1, 70, spot},
      {71, 78, left(spot)},
      {79, 79, right(left(spot))},
      {80, 87, right(spot)},
      {88, 90, left(spot)},
      {91, 101, spot},
      {102, 104, right(spot)},
      {105, 106, left(spot)},
      {107, 117, spot},
      {118, 119, right(spot)},
      {120, 134, tip(right(left(spot)))},
  };
  for (const Case& range : cases)
    for (int position = range.first; position <= range.last; ++position) {
      SCOPED_TRACE(position);
      const Point got = moved.extra[static_cast<std::size_t>(position - 1)];
      EXPECT_NEAR(got.x, range.expected.x, 2e-6f);
      EXPECT_NEAR(got.y, range.expected.y, 2e-6f);
    }
  // Without makeup, or with another number of extra points, they stay.
  Moved noMakeup{keypoints_, extra};
  _getWarpedKeyPoints(noMakeup.keypoints, noMakeup.extra, {chin, a, {}, false});
  EXPECT_EQ(noMakeup.extra, extra);
  // Empty, one too few and one too many: the length must match exactly, so a longer list is not
  // processed in part.
  for (std::size_t count : {std::size_t{0}, std::size_t{133}, std::size_t{135}}) {
    Moved other{keypoints_, LandmarkList(count, spot)};
    _getWarpedKeyPoints(other.keypoints, other.extra, {chin, a, {}, true});
    EXPECT_EQ(other.extra, LandmarkList(count, spot)) << count;
  }
}

TEST_F(SinglePassWarp, ATurnedFaceMovesItsContourFullyButNotItsExtraPoints) {
  const Factors levels{1, FaceFactor(100), ChinFactor(100)};
  const Moved straight = Warp(levels);
  // Yaw 45 is past the 40 degrees at which the rate reaches 0.
  const Moved turned = Warp(levels, true, PoseOf(maths::vector3(0, 0, 45)));
  EXPECT_EQ(turned.keypoints, straight.keypoints) << "contour and chin take the unattenuated factors";
  EXPECT_EQ(turned.extra, extra_) << "rate 0: the extra points stay";
  // Shows that these levels do move the extra points of a straight face; without it the check
  // above would prove little.
  EXPECT_NE(straight.extra, extra_);
}

TEST_F(SinglePassWarp, AShortLandmarkListStays) {
  // A hundred landmarks still include every index the contour, chin and eye steps move, yet
  // nothing may change: the list is accepted or refused as a whole. The complete extra list stays
  // as well, despite full factors.
  LandmarkList shortList(keypoints_.begin(), keypoints_.begin() + 100);
  LandmarkList extra = extra_;
  _getWarpedKeyPoints(shortList, extra, {{2.1, 0.48, 0.48}, 1.33f, {}, true});
  EXPECT_EQ(shortList, LandmarkList(keypoints_.begin(), keypoints_.begin() + 100));
  EXPECT_EQ(extra, extra_);
}

TEST_F(SinglePassWarp, FrameListsHoldEachFaceTogetherBeforeTheMove) {
  FrameLists lists;
  const Factors levels{EyeFactor(100), FaceFactor(100), ChinFactor(50)};
  lists.Append(keypoints_, levels, 1.0f);
  // The same landmarks at half the rate, so differences between the two entries come from the rate
  // alone.
  lists.Append(keypoints_, levels, 0.5f);
  EXPECT_EQ(lists.faces, 2);
  // Two faces' worth: each face adds 16 points per side, 7 for nose, 17 for mouse and 1 for chin.
  // Readers find a face by multiplying its index by these sizes.
  EXPECT_EQ(lists.leftPts.Size(), 32);
  EXPECT_EQ(lists.rightPts.Size(), 32);
  EXPECT_EQ(lists.nose.Size(), 14);
  EXPECT_EQ(lists.mouse.Size(), 34);
  EXPECT_EQ(lists.chin.Size(), 2);
  EXPECT_EQ(lists.rightPts[0], keypoints_[32]);
  // The right side runs backwards from landmark 32, so entry 15 is 32 - 15 = 17.
  EXPECT_EQ(lists.rightPts[15], keypoints_[17]);
  EXPECT_EQ(lists.leftPts[16], keypoints_[0]) << "the second face's entries follow the first's";
  EXPECT_EQ(lists.nose[6], keypoints_[43]);
  EXPECT_EQ(lists.mouse[1], keypoints_[90]);
  EXPECT_EQ(lists.mouse[2], keypoints_[85]);
  EXPECT_EQ(lists.mouse[16], keypoints_[100]);
  const float r1 = GetVector2dLength(keypoints_[74] - keypoints_[54]);
  EXPECT_NEAR(lists.radius[0].x, r1 * 2.1f * 0.72f, 1e-6f);
  EXPECT_NEAR(lists.faceStrengths[0].x, 0.48f, 1e-6f);
  EXPECT_NEAR(lists.faceStrengths[1].x, 0.24f, 1e-6f);
  // √0.5 × 0.48 ≈ 0.3394 for level 50, halved by the rate to about 0.1697. Unlike the landmark
  // move, the strengths stored here are attenuated.
  EXPECT_NEAR(lists.faceStrengths[1].y, ChinFactor(50) * 0.5, 1e-6f);
  ASSERT_EQ(lists.facesBox.Size(), 2);
  const maths::vector4 box = GetBoundingBox(keypoints_, 0.25f);
  EXPECT_EQ(lists.facesBox[0], box);
  EXPECT_LT(box.x, keypoints_[0].x) << "widened beyond the contour";
}

}  // namespace
}  // namespace glimmora::facelift::single_pass
