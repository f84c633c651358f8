// The sticker entry's frames: which head target each face and each person's actions reach on the
// two frame paths, face identity over the three slots, gesture sharing and the stand-by face.
#include <gtest/gtest.h>

#include "entry_fixture.h"
#include "sticker/agent/effect_agent.h"
#include "sticker/haircolor/hair_render_target.h"

namespace glimmora::sticker::testing {
namespace {

// The version is a string here and a number in the next package; the parts are the same, so a
// difference between the two runs comes from the version. The hat goes to the head targets, the
// background to the shared container.
constexpr std::string_view kVersion3 =
    R"({"version": "3.0", "parts": {"hat": {"positionType": 1, "triggerType": 4096},
    "bg": {"positionType": 65536}}})";
constexpr std::string_view kVersion1 =
    R"({"version": 1, "parts": {"hat": {"positionType": 1, "triggerType": 4096},
    "bg": {"positionType": 65536}}})";

class FrameTest : public EntryTest {
 protected:
  // The face the head target's element got in its last update.
  std::shared_ptr<detection::faceinfo> LastFace(std::int64_t head) const {
    // Null if the head has no parts manager or was never updated. A head that is no longer updated
    // still answers with its old face, so a test for a vanished face has to look at isshow
    // instead.
    const auto manager = On(ElementKind::Parts, head);
    return manager && !manager->updates.empty() ? manager->updates.back().face : nullptr;
  }
};

TEST_F(FrameTest, FacesKeepTheirSlotsWhileTheNoseStaysInThePreviousBox) {
  ASSERT_TRUE(Load(kVersion3));
  // The boxes reach 0.2 to each side of the nose: x from -0.7 to -0.3 and from 0.3 to 0.7, so they
  // don't overlap.
  const auto left = FaceAt(-0.5f, 0), right = FaceAt(0.5f, 0);
  source->faces = {left, right};
  Frame();
  EXPECT_EQ(LastFace(1), left);
  EXPECT_EQ(LastFace(2), right);

  // Detected in swapped order and moved a little: each stays on its head target.
  const auto right2 = FaceAt(0.45f, 0.05f), left2 = FaceAt(-0.55f, -0.05f);
  // The new noses at x 0.45 and -0.55 are still inside the boxes of the first frame, which decides
  // the slots despite the swapped order.
  source->faces = {right2, left2};
  Frame();
  EXPECT_EQ(LastFace(1), left2);
  EXPECT_EQ(LastFace(2), right2);
  ASSERT_EQ(entry.idxlut.size(), 2u);
  // Indexed by detection order, with slots counted from 0: the first detected face holds slot 1,
  // which is head target 2.
  EXPECT_EQ(entry.idxlut[0], 1);
  EXPECT_EQ(entry.idxlut[1], 0);

  // A new face, first in detection order, takes the lowest free slot.
  const auto middle = FaceAt(0, 0.6f);
  // The nose at (0, 0.6) is outside both stored boxes, so this face matches no slot and takes slot
  // 2, head target 3.
  source->faces = {middle, right2, left2};
  Frame();
  EXPECT_EQ(LastFace(1), left2);
  EXPECT_EQ(LastFace(2), right2);
  EXPECT_EQ(LastFace(3), middle);

  // After a frame without a face the slots start again in detection order.
  source->faces = {};
  // Without this empty frame right2 would match its old box and stay on head target 2.
  Frame();
  source->faces = {right2, left2};
  Frame();
  EXPECT_EQ(LastFace(1), right2);
  EXPECT_EQ(LastFace(2), left2);
  EXPECT_FALSE(entry.HeadTarget(3).isshow);
}

TEST_F(FrameTest, TwoNosesInOneOldBoxDoNotShareAHeadTarget) {
  ASSERT_TRUE(Load(kVersion3));
  source->faces = {FaceAt(0, 0)};
  Frame();
  // Both noses lie in the stored box, x from -0.2 to 0.2. The first in detection order keeps slot
  // 0 and the other has to take a free one.
  const auto a = FaceAt(0.05f, 0), b = FaceAt(-0.05f, 0);
  source->faces = {a, b};
  Frame();
  EXPECT_EQ(LastFace(1), a);
  EXPECT_EQ(LastFace(2), b);
}

