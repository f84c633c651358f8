// The head's part models over the node wrappers: attaching, failed meshes, the face's weight
// corrections and targets, blend-shape parts driven through `attach`, the eyes' gaze, the lower
// teeth following the jaw, the stationary props' rules and the animation part.
#include <gtest/gtest.h>

#include <cmath>

#include "avatar/emoji/parts/animation.h"
#include "avatar/emoji/parts/bsmodel.h"
#include "avatar/emoji/parts/eye.h"
#include "avatar/emoji/parts/face.h"
#include "avatar/emoji/parts/lowerteeth.h"
#include "avatar/emoji/parts/stationary.h"
#include "parts_fixture.h"
#include "platform/tamrixcore/engine_constants.h"
#include "render/nodes/blendshape_node.h"

namespace glimmora::avatar::emoji::testing {
namespace {

using namespace parts;

constexpr float kDeg = 3.14159265358979f / 180.0f;
const tamrixcore::BoundingBox kBox{{-1, -1, -2001}, {1, 1, -2000}};

// The first vertex of a node's mesh as drawn now.
maths::vector3 FirstVertex(const model& part) {
  // The cast is null for a part that failed to load or whose node is no RenderNode, so callers
  // assert part.node or use a part they know has loaded. The result is a copy of three floats,
  // which lets a test keep the rest position while later updates rewrite the stream.
  auto* render = dynamic_cast<render::RenderNode*>(part.node.get());
  const auto& data = render->render->GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION)->data;
  return {data[0], data[1], data[2]};
}

class PartModelsTest : public PartsTest {
 protected:
  // Builds a root face, with no parent, over two targets. The text given to Targets has to close
  // the blendshape object itself, which is why it ends in two braces: one for "correct", one for
  // "blendshape". Whatever comes in through extra therefore lands at the top level of the entry.
  std::unique_ptr<face> Face(const std::string& extra = "") {
    auto part = std::make_unique<face>(queue, materials);
    part->CreateModel(Json(MeshEntry(Targets(R"(["jawOpen", "mouthSmile"], "correct": {"jawOpen": 1.5}})") +
                                     (extra.empty() ? "" : ", " + extra))),
                      nullptr, kBox, value::Value());
    return part;
  }
};

TEST_F(PartModelsTest, PartsHangUnderTheFaceAndAFailedMeshIsNeitherAttachedNorAnythingElse) {
  std::unique_ptr<face> head = Face();
  ASSERT_TRUE(head->node);
  eye left(queue, materials), broken(queue, materials);
  left.CreateModel(Json(MeshEntry()), head.get(), kBox, value::Value());
  {
    // The capture lives only in this block, so the error it finds can come only from loading the
    // broken part.
    corelib::LogCapture log;
    broken.CreateModel(Json(R"({"mesh": "missing.mesh"})"), head.get(), kBox, value::Value());
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "3D Emoji load failed: missing.mesh"));
  }
  EXPECT_FALSE(broken.node);
  // The list holds the parts that loaded, so the broken eye, though created with the same parent,
  // must not appear in it.
  ASSERT_EQ(head->GetAttachedModels(), std::vector<model*>{&left});
  EXPECT_EQ(left.node->node->GetParent(), head->node->node);

  // Loaded parts stay hidden until shown; the failed one takes every call and does nothing.
  auto* render = dynamic_cast<render::RenderNode*>(left.node.get());
  EXPECT_FALSE(render->isshow);
  left.SetShow(true);
  EXPECT_TRUE(render->isshow);
  // The record holds a single weight, so the size check further down shows that the broken part's
  // AdjustWeight neither added nor removed an entry.
  EmojiData record = Record({{"jawOpen", 0.5f}});
  broken.SetShow(true);
  broken.SetBindBox(kBox);
  broken.AdjustWeight(record.weights_dict);
  broken.UpdateModel(&record, 0.1);
  broken.Release();
  EXPECT_EQ(record.weights_dict.size(), 1u);
  // Still the identity (w comes first): the calls on the broken part did not reach its sibling.
  EXPECT_EQ(left.node->GetLocalRotation(), maths::Quaternion(1, 0, 0, 0));
  left.UpdateModel(nullptr, 0.1);  // no record: nothing

  // The child is released first, then its parent, then the child once more, so Release has to
  // stand a second call on the same part.
  left.Release();
  head->Release();
  EXPECT_TRUE(render::IsGone(head->node->node));
  left.Release();  // gone with its parent already: not deleted again
}

