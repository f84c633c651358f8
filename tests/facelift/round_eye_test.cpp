// The round-eye module on the test face: the slots it sends (also at strength 0), the landmarks it
// moves outward from the eye centres and those it leaves, its index range in every layout, and the
// editor's steps, before and after a face was drawn.
#include "facelift/round_eye.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "facelift/defined_dovra.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "support/face_fixture.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

// The defaults 1.5 and 0.6 are the radius and scale factors that reappear as plain numbers in the
// expectations below.
value::Value EyeConfig(double radius = 1.5, double scale = 0.6) {
  auto config = value::Table::Make();
  config->rawset("RoundeyeRadius", value::Num(radius));
  config->rawset("RoundeyeScale", value::Num(scale));
  return value::Value(config);
}

class RoundEyeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = testing::LoadTestFace();
    ASSERT_TRUE(loaded);
    face = *loaded;
    keypoints = face.Keypoints();
    // The module is made ready in this order: its names, then the configuration, which also fills
    // the record, then the quad, which gets its first values from that record.
    eye._InitParams(defined_dovra());
    eye.SetParams(config, record);
    eye._InitQuad(quad, record);
  }
  FaceArgs Args(const LandmarkList& points, float rate = 1.0f) const {
    // One rate is used for the whole face and for both sides, so a test changes all three
    // together.
    return FaceArgs{points, face.aspect_ratio(), config, Rates{rate, {rate, rate}}};
  }
  value::Value Sent(std::string_view slot) {
    const int id = rt.Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(slot);
    return quad.render->GetParameter(id);
  }
  maths::vector2 Vector2(std::string_view slot) {
    const value::Value v = Sent(slot);
    // Answers -9 when the slot holds no such vector. The tests expect zeros in places, so a zero
    // could not stand for a missing value.
    return v.as<maths::vector2>() ? *v.as<maths::vector2>() : maths::vector2(-9.0f);
  }
  float Vector1(std::string_view slot) {
    const value::Value v = Sent(slot);
    return v.as<maths::vector1>() ? v.as<maths::vector1>()->x : -9.0f;
  }
  // The unscaled radius of the left eye, from its centre 74 to landmark 54. R2 does the same for
  // the right eye with 77 and 59.
  float R1() const { return glm::length(keypoints[74] - keypoints[54]); }
  float R2() const { return glm::length(keypoints[77] - keypoints[59]); }

  // Declared before eye, whose initializer uses it; members are initialized in the order of their
  // declaration.
  runtime::Runtime& rt = runtime::Current();
  testing::FaceFixture face;
  LandmarkList keypoints;
  value::Value config = EyeConfig();
  ShaderParams record;
  RoundEye eye{rt};
  render::QuadNode quad;
};

TEST_F(RoundEyeTest, SetUpSendsZeroCentresRadiiAndStrength) {
  // The zeros are checked twice, in the shared record here and in the quad's slots below.
  for (std::string_view field : {"lefteyes", "righteyes", "radiuses"})
    EXPECT_EQ(*record.Get(field).as<maths::vector2>(), maths::vector2(0.0f)) << field;
  EXPECT_EQ(Vector2("UNIFORM_LEFT_EYE"), maths::vector2(0.0f));
  EXPECT_EQ(Vector2("UNIFORM_ROUNDEYE_RADIUS"), maths::vector2(0.0f));
  EXPECT_EQ(Vector1("UNIFORM_ROUNDEYE_EYECOEF"), 0.0f);
}

TEST_F(RoundEyeTest, TheDrawSendsCentresRadiiAndStrengthAlsoWhenOff) {
  struct Case {
    double coef;
    float rate;
  };
  // The radius grows with the strength and does not vanish with it: at 0 it is 1.5 * R1. The last
  // case has strength 0.8 * 0.5 = 0.4, so the radius is 1.4 * 1.5 = 2.1 times R1 and the
  // coefficient 0.6 * 0.4 = 0.24.
  for (const Case& c : {Case{0.0, 1.0f}, Case{1.0, 1.0f}, Case{0.8, 0.5f}}) {
    SCOPED_TRACE(c.coef);
    eye.SetCoef(c.coef);
    eye._DrawQuad(quad, Args(keypoints, c.rate));
    const float strength = static_cast<float>(c.coef) * c.rate;
    EXPECT_EQ(Vector2("UNIFORM_LEFT_EYE"), keypoints[74]);
    EXPECT_EQ(Vector2("UNIFORM_RIGHT_EYE"), keypoints[77]);
    const maths::vector2 radius = Vector2("UNIFORM_ROUNDEYE_RADIUS");
    EXPECT_NEAR(radius.x, R1() * (strength + 1) * 1.5f, 1e-6f);
    EXPECT_NEAR(radius.y, R2() * (strength + 1) * 1.5f, 1e-6f);
    EXPECT_NEAR(Vector1("UNIFORM_ROUNDEYE_EYECOEF"), 0.6f * strength, 1e-6f);
    // The draw leaves the unscaled radii in the module, also at strength 0. They are empty until a
    // face was drawn.
    ASSERT_TRUE(eye.r1 && eye.r2);
    EXPECT_FLOAT_EQ(*eye.r1, R1());
  }
}