TEST_F(FrameTest, APalmOfPersonOneReachesTheOthersInVersionThreeOnly) {
  for (std::string_view config : {kVersion3, kVersion1}) {
    const bool version3 = config == kVersion3;
    SCOPED_TRACE(version3 ? "3.0" : "1");
    // Drops the managers of the previous turn, so that On can't answer with one of them.
    journal.built.clear();
    ASSERT_TRUE(Load(config));
    source->faces = {FaceAt(-0.6f, 0), FaceAt(0, 0), FaceAt(0.6f, 0)};
    source->actions = detection_sources::PersonActions(3);
    // Only person one acts. The list expected for heads 2 and 3 is exactly 4096, so the other
    // code, 2, must stay with person one.
    source->actions[0] = {Action(4096), Action(2)};
    Frame();
    for (std::int64_t head = 2; head <= 3; ++head) {
      const auto& codes = On(ElementKind::Parts, head)->updateActions.back();
      EXPECT_EQ(codes == std::vector<std::int64_t>{4096}, version3) << head;
    }
    EXPECT_EQ(source->actions[1].size(), 0u);  // detection's own lists are left as they were
    entry.ReleaseResource();
  }
}

TEST_F(FrameTest, AnActionWithoutAFaceShowsTheHeadsAtTheFarPosition) {
  for (std::string_view config : {kVersion3, kVersion1}) {
    SCOPED_TRACE(config == kVersion3 ? "3.0" : "1");
    journal.built.clear();
    ASSERT_TRUE(Load(config));
    source->faces = {};
    source->actions = detection_sources::PersonActions(3);
    // Persons one and two act and person three doesn't, so two heads are to be shown and the third
    // is to stay hidden.
    source->actions[0] = {Action(4096)};
    source->actions[1] = {Action(4096)};
    Frame();
    for (std::size_t i = 1; i <= 2; ++i) {
      EXPECT_TRUE(entry.HeadTarget(i).isshow) << i;
      const HeadState& state = On(ElementKind::Parts, static_cast<std::int64_t>(i))->updates.back();
      EXPECT_EQ(state.face, entry.GetNilFaceInfo());
      ASSERT_TRUE(state.position.has_value());
      // The far position has to reach both the state handed to the elements and the head's own
      // node.
      EXPECT_EQ(*state.position, maths::vector3(-10000.0f));
      EXPECT_EQ(entry.HeadTarget(i).head->GetLocalPosition(), maths::vector3(-10000.0f));
    }
    EXPECT_FALSE(entry.HeadTarget(3).isshow);
    const HeadState& shared = On(ElementKind::Parts, 0)->updates.back();
    EXPECT_EQ(shared.face, entry.GetNilFaceInfo());
    // The shared container gets the stand-by face too, but no position, since it belongs to no
    // head.
    EXPECT_FALSE(shared.position.has_value());
    entry.ReleaseResource();
  }
}

TEST_F(FrameTest, ANumericVersionThreeTakesTheVersionThreePathWithVersionOneClasses) {
  ASSERT_TRUE(Load(R"({"version": 3, "parts": {"hat": {"positionType": 1}}})"));
  // The number 3 selects the frame path through entry.version, yet the managers are still
  // requested with version3 off.
  EXPECT_FALSE(On(ElementKind::Parts, 1)->request().version3);
  EXPECT_EQ(entry.version, 3.0);
  auto& hair = runtime::Current().Get<hairtarget>();
  hair.Enable();  // as a hair colour element leaves it, so that its SetShow takes effect
  hair.Update(nullptr, nullptr);
  source->faces = {FaceAt(0, 0)};
  Frame();
  EXPECT_EQ(hair.isShow, true);  // only the version-3 frame shows it
  entry.ReleaseResource();

  ASSERT_TRUE(Load(R"({"version": 2, "parts": {"hat": {"positionType": 1}}})"));
  source->faces = {};
  Frame();
  EXPECT_EQ(hair.isShow, true);  // untouched by the version-1 frame
}