TEST_F(PartModelsTest, TheFaceCorrectsWeightsWithoutALowerBoundAndSkipsNamesTheRecordLacks) {
  // The product of factor and weight is capped at 1 but has no floor: 1.5 * 0.8 = 1.2 becomes 1,
  // 1.5 * 0.4 stays 0.6, and -1 * 0.4 passes through as -0.4.
  struct Case {
    double factor;
    float weight, want;
  } cases[] = {{1.5, 0.8f, 1.0f}, {1.5, 0.4f, 0.6f}, {-1.0, 0.4f, -0.4f}, {0.5, 1.0f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    SCOPED_TRACE(c.weight);
    face part(queue, materials);
    // The correction also names mouthSmile, which the weights below do not hold. The two closing
    // braces end "correct" and then "blendshape".
    part.CreateModel(Json(MeshEntry(Targets(R"(["jawOpen"], "correct": {"jawOpen": )" +
                                            std::to_string(c.factor) + ", \"mouthSmile\": 2}}"))),
                     nullptr, kBox, value::Value());
    ASSERT_TRUE(part.node);
    Weights weights = {{"jawOpen", c.weight}};
    part.AdjustWeight(weights);
    EXPECT_NEAR(weights["jawOpen"], c.want, 1e-6f);
    // Looked up with count, because operator[] would insert the very name whose absence is being
    // checked.
    EXPECT_EQ(weights.count("mouthSmile"), 0u);
    part.Release();
  }
}

TEST_F(PartModelsTest, FaceTargetsFollowTheWeightsOfTheirNamesAndTheFixedTurnAndScaleEveryFrame) {
  std::unique_ptr<face> head = Face(R"("rot": [10, 20, 30], "scale": [2, 2, 2])");
  ASSERT_TRUE(head->node);
  // Nothing in this entry sets either closing weight, so both values here are defaults.
  EXPECT_EQ(head->start_close_weight, 1.0);
  EXPECT_EQ(head->end_close_weight, 1.0);
  // Has to be read before the first update, which moves the vertices.
  const maths::vector3 rest = FirstVertex(*head);
  EmojiData record = Record({{"jawOpen", 0.5f}});  // no mouthSmile: its target weighs 0
  head->UpdateModel(&record, 0.1);
  const maths::vector3 moved = FirstVertex(*head);
  // jawOpen.mesh lies one unit up, so weight 0.5 lifts the vertex by 0.5. The entry's 1.5
  // correction would have made it 0.75, but that belongs to AdjustWeight, which is not called
  // here: UpdateModel draws the weights as it finds them.
  EXPECT_NEAR(moved.y - rest.y, 0.5f, 1e-5f);
  EXPECT_NEAR(moved.x - rest.x, 0.0f, 1e-5f);
  const maths::Quaternion turn = head->node->GetLocalRotation();
  // Compares where the two turns send the z axis rather than the quaternions themselves, since a
  // quaternion and its negative are the same turn.
  EXPECT_NEAR(glm::distance(turn * maths::vector3(0, 0, 1),
                            emojiUtility::DegreeToYawPitchRoll({10, 20, 30}) * maths::vector3(0, 0, 1)),
              0.0f, 1e-5f);
  EXPECT_EQ(head->node->GetLocalScale(), maths::vector3(2.0f));
  // Overwriting the scale between two updates tells a scale written in every update from one set
  // only at load.
  head->node->SetLocalScale(maths::vector3(1.0f));
  head->UpdateModel(&record, 0.1);
  EXPECT_EQ(head->node->GetLocalScale(), maths::vector3(2.0f));
  head->Release();
}

TEST_F(PartModelsTest, AnEyelashTakesItsAttachNamesOnlyWhenAttachedToABlendShapePart) {
  std::unique_ptr<face> head = Face();
  // The names text closes the blendshape object after the model list, so "attach" is a key of the
  // entry itself and not of the block.
  const std::string lash =
      MeshEntry(Targets(R"(["jawOpen", "mouthSmile"]}, "attach": ["eyeBlink_L", "eyeBlink_R"])"));
  // Both lashes are made from the same entry and differ only in their parent: the face has blend
  // shapes, the plain eye has none.
  bsmodel eyelash(queue, materials), loose(queue, materials);
  eyelash.CreateModel(Json(lash), head.get(), kBox, value::Value());
  eye plain(queue, materials);
  plain.CreateModel(Json(MeshEntry()), head.get(), kBox, value::Value());
  loose.CreateModel(Json(lash), &plain, kBox, value::Value());
  EXPECT_EQ(eyelash.attached_blendshapes, (std::vector<std::string>{"eyeBlink_L", "eyeBlink_R"}));
  EXPECT_TRUE(loose.attached_blendshapes.empty());

  const maths::vector3 rest = FirstVertex(eyelash);
  // jawOpen is at full weight although the lash's first target bears that name. The vertex rises
  // by 0.25 and not by 1, so an attached lash weighs its targets by the attach names, matched by
  // position, and no longer by its own.
  EmojiData record = Record({{"eyeBlink_L", 0.25f}, {"eyeBlink_R", 0.5f}, {"jawOpen", 1.0f}});
  eyelash.UpdateModel(&record, 0.1);
  const maths::vector3 moved = FirstVertex(eyelash);
  EXPECT_NEAR(moved.y - rest.y, 0.25f, 1e-5f);  // target 1 (jawOpen.mesh, +y) by eyeBlink_L
  EXPECT_NEAR(moved.x - rest.x, 1.0f, 1e-5f);   // target 2 (mouthSmile.mesh, +2x) by eyeBlink_R
  // The same part is updated again, so weights left over from the previous record would show up as
  // a shift from rest.
  EmojiData none = Record({{"jawOpen", 1.0f}});
  eyelash.UpdateModel(&none, 0.1);  // absent attach names weigh 0
  EXPECT_NEAR(glm::distance(FirstVertex(eyelash), rest), 0.0f, 1e-5f);
  head->Release();
}

TEST_F(PartModelsTest, EyesTurnTowardTheScaledGaze) {
  // Only x and y of the gaze are scaled, and z is rebuilt to give unit length. In the third case
  // 0.6 * 0.5 = 0.3, so z is sqrt(1 - 0.09) = sqrt(0.91), not the 0.8 given. In the last, (1.2,
  // 1.2) is longer than 1, so it is shortened to length 1 and z becomes 0.
  struct Case {
    const char* scale;
    std::optional<maths::vector3> gaze;
    maths::vector3 want;
  } cases[] = {
      {"", maths::vector3(0, 0, 0), {0, 0, 1}},
      {"", std::nullopt, {0, 0, 1}},
      {R"("dir_scale": [0.5, 0.5])", maths::vector3(0.6f, 0, 0.8f), {0.3f, 0, std::sqrt(0.91f)}},
      {R"("dir_scale": [1, 1])", maths::vector3(0, -0.6f, 0.8f), {0, -0.6f, 0.8f}},
      // Outside the unit circle: along its own direction in the image plane.
      {R"("dir_scale": [2, 2])", maths::vector3(0.6f, 0.6f, 0.5f), {std::sqrt(0.5f), std::sqrt(0.5f), 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    eye part(queue, materials);
    part.CreateModel(Json(MeshEntry(c.scale)), nullptr, kBox, value::Value());
    ASSERT_TRUE(part.node);
    EmojiData record;
    if (c.gaze)
      record.lookat = *c.gaze;
    else
      record.lookat = maths::vector3(0.0f);
    part.UpdateModel(&record, 0.1);
    // An unturned eye looks along +z, so turning that axis gives the direction to compare.
    const maths::vector3 looks = part.node->GetLocalRotation() * maths::vector3(0, 0, 1);
    EXPECT_NEAR(glm::distance(looks, c.want), 0.0f, 1e-5f);
    part.Release();
  }
}

TEST_F(PartModelsTest, LowerTeethMoveAndPitchWithTheJawFromTheirRestPosition) {
  // Each movement is a weight from the entry times one from the record. trans_jaw_left serves both
  // sides: jawLeft 1 gives x -0.1 and jawRight 1 gives +0.1. jawForward 0.5 * 0.2 moves z by 0.1,
  // and jawOpen 0.5 * 20 pitches by 10 degrees.
  const std::string jaw = R"("pos": [0, -0.5, 0.25], "trans_jaw_left": {"weight": 0.1},
      "trans_jaw_forward": {"weight": 0.2}, "rot_angle": {"weight": 20})";
  lowerteeth teeth(queue, materials);
  teeth.CreateModel(Json(MeshEntry(jaw)), nullptr, kBox, value::Value());
  ASSERT_TRUE(teeth.node);
  const maths::vector3 rest(0, -0.5f, 0.25f);
  EXPECT_EQ(teeth.trans_lowteeth, rest);
  struct Case {
    EmojiData record;
    maths::vector3 offset;
    float pitchDegrees;
  } cases[] = {
      {Record({{"jawLeft", 1}}), {-0.1f, 0, 0}, 0},
      {Record({{"jawRight", 1}}), {0.1f, 0, 0}, 0},
      {Record({{"jawForward", 0.5f}, {"jawOpen", 0.5f}}), {0, 0, 0.1f}, 10},
      {Record({{"jawLeft", 1}}), {-0.1f, 0, 0}, 0},  // again: from the rest, not from the last frame
  };
  for (const Case& c : cases) {
    teeth.UpdateModel(&c.record, 0.1);
    EXPECT_NEAR(glm::distance(teeth.node->GetLocalPosition(), rest + c.offset), 0.0f, 1e-6f);
    const maths::Quaternion want = glm::angleAxis(c.pitchDegrees * kDeg, maths::vector3(1, 0, 0));
    // The absolute value of the dot product is 1 for equal turns, whichever sign the quaternion
    // has.
    EXPECT_NEAR(std::abs(glm::dot(teeth.node->GetLocalRotation(), want)), 1.0f, 1e-6f);
  }
  teeth.Release();

  corelib::LogCapture log;
  lowerteeth incomplete(queue, materials);
  // Two of the three jaw settings are missing. Such an entry is refused as a whole: no node is
  // made and an error is logged.
  incomplete.CreateModel(Json(MeshEntry(R"("trans_jaw_left": {"weight": 0.1})")), nullptr, kBox,
                         value::Value());
  EXPECT_FALSE(incomplete.node);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "lower_teeth"));
}

