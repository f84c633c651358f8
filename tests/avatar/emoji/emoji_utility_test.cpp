// emojiUtility: the stepping function, the degree and jaw conversions, where SetRenderQueue files a
// node and when it switches culling off, and what loading answers and logs.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtx/euler_angles.hpp>

#include "avatar/emoji/emoji_utility.h"
#include "parts_fixture.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/material_system.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::emoji::testing {
namespace {

namespace eu = emojiUtility;

// GLM's euler_angles functions take radians, while the conversions under test take degrees, so the
// expected angles below are written as degrees times this.
constexpr float kDeg = 3.14159265358979f / 180.0f;

// The rotation as a matrix built from its Euler angles (y, then x, then z applied to the vector last
// to first), to compare with a quaternion by the vectors they turn.
void ExpectSameTurn(const maths::Quaternion& q, float yaw, float pitch, float roll) {
  const glm::mat4 m = glm::eulerAngleYXZ(yaw, pitch, roll);
  // The images of the three axes determine a rotation completely. Comparing quaternion components
  // instead would reject -q, which turns vectors exactly as q does.
  for (const maths::vector3 v : {maths::vector3(1, 0, 0), maths::vector3(0, 1, 0), maths::vector3(0, 0, 1)}) {
    const maths::vector3 want = maths::vector3(m * glm::vec4(v, 0.0f));
    const maths::vector3 got = q * v;
    EXPECT_NEAR(glm::distance(want, got), 0.0f, 1e-5f) << v.x << v.y << v.z;
  }
}

TEST(EmojiUtility, TheWeightNamesAndTheEpsilon) {
  const std::pair<const char*, const char*> names[] = {
      {eu::eyeBlinkLName, "eyeBlink_L"},    {eu::eyeBlinkRName, "eyeBlink_R"},
      {eu::jawOpenName, "jawOpen"},         {eu::jawLeftName, "jawLeft"},
      {eu::jawRightName, "jawRight"},       {eu::jawForwardName, "jawForward"},
      {eu::mouthPuckerName, "mouthPucker"}, {eu::mouthSmileName, "mouthSmile"},
      {eu::mouthLeftName, "mouthLeft"},     {eu::mouthRightName, "mouthRight"}};
  for (const auto& [name, text] : names) EXPECT_STREQ(name, text);
  // The comparison is exact and in double: a constant stored as float 0.001f would widen to a
  // slightly different value and fail.
  EXPECT_EQ(eu::EPSILON, 0.001);
}

TEST(EmojiUtility, GetStepIsZeroWithinEpsilonAndTheStepTowardTheTargetOtherwise) {
  // The answer is the whole step with a sign, not the remaining distance. From 0.5 to 0.5005 the
  // gap of 0.0005 is within EPSILON and gives 0; from 0.5 to 0.502 the gap of 0.002 gives the full
  // 0.1, although that lands past the target.
  struct Case {
    double from, to, step, want;
  } cases[] = {{0.5, 0.5005, 0.1, 0.0}, {0.5, 0.2, 0.1, -0.1},  {0.2, 0.5, 0.1, 0.1},
               {0.5, 0.4995, 0.1, 0.0}, {0.5, 0.502, 0.1, 0.1}, {1.0, -1.0, 0.25, -0.25}};
  for (const Case& c : cases)
    EXPECT_EQ(eu::GetStep(c.from, c.to, c.step), c.want) << c.from << " -> " << c.to;
}

TEST(EmojiUtility, DegreesTurnYawFromYPitchFromXAndRollFromZ) {
  // Three different angles make a swapped axis show: y = 20 is the yaw, x = 10 the pitch and z =
  // 30 the roll.
  ExpectSameTurn(eu::DegreeToYawPitchRoll({10, 20, 30}), 20 * kDeg, 10 * kDeg, 30 * kDeg);
  ExpectSameTurn(eu::DegreeToYawPitchRoll({0, 0, 0}), 0, 0, 0);
}

TEST(EmojiUtility, TheJawMovesSidewaysForwardAndPitches) {
  const eu::Weights weights = {{"jawLeft", 0.5f}, {"jawRight", 0.2f}, {"jawForward", 1.0f}};
  const maths::vector3 t = eu::TransFollowJaw(0.1, 0.1, 0.2, weights);
  // Left and right oppose each other along x, with left negative: (0.2 - 0.5) x 0.1 = -0.03.
  // Forward moves along z by 1.0 x 0.2.
  EXPECT_NEAR(t.x, -0.03f, 1e-6f);
  EXPECT_EQ(t.y, 0.0f);
  EXPECT_NEAR(t.z, 0.2f, 1e-6f);
  EXPECT_EQ(eu::TransFollowJaw(0.1, 0.1, 0.2, {}), maths::vector3(0.0f));

  ExpectSameTurn(eu::RotateFollowJaw(20, weights), 0, 0, 0);  // no "jawOpen": the identity
  // The angle is the full opening in degrees scaled by the weight: 20 x 0.5 = 10 degrees, as pitch
  // alone.
  ExpectSameTurn(eu::RotateFollowJaw(20, {{"jawOpen", 0.5f}}), 0, 10 * kDeg, 0);
}

TEST_F(PartsTest, OnlyExactlyTrueFilesInStickerAndCullingStaysOnlyForAnimations) {
  // The integer 1 and the string "true" pin down that the setting is not converted to a boolean:
  // both land in Output, just like an absent value.
  struct Case {
    const char* name;
    value::Value renderBefore;
    bool isAnimation;
    render::RenderLayer layer;
  } cases[] = {
      {"true", value::Value::boolean(true), false, render::RenderLayer::Sticker},
      {"1", value::Value::integer(1), false, render::RenderLayer::Output},
      {"\"true\"", value::Value("true"), false, render::RenderLayer::Output},
      {"absent", value::Value(), false, render::RenderLayer::Output},
      {"false", value::Value::boolean(false), true, render::RenderLayer::Output},
      {"true animated", value::Value::boolean(true), true, render::RenderLayer::Sticker},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh node, since SetRenderQueue both files the node and may change its
    // culling.
    std::shared_ptr<render::MeshNode> node = eu::CreateModel(materials, Json(MeshEntry()));
    ASSERT_TRUE(node);
    // Read before filing, because an animated node must keep whatever culling state it was loaded
    // with.
    const bool culled = node->IsRenderProperty(tamrixcore::RP_CULL);
    eu::SetRenderQueue(queue, node, c.renderBefore, c.isAnimation);
    EXPECT_TRUE(InLayer(c.layer, node));
    // Two bools that differ mean the node is in exactly one of the two layers.
    EXPECT_NE(InLayer(render::RenderLayer::Sticker, node), InLayer(render::RenderLayer::Output, node));
    EXPECT_EQ(node->IsRenderProperty(tamrixcore::RP_CULL), c.isAnimation ? culled : false);
  }
  eu::SetRenderQueue(queue, nullptr, value::Value::boolean(true), false);  // nothing to file
}

TEST_F(PartsTest, ALoadedNodeIsHiddenPlacedAndHoldsItsTexturesForTheMaterial) {
  const std::string image = folder / "white.png";
  std::shared_ptr<render::MeshNode> node =
      eu::CreateModel(materials, Json(MeshEntry(R"("texture": ")" + image + R"(", "normal": ")" + image +
                                                R"(", "pos": [0.1, 0.2, 0.3])")));
  ASSERT_TRUE(node);
  EXPECT_FALSE(node->isshow);
  EXPECT_EQ(node->GetLocalPosition(), maths::vector3(0.1f, 0.2f, 0.3f));
  ASSERT_EQ(node->ToCreateTexCache.size(), 2u);
  // From here on this local hides the fixture's member of the same name, so the last CreateModel
  // call of the test receives this reference.
  auto& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  // Asking again for a name must yield the slot that loading recorded. The entries are expected in
  // the order diffuse, then bump.
  EXPECT_EQ(node->ToCreateTexCache[0].slot,
            materials.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE"));
  EXPECT_EQ(node->ToCreateTexCache[1].slot, materials.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_BUMP"));
  // An entry without "pos" leaves the node at the origin.
  EXPECT_EQ(eu::CreateModel(materials, Json(MeshEntry()))->GetLocalPosition(), maths::vector3(0.0f));
}

TEST_F(PartsTest, FailedLoadsAnswerNothingAndOnlyFailedFilesAreLogged) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so the running test is passed in to give them its materials,
    // folder and JSON helpers.
    std::function<bool(PartsTest&)> load;
    const char* logged;  // after the prefix, or none
  } cases[] = {
      {"mesh",
       [](PartsTest& t) {
         // The double negation turns the returned pointer into the bool that the function type
         // asks for.
         return !!eu::CreateModel(
             t.materials, t.Json(R"({"mesh": "none.mesh", "render": ")" + std::string(kMaterial) + "\"}"));
       },
       "none.mesh"},
      {"blend-shape mesh",
       [](PartsTest& t) {
         return !!eu::CreateBlendshapeModel(t.materials, t.Json(R"({"mesh": "gone.mesh"})"));
       },
       "gone.mesh"},
      {"targets",
       [](PartsTest& t) {
         // An unusable target list must fail the load too, but as no file failed to load, the null
         // below expects no load-failed line.
         return !!eu::CreateBlendshapeModel(t.materials,
                                            t.Json(t.MeshEntry(t.Targets(R"(["jawOpen", "noTarget"]})"))));
       },
       nullptr},
      {"model folder",
       [](PartsTest& t) {
         return !!eu::CreateAnimationModel(t.folder / "nothing", value::Value(), true, true);
       },
       "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew before each load, so that a line logged by one case cannot satisfy the next.
    corelib::LogCapture log;
    EXPECT_FALSE(c.load(*this));
    if (c.logged) {
      // The message may name the file as the entry gave it or by its full path under the test
      // folder; either form passes.
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, std::string(eu::kLoadFailed) + c.logged) ||
                  log.Contains(corelib::LogLevel::Error, std::string(eu::kLoadFailed) + (folder / c.logged)));
    } else {
      EXPECT_FALSE(log.Contains(eu::kLoadFailed));
    }
  }
  EXPECT_FALSE(eu::LoadModel(materials, nullptr, Json(MeshEntry())));
}

TEST_F(PartsTest, AnAnimationModelIsPlacedHiddenLoopingAsAskedAndLeftStopped) {
  // Both values are tried so that a fixed loop setting cannot pass.
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop);
    std::shared_ptr<render::ModelNode> model =
        eu::CreateAnimationModel(folder / "tongue", Json("[1, 2, 3]"), loop, true);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetLocalPosition(), maths::vector3(1, 2, 3));
    EXPECT_FALSE(model->isShow);
    // Stops the test here on a null skeleton node, which the next lines dereference.
    ASSERT_TRUE(model->skeletonNode);
    EXPECT_EQ(model->skeletonNode->animation->GetLoop(), loop);
    EXPECT_NE(model->skeletonNode->animation->GetAnimationStatus(), tamrixcore::AS_PLAYING);
    EXPECT_EQ(model->GetFrameCount(), kClipFrames);
  }
}

}  // namespace
}  // namespace glimmora::avatar::emoji::testing