TEST_F(RoundEyeTest, TheLandmarksMoveOutwardByBothEyeWarpsWithinTheirRadii) {
  eye.SetCoef(1.0);
  eye._DrawQuad(quad, Args(keypoints));
  DisplacementList list(keypoints.size());
  eye._getWarpedKeyPointsDisplacement(Args(keypoints), list);
  // At strength 1 the radii are 2 * 1.5 = 3 times the eye distances. The landmarks use 0.7 of the
  // picture's scale, 0.42 instead of 0.6.
  const float radius1 = R1() * 2.0f * 1.5f, radius2 = R2() * 2.0f * 1.5f, s = 0.7f * 0.6f;
  const float aspect = face.aspect_ratio();
  const auto inside = [&](std::size_t id, std::size_t centre, float radius) {
    const Point d = keypoints[id] - keypoints[centre];
    // The y part is multiplied by the aspect ratio before it is compared with the radius. The
    // lower limit leaves out the centre itself, which has no outward direction.
    const float r = std::hypot(d.x, d.y * aspect);
    return r < radius && r > 1e-5f;
  };
  int moved = 0;
  for (std::size_t id = 0; id < keypoints.size(); ++id) {
    SCOPED_TRACE(id);
    // Both warps start from the original landmark and their displacements are added. Chaining
    // them, with the second applied to the first one's result, would give other numbers where the
    // circles overlap.
    const Point expected =
        utils::ScaleWarp(keypoints[id], keypoints[74], radius1, s, aspect).point - keypoints[id] +
        utils::ScaleWarp(keypoints[id], keypoints[77], radius2, s, aspect).point - keypoints[id];
    const auto range = eye._getIndexRange(keypoints.size());
    const bool listed = std::find(range.begin(), range.end(), id) != range.end();
    const Point got = list[id];
    if (!listed) {
      // A landmark outside the index range must stay at exactly zero even when it lies within a
      // radius.
      EXPECT_EQ(got, Point(0.0f, 0.0f));
      continue;
    }
    EXPECT_NEAR(got.x, expected.x, 1e-6f);
    EXPECT_NEAR(got.y, expected.y, 1e-6f);
    if (inside(id, 74, radius1) || inside(id, 77, radius2)) {
      // Warped = landmark - displacement: outward from its eye centre (barely at the rim).
      const std::size_t centre = inside(id, 74, radius1) ? 74 : 77;
      const float before = glm::length(keypoints[id] - keypoints[centre]);
      // The entry is subtracted, as for any displacement in these lists, so an entry pointing
      // inward moves the landmark outward.
      const float after = glm::length(keypoints[id] - got - keypoints[centre]);
      EXPECT_GE(after, before);
      // Adds one for a move above 1e-4. Points near the rim barely move and are not counted.
      moved += after > before + 1e-4f;
    }
  }
  EXPECT_GT(moved, 8);
  EXPECT_EQ(list[74], Point(0.0f, 0.0f)) << "an eye centre stays";

  // Strength 0: nothing moves.
  eye.SetCoef(0.0);
  DisplacementList none(keypoints.size());
  eye._getWarpedKeyPointsDisplacement(Args(keypoints), none);
  for (std::size_t id = 0; id < keypoints.size(); ++id) EXPECT_EQ(none[id], Point(0.0f, 0.0f)) << id;
}

TEST_F(RoundEyeTest, TheIndexRangeOfEachLayout) {
  struct Case {
    std::size_t length, count;
  };
  // The lengths are the plain list, with forehead points, with extra points, and with both. The
  // extra points add 44 indices, the 23 forehead points none.
  for (const Case& c : {Case{106, 55}, Case{129, 55}, Case{240, 99}, Case{263, 99}}) {
    SCOPED_TRACE(c.length);
    const std::vector<std::size_t> ids = eye._getIndexRange(c.length);
    EXPECT_EQ(ids.size(), c.count);
    for (std::size_t id : ids) {
      EXPECT_LT(id, 150u) << "no forehead point";
      // In a list without extra points, index 106 is already a forehead point, so indices from 106
      // on may appear only from length 240.
      EXPECT_TRUE(id < 106 || c.length >= 240) << id;
    }
    EXPECT_EQ((std::vector<std::size_t>(ids.begin(), ids.begin() + 5)),
              (std::vector<std::size_t>{0, 1, 2, 104, 105}));
  }
}

