// The makeup loader's frames: which head target each face and each person's actions reach, face
// identity from frame to frame, the stand-by face, shared gestures and the frames that end hidden.
#include <gtest/gtest.h>

#include "feature/expression_avatar.h"
#include "makeup_fixture.h"
#include "sticker/template/facedefined.h"

namespace glimmora::beauty::testing {
namespace {

using MakeupFrames = MakeupTest;

// Asks detection for the palm (4096) so that a person showing it counts.
constexpr std::string_view kPalm =
    R"({"version": "3.0", "faceMorph": {"makeups": [{"enable": true, "name": "lips", "triggerType": 4096}]}})";

TEST_F(MakeupFrames, NothingRunsWhileNoMakeupIsLoaded) {
  // A face is there to be handled, so only the missing makeup can explain that no element is
  // built.
  source->faces = {FaceAt(0, 0)};
  Frame();
  EXPECT_TRUE(journal.built.empty());
  EXPECT_FALSE(makeup.isInitialize);
}

TEST_F(MakeupFrames, FacesKeepTheirHeadTargetsWhileLandmark47StaysInTheirLastRectangle) {
  ASSERT_TRUE(Load(1, kOverlay));
  // Landmark 47 sits at each face's centre. The remembered rectangles span x from -0.7 to -0.3 and
  // from 0.3 to 0.7, with y from -0.2 to 0.2 in both.
  const auto left = FaceAt(-0.5f, 0), right = FaceAt(0.5f, 0);
  source->faces = {left, right};
  Frame();
  EXPECT_EQ(LastFace(1), left);
  EXPECT_EQ(LastFace(2), right);
  EXPECT_TRUE(makeup.HeadTarget(1).isshow);
  EXPECT_TRUE(makeup.HeadTarget(2).isshow);
  EXPECT_FALSE(makeup.HeadTarget(3).isshow);

  // Detected in swapped order and moved a little: each stays on its head target.
  const auto right2 = FaceAt(0.45f, 0.05f), left2 = FaceAt(-0.55f, -0.05f);
  // Landmark 47 of right2, (0.45, 0.05), falls in the second rectangle and that of left2, (-0.55,
  // -0.05), in the first.
  source->faces = {right2, left2};
  Frame();
  EXPECT_EQ(LastFace(1), left2);
  EXPECT_EQ(LastFace(2), right2);
  // Indexed by detection order, with head targets counted from 1: the first detected face goes to
  // target 2, the second to target 1.
  EXPECT_EQ(makeup.idxlut, (std::vector<std::optional<std::size_t>>{2, 1}));
  // This array counts from 0, so entry 1 belongs to head target 2. It already holds the landmark
  // of the current frame, against which the next frame is matched.
  ASSERT_TRUE(makeup.headtargetInfo[1].keypoint);
  EXPECT_FLOAT_EQ(makeup.headtargetInfo[1].keypoint->x, 0.45f);

  // An empty face list empties the slots: the faces start again in detection order.
  source->faces = {};
  // The empty frame is what breaks the identity. Without it the same two faces would match their
  // old rectangles and stay on targets 2 and 1.
  Frame();
  EXPECT_TRUE(makeup.idxlut.empty());
  source->faces = {right2, left2};
  Frame();
  EXPECT_EQ(LastFace(1), right2);
  EXPECT_EQ(LastFace(2), left2);
}

TEST_F(MakeupFrames, TwoFacesInOneLastRectangleShareItsHeadTargetTheLaterOneKept) {
  ASSERT_TRUE(Load(1, kOverlay));
  source->faces = {FaceAt(0, 0)};
  Frame();
  // Both centres lie inside the first frame's rectangle, which spans -0.2 to 0.2, so each face
  // matches slot 1. The later face, b, overwrites what a left there, and a is not moved to a free
  // slot.
  const auto a = FaceAt(0.05f, 0), b = FaceAt(-0.05f, 0);
  source->faces = {a, b};
  Frame();
  EXPECT_EQ(makeup.idxlut, (std::vector<std::optional<std::size_t>>{1, 1}));
  EXPECT_EQ(LastFace(1), b);
  ASSERT_TRUE(makeup.headtargetInfo[0].keypoint);
  EXPECT_FLOAT_EQ(makeup.headtargetInfo[0].keypoint->x, -0.05f);
  EXPECT_FALSE(makeup.headtargetInfo[1].taken);
  // Null here means that head target 2 had no face update.
  EXPECT_EQ(LastFace(2), nullptr);
}

TEST_F(MakeupFrames, FacesBeyondTheHeadCountGetNoHeadTarget) {
  // The overlay list is empty, yet the head target still has a type-1 element that receives the
  // face.
  ASSERT_TRUE(Load(1, R"({"maxHeadCount": 1, "faceMorph": {"makeups": []}})"));
  const auto first = FaceAt(-0.5f, 0), second = FaceAt(0.5f, 0);
  source->faces = {first, second};
  Frame();
  // The second face gets no entry at all, not an empty one.
  EXPECT_EQ(makeup.idxlut.size(), 1u);
  EXPECT_EQ(LastFace(1), first);
  EXPECT_FALSE(makeup.HeadTarget(2).isshow);
}

TEST_F(MakeupFrames, AWantedActionWithoutAFaceFeedsTheStandByFaceFarAwayAndTheFrameEndsHidden) {
  ASSERT_TRUE(Load(1, kPalm));
  source->faces = {};
  // One list per person: only person one shows the palm, so only head target 1 is fed and target 2
  // gets no update.
  source->actions = {{Action(4096)}, {}, {}};
  Frame();
  const auto element = Element(1, 1);
  ASSERT_EQ(element->updates.size(), 1u);
  const sticker::HeadState& state = element->updates.back();
  // The pointer is compared, so the element must receive the loader's own stand-by face and not a
  // copy.
  EXPECT_EQ(state.face, makeup.GetNilFaceInfo());
  ASSERT_TRUE(state.position);
  EXPECT_EQ(*state.position, maths::vector3(-10000.0f, -10000.0f, -10000.0f));
  EXPECT_EQ(element->updateActions.back(), (std::vector<std::int64_t>{4096}));
  EXPECT_TRUE(Element(2, 1)->updates.empty());
  for (std::size_t i = 1; i <= 3; ++i) {
    EXPECT_FALSE(makeup.HeadTarget(i).isshow) << i;
    EXPECT_FALSE(makeup.Transition(i).isshow()) << i;
  }
  // Shown during the frame, hidden at its end.
  EXPECT_EQ(element->shows, (std::vector<bool>{true, false}));
}

TEST_F(MakeupFrames, TheStandByFaceIsTheTemplateFarOutsideTheView) {
  const auto& face = makeup.GetNilFaceInfo();
  const sticker::facedefined::FaceTemplate& templ = sticker::facedefined::Template();
  ASSERT_EQ(face->Keypoint.size(), static_cast<std::size_t>(sticker::facedefined::facePointCount));
  const auto first = sticker::facedefined::PointAt(templ.faceTexPoints, 0);
  // The template's canvas point is scaled by the canvas size and then moved by -10 on both axes: a
  // point halfway across gives 0.5 - 10 = -9.5.
  EXPECT_FLOAT_EQ(face->Keypoint[0].x, float(first.x / templ.cavasSize.width - 10));
  EXPECT_FLOAT_EQ(face->Keypoint[0].y, float(first.y / templ.cavasSize.height - 10));
  EXPECT_EQ(makeup.GetNilFaceInfo(), face);  // made once and kept
}

TEST_F(MakeupFrames, WhileTheAvatarHoldsA3DAvatarMakeupIsHiddenEveryFrame) {
  ASSERT_TRUE(Load(1, kOverlay));
  runtime::Current().Get<feature::ExpressionAvatar>().emoji3d = value::Value::boolean(true);
  source->faces = {FaceAt(0, 0)};
  // Two frames show that hiding is repeated every time and not only when the avatar appears.
  for (int frame = 0; frame < 2; ++frame) {
    Frame();
    EXPECT_FALSE(makeup.HeadTarget(1).isshow);
  }
  EXPECT_EQ(Element(1, 1)->updates.size(), 2u);  // updated all the same
  // Clearing the value is enough for the next frame to show the makeup again; nothing is reloaded.
  runtime::Current().Get<feature::ExpressionAvatar>().emoji3d = value::Value();
  Frame();
  EXPECT_TRUE(makeup.HeadTarget(1).isshow);
}

TEST_F(MakeupFrames, PersonOnesHandGesturesJoinTheListsOfTheOtherShownPersonsForTheFrame) {
  ASSERT_TRUE(Load(1, kOverlay));
  source->faces = {FaceAt(-0.5f, 0), FaceAt(0.5f, 0)};
  // The palm is a hand gesture and is shared; action 4 is not, so it must stay with person one.
  const auto palm = Action(4096), mouth = Action(4);
  source->actions = {{palm, mouth}, {}, {}};
  Frame();
  // In place: the frame's own lists, person 3 beyond showcount untouched.
  ASSERT_EQ(source->actions[1].size(), 1u);
  // The same action object is added to the second list, not a copy of it.
  EXPECT_EQ(source->actions[1][0], palm);
  EXPECT_TRUE(source->actions[2].empty());
  EXPECT_EQ(Element(2, 1)->updateActions.back(), (std::vector<std::int64_t>{4096}));
  // Person one's own list keeps both actions in their order.
  EXPECT_EQ(Element(1, 1)->updateActions.back(), (std::vector<std::int64_t>{4096, 4}));
}

TEST_F(MakeupFrames, ReleasingATypeLeavesTheOthersRunning) {
  ASSERT_TRUE(Load(1, kOverlay));
  ASSERT_TRUE(Load(2, kOverlay));
  // Released before the first frame, so the type-1 element must have no updates at all. The
  // journal still holds it, which lets the test look at it after the release.
  makeup.ReleaseMakeup(1);
  source->faces = {FaceAt(0, 0)};
  Frame();
  EXPECT_TRUE(Element(1, 1)->updates.empty());
  EXPECT_EQ(Element(1, 2)->updates.size(), 1u);
}

}  // namespace
}  // namespace glimmora::beauty::testing