TEST_F(PartModelsTest, AStationaryPropHidesInTheLowerFourFifthsAndStaysHiddenUpToTheTop) {
  stationary prop(queue, materials);
  prop.CreateModel(Json(MeshEntry(R"("hide": [{"blendshape": "jawOpen", "value": [0.2, 0.7]},
      {"blendshape": "mouthSmile", "value": [0.5, 0.5]}])")),
                   nullptr, kBox, value::Value());
  ASSERT_TRUE(prop.node);
  auto* render = dynamic_cast<render::RenderNode*>(prop.node.get());
  // The steps run on one prop and depend on their order. For the range 0.2 to 0.7 hiding begins
  // only up to 0.2 + 0.8 * 0.5 = 0.6, so 0.65 leaves a shown prop shown. Once 0.5 has hidden it,
  // the same 0.65 keeps it hidden, and so does 0.7, until the weight leaves the range at 0.75. The
  // gap keeps a weight hovering near the top from making the prop flicker.
  struct Step {
    float jaw;
    bool shown;
  } steps[] = {{0.65f, true}, {0.5f, false}, {0.65f, false}, {0.7f, false},
               {0.75f, true}, {0.1f, true},  {0.3f, false},  {0.19f, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.jaw);
    EmojiData record = Record({{"jawOpen", s.jaw}, {"mouthSmile", 0.5f}});  // min >= max never hides
    prop.UpdateModel(&record, 0.1);
    // The update decides show_mesh, and SetShow then combines it with the caller's wish, so asking
    // to show does not override a hide rule. The order matters, since SetShow uses the decision
    // just made.
    prop.SetShow(true);
    EXPECT_EQ(prop.show_mesh, s.shown);
    EXPECT_EQ(render->isshow, s.shown);
  }
  // The last step left show_mesh true, so here it is the caller alone that hides the prop.
  prop.SetShow(false);
  EXPECT_FALSE(render->isshow);
  prop.Release();
}