TEST_F(FrameTest, TheVersionOnePathFixUpdatesAndFollowsDetectionOrder) {
  ASSERT_TRUE(Load(R"({"version": 1, "change_hair_color": {}, "parts": {"hat": {"positionType": 1}}})"));
  const auto a = FaceAt(0.5f, 0), b = FaceAt(-0.5f, 0);
  source->faces = {a, b};
  Frame();
  source->faces = {b, a};
  Frame();
  // The faces swapped places in the detection list and the heads swap with them: no box of the
  // earlier frame is consulted here.
  EXPECT_EQ(LastFace(1), b);
  EXPECT_EQ(LastFace(2), a);
  // One call for each of the two frames, not one for each face.
  EXPECT_EQ(journal.Count("haircolor.FixUpdate"), 2u);
  EXPECT_FALSE(entry.HeadTarget(3).isshow);
}

TEST_F(FrameTest, VersionThreeHeadsAreUpdatedBeforeTheirTransitions) {
  ASSERT_TRUE(Load(R"({"version": "3.0", "soundParts": {"ding": {"triggerType": 2}},
      "transitions": {"start": {"conditions": [{"triggers": "H.eye_blink.appear"}],
                                "targets": [{"targetPart": "ding", "targetState": "playing"}]}}})"));
  source->faces = {FaceAt(0, 0)};
  source->actions = detection_sources::PersonActions(3);
  // Code 2 is the action behind H.eye_blink.appear, the transition's only condition.
  source->actions[0] = {Action(2)};
  Frame();
  EffectAgent* ding = entry.HeadTarget(1).getAsset("ding");
  ASSERT_NE(ding, nullptr);
  // One frame has to be enough: the sound could not be playing yet if the transition had been
  // evaluated before its head received the action.
  EXPECT_EQ(ding->GetState(), AgentState::Playing);
  EXPECT_TRUE(entry.Transition(1).isshow());
  EXPECT_FALSE(entry.Transition(2).isshow());
}

TEST_F(FrameTest, TheStandByFaceLiesFarOutsideTheScreenAndIsBuiltOnce) {
  const auto& face = entry.GetNilFaceInfo();
  ASSERT_EQ(face->Keypoint.size(), 106u);
  // The screen spans -1 to 1 on both axes, so a landmark below -1 on both can't be on it.
  for (const auto& p : face->Keypoint) {
    EXPECT_LT(p.x, -1.0f);
    EXPECT_LT(p.y, -1.0f);
  }
  EXPECT_EQ(face->GetRotation(), maths::vector3(0.0f));
  EXPECT_EQ(face->GetRect(), maths::vector4(0.0f));
  // This compares the shared pointers, not the contents; other tests rely on it when they check a
  // state's face against GetNilFaceInfo.
  EXPECT_EQ(entry.GetNilFaceInfo(), face);
}

TEST_F(FrameTest, ActiveActionCountCountsPersonsWithARequestedAction) {
  ASSERT_TRUE(Load(kVersion1));
  detection_sources::PersonActions actions(3);
  EXPECT_EQ(entry._ActiveActionCount(actions), 0);
  // Person one has two codes but counts once, and of the two only 4096 is requested by the
  // package. With person three that makes 2.
  actions[0] = {Action(2), Action(4096)};
  actions[2] = {Action(4096)};
  EXPECT_EQ(entry._ActiveActionCount(actions), 2);
  // 8192 is in no trigger of the package, so person two adds nothing.
  actions[1] = {Action(8192)};
  EXPECT_EQ(entry._ActiveActionCount(actions), 2);
}

}  // namespace
}  // namespace glimmora::sticker::testing
