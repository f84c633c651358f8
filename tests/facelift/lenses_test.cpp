// The push lens and the oblique elliptic scale lens, against their formulas, at their borders and
// where the formulas would divide by zero.
#include <gtest/gtest.h>

#include <cmath>

#include "facelift/ellipse_len.h"
#include "facelift/len.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

const Point kLevel(1.0f, 0.0f);

bool Finite(const LensWarp& warp) {
  return std::isfinite(warp.displacement.x) && std::isfinite(warp.displacement.y);
}

// A lens from (0, 0) towards (0.5, 0): source and target 0.5 apart along a level face.
Len LevelLens(float paramX, float paramY, float radiusfactor, float coef, float aspect = 1.0f) {
  Len lens(0, 1, paramX, paramY, radiusfactor);
  lens.InitParams(Point(0, 0), Point(0.5f, 0), kLevel, coef, aspect);
  return lens;
}

TEST(Len, KeepsItsIndicesAndPushesItsSourceTowardsTheTarget) {
  Len lens(82, 83, 0.1f, 0.0f, 0.5f);
  EXPECT_EQ(lens.GetSrcIdx(), 82u);
  EXPECT_EQ(lens.GetDstIdx(), 83u);
  // At the source r = 0: alpha = (radiusfactor^2 / (radiusfactor^2 + deltaFactor^2))^2 with
  // deltaFactor = paramX * coef = 0.1; delta = 0.1 * 0.5, deltax = -0.1 / (0.1 + 0.0001).
  lens = LevelLens(0.1f, 0.0f, 0.5f, 1.0f);
  const float alpha = std::pow(0.25f / (0.25f + 0.01f), 2.0f);
  const LensWarp warp = lens.TransformWarp(Point(0, 0), 1.0f);
  EXPECT_EQ(warp.flag, 1);
  EXPECT_NEAR(warp.displacement.x, alpha * 0.05f * (-0.1f / 0.1001f), 1e-7f);
  EXPECT_NEAR(warp.displacement.y, 0.0f, 1e-7f);
  EXPECT_LT(warp.displacement.x, 0.0f) << "the landmark minus this moves towards the target";
}