TEST_F(PartModelsTest, AStationaryPropTurnsAndMovesByItsWeightsFromItsRest) {
  stationary prop(queue, materials);
  prop.CreateModel(Json(MeshEntry(R"("pos": [1, 1, 1],
      "rotation": {"blendshape": "jawOpen", "value": [10, 20, 30]},
      "translation": {"blendshape": "mouthSmile", "value": [0, 0.1, 0]})")),
                   nullptr, kBox, value::Value());
  ASSERT_TRUE(prop.node);
  // Repeating the same record shows that the offset is not added up: every frame must give y = 1 +
  // 0.1 * 1, where a running sum would reach 1.3 by the third.
  for (int frame = 0; frame < 3; ++frame) {
    EmojiData record = Record({{"jawOpen", 0.5f}, {"mouthSmile", 1.0f}});
    prop.UpdateModel(&record, 0.1);
    EXPECT_NEAR(glm::distance(prop.node->GetLocalPosition(), maths::vector3(1, 1.1f, 1)), 0.0f, 1e-6f);
  }
  // yaw from value[2], pitch from value[1], roll from value[3], each times the weight
  const maths::Quaternion want = glm::angleAxis(10 * kDeg, maths::vector3(0, 1, 0)) *
                                 glm::angleAxis(5 * kDeg, maths::vector3(1, 0, 0)) *
                                 glm::angleAxis(15 * kDeg, maths::vector3(0, 0, 1));
  // The indices in the note above count from one. At weight 0.5 the values 10, 20 and 30 become a
  // pitch of 5, a yaw of 10 and a roll of 15 degrees.
  EXPECT_NEAR(std::abs(glm::dot(prop.node->GetLocalRotation(), want)), 1.0f, 1e-6f);
  prop.Release();
}

TEST_F(PartModelsTest, AnAnimationPartLoopsKeepsItsCullingAndAdvancesOnlyInItsUpdate) {
  std::unique_ptr<face> head = Face();
  animation part(queue, materials);
  part.CreateModel(Json(R"({"mesh": ")" + (folder / "tongue") + R"(", "pos": [0, 0, 1]})"), head.get(), kBox,
                   value::Value::boolean(true));
  ASSERT_TRUE(part.node);
  EXPECT_TRUE(InLayer(render::RenderLayer::Sticker, part.node));
  auto* models = dynamic_cast<render::ModelNode*>(part.node.get());
  EXPECT_TRUE(models->skeletonNode->animation->GetLoop());
  const std::int64_t before = models->skeletonNode->animation->GetCurrentFrameID();
  // Passing no record is fine here: the clip runs on the frame time alone, unlike the parts that
  // draw from weights.
  part.UpdateModel(nullptr, 0.2);
  EXPECT_GT(models->skeletonNode->animation->GetCurrentFrameID(), before);
  EXPECT_EQ(head->GetAttachedModels(), std::vector<model*>{&part});
  head->Release();
}

}  // namespace
}  // namespace glimmora::avatar::emoji::testing
