// How a face warp reads its circle, anchoring and profile from its entry.
#include "sticker/deformation/warp_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "core/json/orvel_json.h"
#include "sticker/deformation/defordefined.h"
#include "value/table.h"

namespace glimmora::sticker {
namespace {

// Head units per template pixel. A box 100 wide has a half width of 50 pixels, which gives a
// radius of 50 * 0.00028755 = 0.0143775.
constexpr double kScale = 0.00028755;

// A JSON list of 256 numbers, value(i) at position i.
std::string Profile(double (*value)(int)) {
  // `value` is a plain function pointer, so a lambda that captures something cannot be passed.
  std::string list = "[";
  for (int i = 0; i < 256; ++i) list += (i ? "," : "") + std::to_string(value(i));
  return list + "]";
}

// A flat profile for tests that need a full table but do not look at its contents.
double Half(int) {
  return 0.5;
}
double Ramp(int i) {
  return i / 255.0;
}

// `extra` is pasted straight after the profile, so it has to begin with its own comma.
value::Value Entry(const std::string& indices, const std::string& extra = "",
                   const std::string& size = "[100]") {
  return core::LoadJsonString(
      value::Value("{\"transfer\": false, \"deformSize\": " + size +
                   ", \"originRef\": {\"position\": [335, 650], \"indices\": " + indices +
                   "}, \"centerOffset\": [0.5, 0.5], \"radialTable\": " + Profile(Half) + extra + "}"));
}

TEST(WarpEntry, AnchoringChoosesRadiusFactorScaleAndDepth) {
  struct Case {
    const char* indices;
    bool anchored;
    double factor, ratio, depth;
  };
  // A warp is anchored only if all its landmarks are on the contour: in [16, 45] the 45 alone is
  // enough to switch to the 1.15 radius and ratio 1. Depth is the mean over the landmarks, here
  // (0.05 + 0.0633) / 2 = 0.05665.
  const Case cases[] = {{"[0, 16, 32]", true, 1.0, 0.8, (-0.05 + 0.05 - 0.05) / 3},
                        {"[16, 45]", false, 1.15, 1.0, (0.05 + 0.0633) / 2},
                        {"[17]", true, 1.0, 0.8, 0.05 - 1.0 / 90},
                        {"[44, 52, 80]", false, 1.15, 1.0, (0.05665 + 0.02 + 0.05) / 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.indices);
    const std::optional<RadialEntry> read = ReadRadialEntry(Entry(c.indices));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->contourAnchored, c.anchored);
    // An unanchored box of 100 gives 50 * 0.00028755 * 1.15 = 0.016534.
    EXPECT_NEAR(read->circle.radius, 50 * kScale * c.factor, 1e-12);
    EXPECT_DOUBLE_EQ(read->ratiox, c.ratio);
    EXPECT_DOUBLE_EQ(read->ratioy, c.ratio);
    EXPECT_NEAR(read->circle.position.z, c.depth, 1e-6);
  }
}

TEST(WarpEntry, TheBoxCentreIsPlacedFromTheTemplateCentre) {
  // `position` is the box's corner: (335, 650) plus half of 100 each way puts the centre at (385,
  // 700), which maps to the head origin.
  const std::optional<RadialEntry> atOrigin = ReadRadialEntry(Entry("[16, 45]"));
  ASSERT_TRUE(atOrigin);
  EXPECT_FLOAT_EQ(atOrigin->circle.position.x, 0.0f);
  EXPECT_FLOAT_EQ(atOrigin->circle.position.y, 0.0f);
  // Half a radius right and half a radius down.
  const double radius = atOrigin->circle.radius;
  EXPECT_NEAR(atOrigin->circle.centerModelOffset.x, radius / 2, 1e-9);
  // The entry counts downwards as positive while the model's y points up, hence the minus sign.
  EXPECT_NEAR(atOrigin->circle.centerModelOffset.y, -radius / 2, 1e-9);

  // Only the first size counts, for both directions. With 200 the centre is (435, 750), 50 pixels
  // right of and below the origin; had the 7 been used for the height, y would not come out at -50
  // pixels.
  const std::optional<RadialEntry> wide = ReadRadialEntry(Entry("[16, 45]", "", "[200, 7]"));
  ASSERT_TRUE(wide);
  EXPECT_NEAR(wide->circle.radius, 100 * kScale * 1.15, 1e-12);
  EXPECT_NEAR(wide->circle.position.x, 50 * kScale, 1e-7);
  EXPECT_NEAR(wide->circle.position.y, -50 * kScale, 1e-7);
}

TEST(WarpEntry, APatchAtTheHeadOriginSitsAtTheFrontDepth) {
  // A patch needs neither indices nor a profile. Its radius has no 1.15 factor, and its depth is
  // fixed instead of averaged from landmarks.
  const std::optional<WarpCircle> patch = ReadPatchEntry(core::LoadJsonString(value::Value(
      R"({"transfer": true, "deformSize": [100], "originRef": {"position": [335, 650]},
          "centerOffset": [0.5, 0.5]})")));
  ASSERT_TRUE(patch);
  EXPECT_FLOAT_EQ(patch->position.x, 0.0f);
  EXPECT_FLOAT_EQ(patch->position.y, 0.0f);
  EXPECT_FLOAT_EQ(patch->position.z, 0.05f);
  EXPECT_NEAR(patch->radius, 50 * kScale, 1e-12);
  EXPECT_NEAR(patch->centerModelOffset.x, 25 * kScale, 1e-9);
  EXPECT_NEAR(patch->centerModelOffset.y, -25 * kScale, 1e-9);
}

TEST(WarpEntry, TheProfileIsStoredAsLuminance) {
  value::Value entry = Entry("[16]");
  entry.asTable()->rawset("radialTable", core::LoadJsonString(Profile(Ramp)));
  const std::optional<RadialEntry> read = ReadRadialEntry(entry);
  ASSERT_TRUE(read);
  // The conversion has to round, not truncate: 2/255 is written with six decimals as 0.007843, and
  // times 255 that is 1.999965, which must still be stored as 2.
  for (int u = 0; u < 256; ++u) EXPECT_EQ(read->profile[u], u);
}

TEST(WarpEntry, EntriesMissingWhatTheCircleNeedsMakeNoWarp) {
  // Each record breaks one thing the circle needs: size missing, size empty, position missing,
  // position with one coordinate, centre offset missing, zero size, negative size. The last is not
  // a record at all.
  const char* cases[] = {
      R"({"originRef": {"position": [0, 0], "indices": [1]}, "centerOffset": [0, 0]})",
      R"({"deformSize": [], "originRef": {"position": [0, 0], "indices": [1]}, "centerOffset": [0, 0]})",
      R"({"deformSize": [10], "originRef": {"indices": [1]}, "centerOffset": [0, 0]})",
      R"({"deformSize": [10], "originRef": {"position": [0], "indices": [1]}, "centerOffset": [0, 0]})",
      R"({"deformSize": [10], "originRef": {"position": [0, 0], "indices": [1]}})",
      R"({"deformSize": [0], "originRef": {"position": [0, 0], "indices": [1]}, "centerOffset": [0, 0]})",
      R"({"deformSize": [-4], "originRef": {"position": [0, 0], "indices": [1]}, "centerOffset": [0, 0]})",
      R"("not a record")",
  };
  for (const char* json : cases) {
    SCOPED_TRACE(json);
    // Read as patches, which ask for the least, so a refusal comes from the circle and not from a
    // missing profile.
    EXPECT_FALSE(ReadPatchEntry(core::LoadJsonString(value::Value(json))));
  }
}

TEST(WarpEntry, ARadialWarpNeedsIndicesAndAFullProfile) {
  // The profile is complete here and in the next line, so only the indices can cause the refusal:
  // an empty list has no depth to average, and -1 is no landmark.
  EXPECT_FALSE(ReadRadialEntry(Entry("[]")));
  EXPECT_FALSE(ReadRadialEntry(Entry("[-1]")));
  value::Value shortTable = Entry("[1]");
  // Two values instead of 256; a short table is refused, not stretched or padded.
  shortTable.asTable()->rawset("radialTable", core::LoadJsonString(value::Value("[0.5, 0.5]")));
  EXPECT_FALSE(ReadRadialEntry(shortTable));
}

TEST(WarpEntry, TriggerKeysAreCopiedWithDisplayFramesAsTheLoop) {
  const WarpTriggerKeys keys = ReadWarpTriggerKeys(core::LoadJsonString(
      value::Value(R"({"triggerType": 4, "displayFrames": 30, "triggerDelay": 2, "triggerStop": true})")));
  EXPECT_EQ(keys.triggerType, 4);
  // The entry's displayFrames arrives under another name, as the loop count.
  EXPECT_EQ(keys.triggerLoop, 30);
  EXPECT_EQ(keys.triggerDelay, 2);
  EXPECT_EQ(keys.triggerStop, true);
  // A nil entry is accepted and leaves all four keys unset.
  const WarpTriggerKeys none = ReadWarpTriggerKeys(value::Value());
  EXPECT_FALSE(none.triggerType || none.triggerLoop || none.triggerDelay || none.triggerStop);
}

TEST(WarpConstants, LandmarkDepths) {
  EXPECT_DOUBLE_EQ(defordefined::LandmarkDepth(0), -0.05);
  EXPECT_DOUBLE_EQ(defordefined::LandmarkDepth(7), -0.04);
  EXPECT_DOUBLE_EQ(defordefined::LandmarkDepth(16), 0.05);
  // Landmarks 7 and 25 are both nine steps from 16 but differ in depth, so the two sides of the
  // contour are not mirror images. On this side each step loses 1/90: 0.05 - 9/90 = -0.05.
  EXPECT_DOUBLE_EQ(defordefined::LandmarkDepth(25), -0.05);
  EXPECT_DOUBLE_EQ(defordefined::LandmarkDepth(46), 0.0633);
  EXPECT_DOUBLE_EQ(defordefined::LandmarkDepth(70), 0.058);
  EXPECT_DOUBLE_EQ(defordefined::LandmarkDepth(105), 0.05);
  // 32 is the last contour landmark, and 33 the first one past it.
  EXPECT_TRUE(defordefined::OnFaceContour(32));
  EXPECT_FALSE(defordefined::OnFaceContour(33));
}

}  // namespace
}  // namespace glimmora::sticker