TEST(Len, AnswersNothingOutsideItsRadiusAndAtZeroStrength) {
  struct Case {
    const char* name;
    Len lens;
    Point at;
    int flag;
  } cases[] = {
      {"strength 0 at the source", LevelLens(0.1f, 0.05f, 0.5f, 0.0f), {0, 0}, 1},
      {"on the radius (0.5 x 0.5)", LevelLens(0.1f, 0.0f, 0.5f, 1.0f), {0.25f, 0}, 1},
      {"just beyond the radius", LevelLens(0.1f, 0.0f, 0.5f, 1.0f), {0.2501f, 0}, 0},
      {"a radius below 0.00001", LevelLens(0.1f, 0.0f, 0.00001f, 1.0f), {0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LensWarp warp = c.lens.TransformWarp(c.at, 1.0f);
    EXPECT_EQ(warp.flag, c.flag);
    EXPECT_EQ(warp.displacement, Point(0, 0));
  }
}

TEST(Len, MeasuresItsVerticalPartAgainstTheReferenceAspectRatio) {
  // A rolled face (f = (0.6, 0.8)) and a target straight to the right: the push along the face has a
  // vertical part, which is divided by the aspect ratio and multiplied by 1.765.
  auto pushAt = [](float aspect) {
    Len lens(0, 1, 0.1f, 0.0f, 0.5f);
    lens.InitParams(Point(0.1f, 0.2f), Point(0.6f, 0.2f), Point(0.6f, 0.8f), 1.0f, aspect);
    return lens.TransformWarp(Point(0.1f, 0.2f), aspect).displacement;
  };
  const Point reference = pushAt(Len::aspect_ratio_ref);
  const Point taller = pushAt(2.0f);
  ASSERT_NE(reference.y, 0.0f);
  EXPECT_NEAR(taller.x, reference.x, 1e-7f);
  EXPECT_NEAR(taller.y, reference.y * 1.765f / 2.0f, 1e-7f);
  // With a = 1.765 the vertical part is the plain one: the push along f, scaled as the horizontal.
  EXPECT_NEAR(reference.y / reference.x, 0.8f / 0.6f, 1e-5f);
}

TEST(Len, CoincidingPointsAndABadAspectRatioMoveNothing) {
  Len same(3, 3, 0.2f, 0.1f, 1.0f);
  same.InitParams(Point(0.1f, 0.1f), Point(0.1f, 0.1f), kLevel, 1.0f, 1.5f);
  Len flat(0, 1, 0.2f, 0.1f, 1.0f);
  flat.InitParams(Point(0, 0), Point(0.5f, 0), kLevel, 1.0f, 0.0f);
  for (const Point& p : {Point(0.1f, 0.1f), Point(0.0f, 0.0f), Point(0.2f, 0.1f)}) {
    for (const LensWarp& warp : {same.TransformWarp(p, 1.5f), flat.TransformWarp(p, 0.0f)}) {
      EXPECT_TRUE(Finite(warp));
      EXPECT_EQ(warp.displacement, Point(0, 0));
    }
  }
}

value::TablePtr Pair(double first, double second) {
  return value::Table::List({value::Num(first), value::Num(second)});
}

// An eye 0.2 wide and 0.1 tall round (0, 0), on a level face.
struct Eye {
  Point top{0, 0.05f}, bottom{0, -0.05f}, left{-0.1f, 0}, right{0.1f, 0};
};

TEST(EllipseLen, ClampsTheEyesEllipseRatio) {
  struct Case {
    const char* name;
    Point top, bottom;
    float expected;
  } cases[] = {
      {"closed eye", {0, 0}, {0, 0}, 5.0f},
      {"very tall eye box", {0, 2}, {0, -2}, 0.2f},
      // 0.2 / 0.1 / 1 / aspect 1.25
      {"ordinary eye", {0, 0.05f}, {0, -0.05f}, 1.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EllipseLen lens({72, 73, 55, 52}, Pair(0.3, 1.0), Pair(1.0, 0.5));
    lens.InitEyeParams(c.top, c.bottom, Point(-0.1f, 0), Point(0.1f, 0), kLevel, 1.0f, 1.25f);
    EXPECT_FLOAT_EQ(lens.ellipse_alpha, c.expected);
  }
}

TEST(EllipseLen, SetsUpTheEyeAndTheMouthFromTheirFourPoints) {
  const Eye eye;
  EllipseLen lens({72, 73, 55, 52}, Pair(0.3, 1.0), Pair(1.0, 0.5));
  EXPECT_EQ(lens.GetCornerIdx()[0], LandmarkId(72));
  lens.InitEyeParams(eye.top, eye.bottom, eye.left, eye.right, kLevel, 2.0f, 1.25f);
  // Width 0.2 x aspect 1.25; R = 0.25, r = 0.125; scale = (R - r) / r * 0.3 * 2.
  EXPECT_FLOAT_EQ(lens.R, 0.25f);
  EXPECT_FLOAT_EQ(lens.r, 0.125f);
  EXPECT_FLOAT_EQ(lens.scale, 0.6f);
  EXPECT_FLOAT_EQ(lens.r_m, 0.125f * 1.6f);
  EXPECT_EQ(lens.center, Point(0, 0));

  // The mouth: no aspect ratio, the height grown by both lips, ratio sqrt(dx / dy * factor).
  EllipseLen mouth({87, 93, 84, 90}, Pair(0.5, 2.0), Pair(1.2, 0.6));
  mouth.InitMouthParams(eye.top, eye.bottom, eye.left, eye.right, kLevel, 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(mouth.ellipse_alpha, std::sqrt(0.2f / 0.2f * 2.0f));
  EXPECT_FLOAT_EQ(mouth.R, 0.24f);
  EXPECT_FLOAT_EQ(mouth.r, 0.12f);
}

TEST(EllipseLen, ScalesItsCoreAndFadesContinuouslyToNothingAtR) {
  const Eye eye;
  EllipseLen lens({72, 73, 55, 52}, Pair(0.3, 1.0), Pair(1.0, 0.5));
  lens.InitEyeParams(eye.top, eye.bottom, eye.left, eye.right, kLevel, 1.0f, 1.0f);
  auto at = [&](float d) { return lens.WarpObliqueEllipseScale(Point(d, 0), 1.0f); };
  EXPECT_EQ(at(0.0f).displacement, Point(0, 0)) << "the centre";
  EXPECT_EQ(at(0.0f).flag, 1);
  // In the core the content is scaled by 1 + scale: the sampling point is p / (1 + scale).
  EXPECT_NEAR(at(0.05f).displacement.x, 0.05f * (1.0f / (1.0f + lens.scale) - 1.0f), 1e-7f);
  EXPECT_LT(at(0.05f).displacement.x, 0.0f) << "a positive scale enlarges";
  const float below = 0.99999f, above = 1.00001f;
  EXPECT_NEAR(at(lens.r_m * below).displacement.x, at(lens.r_m * above).displacement.x, 1e-5f) << "at r_m";
  EXPECT_NEAR(at(lens.R * below).displacement.x, 0.0f, 1e-5f) << "at R";
  EXPECT_EQ(at(lens.R * 1.01f).displacement, Point(0, 0)) << "beyond R";
  EXPECT_EQ(at(lens.R * 1.01f).flag, 1);
}

TEST(EllipseLen, ReadsTheConfigurationsOwnListsAtEachSetUp) {
  const Eye eye;
  const value::TablePtr param = Pair(0.3, 1.0);
  EllipseLen lens({72, 73, 55, 52}, param, Pair(1.0, 0.5));
  lens.InitEyeParams(eye.top, eye.bottom, eye.left, eye.right, kLevel, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(lens.scale, 0.3f);
  param->rawset(1, value::Num(0.5));
  lens.InitEyeParams(eye.top, eye.bottom, eye.left, eye.right, kLevel, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(lens.scale, 0.5f);
}

TEST(EllipseLen, AZeroInnerRadiusOrAScaleOfMinusOneMovesNothing) {
  const Eye eye;
  struct Case {
    const char* name;
    value::TablePtr param, radius;
    bool mouth;
  } cases[] = {
      {"zero inner radius", Pair(0.3, 1.0), Pair(1.0, 0.0), false},
      {"scale -1", Pair(-1.0, 1.0), Pair(1.0, 0.5), false},
      {"scale below -1", Pair(-3.0, 1.0), Pair(1.0, 0.5), false},
      {"missing lists", nullptr, nullptr, false},
      {"mouth with a negative factor", Pair(0.3, -1.0), Pair(1.0, 0.5), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EllipseLen lens({72, 73, 55, 52}, c.param, c.radius);
    if (c.mouth)
      lens.InitMouthParams(eye.top, eye.bottom, eye.left, eye.right, kLevel, 1.0f, 0.0f);
    else
      lens.InitEyeParams(eye.top, eye.bottom, eye.left, eye.right, kLevel, 1.0f, 1.0f);
    for (float d : {0.0f, 0.01f, 0.05f, 0.1f, 0.3f}) {
      const LensWarp warp = lens.WarpObliqueEllipseScale(Point(d, d), 1.0f);
      EXPECT_TRUE(Finite(warp));
      EXPECT_EQ(warp.displacement, Point(0, 0));
      EXPECT_EQ(warp.flag, 1);
    }
  }
}

}  // namespace
}  // namespace glimmora::facelift
