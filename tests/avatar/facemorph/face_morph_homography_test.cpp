// The face library's homography warp: the fit recovers a known homography, the part-way matrices
// start and end at the identity, and the warped lists are the matrices applied to the landmarks.
#include <gtest/gtest.h>

#include <cmath>

#include "morph_fixture.h"
#include "platform/face/tolmi/face_morph.h"

namespace glimmora::face::tolmi {
namespace {

// A known homography in pixels (glm: [column][row]).
maths::Matrix33 KnownHomography() {
  // Matrix33(1.0f) is the identity, and the nine assignments below overwrite every entry of it.
  maths::Matrix33 h(1.0f);
  h[0][0] = 1.08f, h[1][0] = 0.04f, h[2][0] = 14.0f;
  h[0][1] = -0.03f, h[1][1] = 0.94f, h[2][1] = -9.0f;
  // The nonzero bottom row makes the divisor depend on the position: it is 1.0384 at (480, 0) and
  // 0.968 at (0, 640). An affine matrix could not reproduce this map, so the fit has to recover
  // the perspective terms too.
  h[0][2] = 0.00008f, h[1][2] = -0.00005f, h[2][2] = 1.0f;
  return h;
}

maths::vector2 Apply(const maths::Matrix33& m, float x, float y) {
  // The point is lifted to (x, y, 1) and divided by the third component afterwards; with
  // KnownHomography, (0, 0) goes to (14, -9).
  const maths::vector3 p = m * maths::vector3(x, y, 1.0f);
  return {p.x / p.z, p.y / p.z};
}

void ExpectPointsNear(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance) {
  // The assertion leaves only this helper, not the calling test, but it keeps the loop from
  // indexing past a shorter expected list.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "value " << i;
}

std::vector<float> Mapped(const maths::Matrix33& m, const std::vector<float>& points) {
  std::vector<float> out;
  // The bound i + 1 < size reads whole pairs only: a trailing odd number is dropped and an empty
  // list gives an empty result.
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    const maths::vector2 p = Apply(m, points[i], points[i + 1]);
    out.insert(out.end(), {p.x, p.y});
  }
  return out;
}

TEST(FaceMorphHomography, TheFitRecoversAKnownHomography) {
  const std::vector<float> source = avatar::facemorph::testing::TemplateLandmarks(480, 640);
  const maths::Matrix33 h = KnownHomography();
  const std::vector<float> target = Mapped(h, source);
  const std::optional<maths::Matrix33> fitted = FitHomography(source, target);
  ASSERT_TRUE(fitted);
  // The grid holds the corners, edge midpoints and centre of the picture, so the fit is compared
  // where it was given no landmarks as well.
  for (float x : {0.0f, 240.0f, 480.0f}) {
    for (float y : {0.0f, 320.0f, 640.0f}) {
      const maths::vector2 expected = Apply(h, x, y), actual = Apply(*fitted, x, y);
      EXPECT_NEAR(actual.x, expected.x, 0.05f) << x << ", " << y;
      EXPECT_NEAR(actual.y, expected.y, 0.05f) << x << ", " << y;
    }
  }
  // Three coinciding points cannot fix a homography, which needs four correspondences in general
  // position.
  EXPECT_FALSE(FitHomography(std::vector<float>(6, 1.0f), std::vector<float>(6, 1.0f)));
  // Lists of 258 and 256 numbers do not pair up, so there is no fit.
  EXPECT_FALSE(FitHomography(source, std::vector<float>(source.begin(), source.end() - 2)));
}

TEST(FaceMorphHomography, PartWayMatricesMeetAtTheShapeBetween) {
  const std::vector<float> source = avatar::facemorph::testing::TemplateLandmarks(480, 640);
  const maths::Matrix33 h = KnownHomography();
  const std::vector<float> target = Mapped(h, source);
  FaceMorph morph;
  morph.SetSize(480, 640);
  morph.Reset(source, target);
  EXPECT_EQ(morph.Size(), maths::vector2(480, 640));

  struct Case {
    float alpha;
  };
  for (const Case c : {Case{0.0f}, Case{0.25f}, Case{0.5f}, Case{1.0f}}) {
    SCOPED_TRACE(c.alpha);
    morph.Update(c.alpha);
    // S(alpha) = (1 - alpha) I + alpha H, predicted from the known homography.
    const maths::Matrix33 expectedSource = (1.0f - c.alpha) * maths::Matrix33(1.0f) + c.alpha * h;
    // The source moves forward and the target moves back, and both must land on this one shape. At
    // alpha 0.25 the entry [0][0] is 0.75 + 0.25 * 1.08 = 1.02 and the x shift is 0.25 * 14 = 3.5.
    const std::vector<float> between = Mapped(expectedSource, source);
    ExpectPointsNear(morph.GetWarppedSrcPoints(), between, 0.05f);
    ExpectPointsNear(morph.GetWarppedDstPoints(), between, 0.05f);
    // Each list is its own matrix applied to its landmarks.
    ExpectPointsNear(morph.GetWarppedSrcPoints(), Mapped(morph.GetInterHomographyMat(), source), 1e-3f);
    // No fitting error enters here, hence a tolerance fifty times tighter than the one above.
    ExpectPointsNear(morph.GetWarppedDstPoints(), Mapped(morph.GetInverseInterHomographyMat(), target),
                     1e-3f);
  }
  // The loop ended at alpha 1, so an exact identity here shows that Update starts afresh from
  // alpha and does not build on the previous matrices.
  morph.Update(0.0f);
  EXPECT_EQ(morph.GetInterHomographyMat(), maths::Matrix33(1.0f));
  ExpectPointsNear(morph.GetWarppedSrcPoints(), source, 1e-4f);
  morph.Update(1.0f);
  ExpectPointsNear(morph.GetWarppedDstPoints(), target, 0.01f);
}

TEST(FaceMorphHomography, ListsOfAnotherLengthLeaveTheIdentity) {
  FaceMorph morph;
  // The lengths 257 and 258 differ, so no homography is fitted and every matrix stays the identity
  // even at alpha 0.5.
  morph.Reset(std::vector<float>(257, 3.0f), std::vector<float>(258, 4.0f));
  morph.Update(0.5f);
  EXPECT_EQ(morph.Homography(), maths::Matrix33(1.0f));
  EXPECT_EQ(morph.GetInterHomographyMat(), maths::Matrix33(1.0f));
  EXPECT_EQ(morph.GetInverseInterHomographyMat(), maths::Matrix33(1.0f));
}

}  // namespace
}  // namespace glimmora::face::tolmi