TEST_F(RoundEyeTest, EditorEditsStoreTheirValueAndSendOnceAFaceWasDrawn) {
  eye.SetCoef(1.0);
  // Before any face: stored, nothing sent.
  eye.UpdateParaValue(quad, config, ParamEdit{0, "R", 1.2}, Args(keypoints));
  EXPECT_EQ(Vector2("UNIFORM_ROUNDEYE_RADIUS"), maths::vector2(0.0f));
  EXPECT_DOUBLE_EQ(*config.tablePointer()->rawget("RoundeyeRadius").asNumber(), 1.2);
  eye._DrawQuad(quad, Args(keypoints));
  struct Case {
    const char* attribute;
    double value;
    double radius, scale;  // what the file holds after the edit
  };
  // The edits build on each other, as the configuration keeps them: the radius 1.2 from above
  // still holds after S, and the scale 0.9 after R. X is not an attribute of this module and
  // changes neither, but still causes the values to be sent.
  for (const Case& c : {Case{"S", 0.9, 1.2, 0.9}, Case{"R", 0.8, 0.8, 0.9}, Case{"X", 5.0, 0.8, 0.9}}) {
    SCOPED_TRACE(c.attribute);
    // Puts in -1, which the module does not send here, so the check below can tell a new upload
    // from the old value.
    quad.SetParameter(
        rt.Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot("UNIFORM_ROUNDEYE_EYECOEF"),
        value::Value(maths::vector1{-1.0f}));
    eye.UpdateParaValue(quad, config, ParamEdit{0, c.attribute, c.value}, Args(keypoints, 0.5f));
    const value::Values params = eye.GetParams(config);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_DOUBLE_EQ(*params[0].tablePointer()->rawget(1).asNumber(), c.radius);
    EXPECT_DOUBLE_EQ(*params[0].tablePointer()->rawget(2).asNumber(), c.scale);
    // Strength 1.0 times rate 0.5 is 0.5, so scale 0.9 gives 0.45. The 1.5 in the radius check
    // below is strength + 1, not the configured factor: with radius 0.8 the result is 1.2 * R1.
    EXPECT_NEAR(Vector1("UNIFORM_ROUNDEYE_EYECOEF"), static_cast<float>(c.scale) * 0.5f, 1e-6f)
        << "sent again";
    EXPECT_NEAR(Vector2("UNIFORM_ROUNDEYE_RADIUS").x, R1() * 1.5f * static_cast<float>(c.radius), 1e-6f);
  }
}

TEST_F(RoundEyeTest, UpdateCoeffSwitchesOnOnlyForExactlyOne) {
  // Drawn first so that the radii are known; before a face, edits are stored without being sent.
  eye._DrawQuad(quad, Args(keypoints));
  struct Case {
    double value, coef;
  };
  // The value works as a switch: 1 turns the module on and anything else off, so 2.0 gives 0 and
  // is not clamped to 1. The second 1.0 shows that it can be turned on again.
  for (const Case& c : {Case{1.0, 1.0}, Case{0.5, 0.0}, Case{2.0, 0.0}, Case{1.0, 1.0}, Case{0.0, 0.0}}) {
    SCOPED_TRACE(c.value);
    // A new capture for each case, so that a line logged by an earlier case cannot satisfy the
    // check.
    corelib::LogCapture log;
    eye.UpdateCoeff(quad, CoeffEdit{c.value, 0.0}, Args(keypoints));
    EXPECT_EQ(eye.coef, c.coef);
    EXPECT_TRUE(log.Contains("Round Eye coef set to: " + std::string(c.coef == 1.0 ? "1" : "0")));
    EXPECT_NEAR(Vector1("UNIFORM_ROUNDEYE_EYECOEF"), 0.6f * static_cast<float>(c.coef), 1e-6f);
  }
}

TEST_F(RoundEyeTest, AConfigurationWithoutItsKeysIsLoggedAndMovesNothing) {
  // Set up before SetParams, because the missing key is reported there and not at the first draw.
  corelib::LogCapture log;
  RoundEye bare(rt);
  bare._InitParams(defined_dovra());
  ShaderParams fresh;
  // An empty table rather than an absent value: the lookup works and finds no key.
  const value::Value empty(value::Table::Make());
  bare.SetParams(empty, fresh);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "RoundeyeRadius"));
  // Full strength, so that the zeros below come from the missing configuration and not from a
  // module that is off.
  bare.SetCoef(1.0);
  const FaceArgs args{keypoints, face.aspect_ratio(), empty, Rates{}};
  bare._DrawQuad(quad, args);
  DisplacementList list(keypoints.size());
  bare._getWarpedKeyPointsDisplacement(args, list);
  for (std::size_t id = 0; id < keypoints.size(); ++id) EXPECT_EQ(list[id], Point(0.0f, 0.0f)) << id;
}

}  // namespace
}  // namespace glimmora::facelift
