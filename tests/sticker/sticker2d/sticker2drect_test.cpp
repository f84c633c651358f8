// The version-1 2D sticker on its frames: loading and playing a sequence, the probe's failure, the
// placement it draws with (the nose pin, the frozen matrix, the background's refit), showing and
// hiding, the segmentation judge and the trigger tree driving a triggered part.
#include "sticker/sticker2d/sticker2drect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "maths/yaw_pitch_roll.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "render/nodes/trans_node.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/sticker2d/placement.h"
#include "sticker/support/scripted_source.h"
#include "sticker/template/facedefined.h"
#include "sticker/vocabulary/sticker2ddefine.h"
#include "sticker_fixture.h"
#include "testing/runtime_per_test.h"

namespace glimmora::sticker::testing {
namespace {

namespace s2d = sticker2ddefine;
namespace type = s2d::positionType;

// The slot number comes from the current runtime, so this reads the right value only for a sticker
// built in that runtime. The test with two runtimes looks its slot up by hand for this reason.
value::Value Parameter(const sticker2drect& sticker, std::string_view slot) {
  const int id = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, slot);
  return sticker.render->GetParameter(id);
}

// Four floats a corner, of which the tests read the first two as x and y. The result is empty when
// the sticker has no position stream, so index it only once the quad exists.
std::vector<float> Positions(const sticker2drect& sticker) {
  const auto* found = sticker.vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION);
  return found ? found->data : std::vector<float>{};
}

// Only landmark 46 gets a place of its own; the other 105 stay at the centre. Coordinates are
// relative to the view, -1 to 1 with y upwards, and the head is unturned unless a test pushes
// another rotation.
std::shared_ptr<detection::faceinfo> FaceWithNose(float x, float y) {
  auto face = std::make_shared<detection::faceinfo>(detection::FrameSize(640, 480),
                                                    runtime::Current().Get<detection::FaceFrameSize>());
  face->Keypoint.assign(106, maths::vector2(0.0f));
  face->Keypoint[46] = {x, y};
  face->PushRotation(0, 0, 0);
  return face;
}

class Sticker2dTest : public StickerTest {
 protected:
  std::shared_ptr<sticker2drect> Parsed(const std::string& part, std::string_view json) {
    auto sticker = std::make_shared<sticker2drect>(runtime::Current(), camera);
    EXPECT_TRUE(sticker->ParseConfig(Json(json), Para(part), value::Value()));
    // The head becomes the parent node, so moving or turning it in a test moves the sticker's
    // world transform too.
    sticker->SetRootNode(head);
    return sticker;
  }
  // The head node moved to a pose in front of the main camera, and the state its target hands on.
  HeadState PoseAt(sticker2drect& /*sticker*/, const maths::vector3& position,
                   std::shared_ptr<detection::faceinfo> face = nullptr) {
    // The node and the returned state must tell of the same pose, so both get the position here.
    // The rotation is handed on as identity (w comes first) and the node's own is not touched: a
    // test that turns the head has to set both.
    head.SetLocalPosition(position);
    return HeadState{std::move(face), position, maths::Quaternion(1, 0, 0, 0), nullptr};
  }

  // The camera stands at the origin and looks down -z, so the poses in these tests have a negative
  // z. The initializer runs for each test's fixture, so no test sees another's camera.
  std::shared_ptr<render::CameraNode> camera = [] {
    auto main = std::make_shared<render::CameraNode>();
    main->CreateRealCameraProjection(0.01f, 20.0f);
    main->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    main->Recalculate();
    return main;
  }();
  // Owned by the fixture, so it outlives the stickers that the tests hold in local variables.
  render::TransNode head;
};

TEST_F(Sticker2dTest, TwentyFourMaskFramesPlayAtThirtyAndAdvanceOneFramePerUpdateAtMost) {
  WriteFrames("mask", 24, 3);
  // Trigger code 0 without a delay makes the part play by itself and follow its head's showing.
  auto sticker = Parsed("mask", PartJson(type::PosSize, 1, R"(, "triggerType": 0)"));
  ASSERT_TRUE(sticker->bParse);
  EXPECT_EQ(sticker->reader().fields().texCnt, 24);
  EXPECT_EQ(sticker->reader().fields().fps, 30.0);
  EXPECT_FALSE(sticker->isshow);  // hidden until its head shows it
  Settle();
  // 0.2 s would be six frames at 30 a second, but a version-1 sticker moves its clock by one frame
  // time at most, so that a late update skips no picture.
  sticker->Update(0.2, HeadState{});
  EXPECT_NEAR(sticker->reader().fields().accTime, 1.0 / 30, 1e-9);
  EXPECT_EQ(sticker->reader().fields().currentOrder, 1);
  sticker->SetShow(true);
  EXPECT_TRUE(sticker->isshow);
}

TEST_F(Sticker2dTest, AFolderWithoutFrameZeroFailsWithTheProbesText) {
  // The folder exists and holds two files; only their extension differs, so it is the search for
  // frame 0 by name that finds nothing.
  WriteFrames("mask", 2, 3, ".bmp");
  auto sticker = std::make_shared<sticker2drect>(runtime::Current(), camera);
  EXPECT_FALSE(sticker->ParseConfig(Json(PartJson(type::PosSize, 1)), Para("mask"), value::Value()));
  EXPECT_FALSE(sticker->bParse);
  const auto lines = log.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, "sticker 2d: file count failed");
  // The update must leave a sticker without frames alone rather than play or draw it.
  sticker->Update(0.1, HeadState{});  // ignored: never parsed
  EXPECT_EQ(sticker->curFrame, 0);
}

TEST_F(Sticker2dTest, APartWhoseFolderLeadsOutOfThePackageIsRefused) {
  auto sticker = std::make_shared<sticker2drect>(runtime::Current(), camera);
  EXPECT_FALSE(sticker->ParseConfig(Json(PartJson(type::PosSize, 1)), Para("../mask"), value::Value()));
  // The message is checked as well because a folder that is merely missing also makes the parse
  // fail.
  EXPECT_TRUE(log.Contains("leads out of the package folder"));
}

TEST_F(Sticker2dTest, ANosePinnedStickerDrawsItsAnchorOnTheDetectedNose) {
  WriteFrames("nose", 1);
  // The cases differ in their anchors: a single one on point 46 pins the sticker to the nose,
  // while a second anchor beside it turns the pin off.
  struct Case {
    const char* name;
    std::string json;
    bool pinned;
  } cases[] = {
      {"one anchor on 46", PartJson(type::PosSizeDepthRotation, 1, R"(, "triggerType": 0)"), true},
      {"anchors on 46 and 45",
       R"({"width": 100, "height": 40, "positionType": 1, "positionRelationType": 1, "triggerType": 0,
           "position": {"positionX": [{"x": 50, "y": 20, "index": 46}, {"x": 50, "y": 20, "index": 45}]}})",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sticker = Parsed("nose", c.json);
    // Both cases have the same depth, so it does not depend on the pin.
    EXPECT_NEAR(sticker->GetLocalPosition().z, 0.0633, 1e-6);
    // The nose is put where this pose would not project it, so the sticker can only get there by
    // an extra shift on the screen.
    sticker->Update(0, PoseAt(*sticker, {0.02f, -0.01f, -0.5f}, FaceWithNose(0.1f, -0.2f)));
    const maths::Matrix44 mvp = *Parameter(*sticker, s2d::MaterialSlots::MatMvp).as<maths::Matrix44>();
    // The local origin is the sticker's anchor. Dividing by w gives its place on the view, and the
    // shift is added after that, so it is in view units and does not change with depth.
    const maths::vector4 origin = mvp * maths::vector4(0, 0, 0, 1);
    const maths::vector2 drawn = maths::vector2(origin) / origin.w + sticker->posOffset();
    if (c.pinned) {
      EXPECT_NEAR(drawn.x, 0.1f, 1e-5);
      EXPECT_NEAR(drawn.y, -0.2f, 1e-5);
      // The placeholder face of a lost person leaves the shift where it was.
      const maths::vector2 kept = sticker->posOffset();
      // The head moves as well, yet the shift must stay exactly the same: taking over -10, 10
      // would throw the sticker far off the view.
      sticker->Update(0, PoseAt(*sticker, {0.0f, 0.0f, -0.5f}, FaceWithNose(-10.0f, 10.0f)));
      EXPECT_EQ(sticker->posOffset(), kept);
    } else {
      // Unpinned, the sticker is placed by the head pose alone and the detected nose has no say.
      EXPECT_EQ(sticker->posOffset(), maths::vector2(0.0f));
    }
  }
}

TEST_F(Sticker2dTest, AStickerWritesThroughTheSlotsOfItsOwnRuntimeWhileAnotherIsCurrent) {
  WriteFrames("nose", 1);
  auto slotIn = [](runtime::Runtime& runtime, std::string_view name) {
    return runtime.Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, name);
  };
  runtime::Runtime& own = runtime::Current();
  auto sticker = Parsed("nose", PartJson(type::PosSizeDepthRotation, 1, R"(, "triggerType": 0)"));
  // Looked up before the second runtime exists, while the sticker's own one is still current.
  const int ownSlot = slotIn(own, s2d::MaterialSlots::MatMvp);
  ::glimmora::testing::TestRuntime other;
  // The extra name moves the numbering of the second runtime along. With equal numbers a write
  // through the wrong runtime's slot would land in the right place and go unnoticed, which the
  // assertion after it rules out.
  slotIn(*other, "a slot only the other runtime numbers");
  ASSERT_NE(slotIn(*other, s2d::MaterialSlots::MatMvp), ownSlot);
  sticker->Update(0, PoseAt(*sticker, {0.02f, -0.01f, -0.5f}, FaceWithNose(0.1f, -0.2f)));
  // Read by the saved number and not through Parameter, which would ask the runtime that is
  // current now.
  const maths::Matrix44* mvp = sticker->render->GetParameter(ownSlot).as<maths::Matrix44>();
  ASSERT_TRUE(mvp);
  const maths::vector4 origin = *mvp * maths::vector4(0, 0, 0, 1);
  const maths::vector2 drawn = maths::vector2(origin) / origin.w + sticker->posOffset();
  EXPECT_NEAR(drawn.x, 0.1f, 1e-5);
  EXPECT_NEAR(drawn.y, -0.2f, 1e-5);
}

TEST_F(Sticker2dTest, FaceBoundTypesTurnWithTheHeadOnlyAsFarAsTheirTypeSays) {
  WriteFrames("hat", 1);
  // The pose has a roll of 0.1 radians and the face below one of 20 degrees, about 0.35 radians.
  // The difference shows that the roll-only type takes its angle from the face and not from the
  // head pose.
  const maths::Quaternion turned = maths::YawPitchRoll(0.5f, 0.2f, 0.1f);
  const maths::Quaternion roll = maths::YawPitchRoll(0, 0, static_cast<float>(20 * 3.1415926 / 180));
  struct Case {
    std::int64_t positionType;
    maths::Quaternion world;
  } cases[] = {
      {type::PosSizeDepthRotation, turned}, {type::PosSizeRotation, roll}, {type::PosSize, {1, 0, 0, 0}}};
  // The full type takes the whole head rotation, the middle one the roll only, and the last one
  // stays upright.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.positionType);
    auto sticker = Parsed("hat", PartJson(c.positionType, 1, R"(, "triggerType": 0)"));
    auto face = FaceWithNose(0, 0);
    face->PushRotation(5, 20, 30);  // pitch, roll, yaw
    HeadState state = PoseAt(*sticker, {0.0f, 0.0f, -0.5f}, face);
    // PoseAt hands on an identity rotation, so the turn has to be set on the node and in the state
    // alike, or the two would disagree.
    head.SetLocalRotation(turned);
    state.rotation = turned;
    sticker->Update(0, state);
    const maths::Quaternion world = sticker->GetWorldRotation();
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared: 1 means equal.
    EXPECT_NEAR(std::abs(glm::dot(world, c.world)), 1.0f, 1e-5f);
    // The anchor rides on the head whatever the type: it stays at its place below the head.
    EXPECT_NEAR(glm::distance(sticker->GetWorldPosition(),
                              maths::vector3(0.0f, 0.0f, -0.5f) + turned * sticker->GetLocalPosition()),
                0.0f, 1e-6f);
  }
}

TEST_F(Sticker2dTest, AStickerThatDoesNotMoveHoldsItsMatrixUntilTheFirstFrameOfTheNextLoop) {
  WriteFrames("hat", 2);
  // Relation type 0 is what makes the sticker hold its place; the tests with 1 follow the head on
  // every update.
  auto sticker = Parsed("hat", PartJson(type::PosSize, 0, R"(, "triggerType": 0)"));
  Settle();
  // Returns a copy, so a matrix kept from one update is not changed by the next.
  auto mvp = [&] { return *Parameter(*sticker, s2d::MaterialSlots::MatMvp).as<maths::Matrix44>(); };
  sticker->Update(0, PoseAt(*sticker, {0.0f, 0.0f, -0.5f}));  // frame 0
  const maths::Matrix44 first = mvp();
  EXPECT_EQ(first, camera->GetViewProj() * sticker->GetWorldTransform());
  // The step of 0.05 s is cut to 1/30, which is frame 1 of 2. The head has moved, but the matrix
  // taken at frame 0 stays.
  sticker->Update(0.05, PoseAt(*sticker, {0.1f, 0.05f, -0.6f}));  // frame 1: the head moved
  EXPECT_EQ(mvp(), first);
  // The clock reaches 2/30, the whole pass, and wraps to frame 0, where the matrix is taken anew
  // from the current pose.
  sticker->Update(0.05, PoseAt(*sticker, {0.1f, 0.05f, -0.6f}));  // the loop wraps to frame 0
  EXPECT_EQ(mvp(), camera->GetViewProj() * sticker->GetWorldTransform());
  // Without this check the test would also pass if the second pose happened to give the first
  // matrix.
  EXPECT_NE(mvp(), first);
}

TEST_F(Sticker2dTest, ABackgroundStickerRefitsItsCornersToTheScreenWithItsOwnSize) {
  WriteFrames("bg", 1);
  auto sticker = Parsed("bg", PartJson(type::Background, 0, R"(, "triggerType": 0)"));
  // When built, the corners are fitted with the template's canvas size; after a change of
  // resolution they are fitted with the part's own 100 x 40. Two separate expectations are needed
  // for this.
  const sticker2d::Corners before = sticker2d::BackgroundCorners(sticker2d::AspectRatio(
      {640, 480}, {facedefined::Template().cavasSize.width, facedefined::Template().cavasSize.height}));
  auto corners = [&] {
    const std::vector<float> p = Positions(*sticker);
    // Takes x and y of each corner from the four floats and leaves out the other two, which gives
    // the layout of the expected corners.
    return std::vector<float>{p[0], p[1], p[4], p[5], p[8], p[9], p[12], p[13]};
  };
  const std::vector<float> built = corners();
  for (std::size_t i = 0; i < built.size(); ++i) EXPECT_NEAR(built[i], before[i], 2e-3) << i;  // half floats
  auto& framework = runtime::Current().Get<tamrixcore::Engine>().GetFramework();
  // The view turns from landscape to portrait. The change stays in the framework, and the
  // fixture's SetUp puts 640 x 480 back for the next test.
  ASSERT_TRUE(framework.SetResolution({480, 640}));
  // The refit happens in the update and needs neither a face nor a pose.
  sticker->Update(0, HeadState{});
  const sticker2d::Corners after =
      sticker2d::BackgroundCorners(sticker2d::AspectRatio({480, 640}, {100, 40}));
  const std::vector<float> drawn = corners();
  for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i], after[i], 2e-3) << i;  // half floats
  EXPECT_EQ(Parameter(*sticker, s2d::MaterialSlots::CustomerDepth).asNumber(), 0.999);
}

TEST_F(Sticker2dTest, HidingRestartsTheStickerAndShowsTheTransparentFrame) {
  WriteFrames("mask", 4);
  struct Case {
    const char* name;
    std::string extra;
    bool followsShow;
  } cases[] = {{"self-playing", R"(, "triggerType": 0)", true},
               {"triggered", R"(, "triggerType": 4096)", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sticker = Parsed("mask", PartJson(type::PosSize, 1, c.extra));
    sticker->SetShow(true);
    // Showing the head shows only the self-playing part; the triggered one stays hidden until its
    // action. Hiding must bring both to the same state.
    EXPECT_EQ(sticker->isshow, c.followsShow);
    Settle();
    // Play is called directly here, so the time that an update would pass on is set by hand. This
    // also leaves the trigger tree out, and the triggered part moves on as well.
    sticker->timespan = 0.05;
    sticker->Play();
    sticker->Play();
    EXPECT_GT(sticker->reader().fields().currentOrder, 0);
    sticker->SetShow(false);
    EXPECT_FALSE(sticker->isshow);
    // The clock is back at 0, so the next showing starts with the first frame instead of in the
    // middle of the sequence.
    EXPECT_EQ(sticker->reader().fields().accTime, 0.0);
    EXPECT_EQ(sticker->stateType, s2d::stateType::NULL_STATE);
    EXPECT_EQ(Parameter(*sticker, s2d::MaterialSlots::Diffuse).asHandle(),
              render::emptyimage::GetImage(runtime::Current()));
  }
}

TEST_F(Sticker2dTest, ABackgroundAsksForTheSegmentationWhilePlayingOrWhenItsActionIsSeen) {
  // NeedBackGroundSplit takes no head state, so the actions it looks at have to come from the
  // installed detection source.
  auto source = ScriptedSource::Install();
  WriteFrames("bg", 1);
  auto sticker = Parsed("bg", PartJson(type::Background, 0, R"(, "triggerType": 4096)"));
  EXPECT_FALSE(sticker->NeedBackGroundSplit());
  // Set by hand to test this reason alone: no action is seen yet. It is cleared again below, so
  // that the second yes can only come from the action.
  sticker->stateType = s2d::stateType::Playing;
  EXPECT_TRUE(sticker->NeedBackGroundSplit());
  sticker->stateType = s2d::stateType::NULL_STATE;
  auto palm = std::make_shared<detection::actioninfo>(detection::FrameSize(640, 480));
  // The code equals the part's triggerType; another gesture would not count.
  palm->PushActionID(4096);
  source->actions[1] = {palm};
  EXPECT_TRUE(sticker->NeedBackGroundSplit());
}

TEST_F(Sticker2dTest, ATriggeredPartWaitsHiddenForItsActionThenPlays) {
  // The trigger tree that drives a part with a trigger code relies on this, so it is set up before
  // the part is parsed.
  ASSERT_TRUE(runtime::Current().Get<cutebehavior>().Initialize());
  WriteFrames("mask", 4);
  auto sticker = Parsed("mask", PartJson(type::PosSize, 1, R"(, "triggerType": 4096)"));
  sticker->SetShow(true);
  Settle();
  const detection_sources::ActionList none;
  HeadState state = PoseAt(*sticker, {0.0f, 0.0f, -0.5f});
  // An empty list rather than none at all: detection has run and the awaited action is absent.
  state.action = &none;
  sticker->Update(0.05, state);
  EXPECT_FALSE(sticker->isshow);
  auto palm = std::make_shared<detection::actioninfo>(detection::FrameSize(640, 480));
  palm->PushActionID(4096);
  const detection_sources::ActionList palms = {palm};
  state.action = &palms;
  // Some updates may pass before the tree starts the play, so only the end state is checked. At
  // one frame an update at most, three updates get no further than frame 3 of 4, so the order
  // cannot have wrapped back to 0.
  for (int i = 0; i < 3; ++i) sticker->Update(0.05, state);
  EXPECT_TRUE(sticker->isshow);
  EXPECT_EQ(sticker->stateType, s2d::stateType::Playing);
  EXPECT_GT(sticker->reader().fields().currentOrder, 0);
}

TEST_F(Sticker2dTest, AHandPartOnItsTriggerGestureKeepsItsRectangleForALoopAndHidesWithoutIt) {
  ASSERT_TRUE(runtime::Current().Get<cutebehavior>().Initialize());
  constexpr std::int64_t kLove = s2d::positionTypeHand::Love;
  WriteFrames("heart", 6);
  // Version 1 places a part on the hand only when its trigger and its position type name the same
  // gesture, so the trigger code here goes with kLove.
  auto sticker = Parsed("heart", PartJson(kLove, 0, R"(, "triggerType": 16384)"));
  Settle();
  auto love = [](float l, float t) {
    auto action = std::make_shared<detection::actioninfo>(detection::FrameSize(640, 480));
    action->PushActionID(kLove);
    // The rectangle is 0.4 wide and 0.2 high, given by its left and top edge; y points upwards, so
    // the bottom is t - 0.2. The rectangle in cornersOn must keep the same size.
    action->rect = maths::vector4(l, t, l + 0.4f, t - 0.2f);
    return action;
  };
  auto cornersOn = [&](float l, float t) {
    const sticker2d::HandRect rect{l, t, l + 0.4, t - 0.2, std::nullopt};
    return sticker2d::HandCorners(sticker->geometry().scaled, kLove, rect, facedefined::Template().handSize,
                                  480.0 / 640.0);
  };
  // Gives a plain yes or no for all four corners, within the 2e-3 that positions stored as half
  // floats need.
  auto drawnAt = [&](const sticker2d::Corners& expected) {
    const std::vector<float> p = Positions(*sticker);
    for (int corner = 0; corner < 4; ++corner)
      if (std::abs(p[4 * corner] - expected[2 * corner]) > 2e-3f ||
          std::abs(p[4 * corner + 1] - expected[2 * corner + 1]) > 2e-3f)
        return false;
    return true;
  };
  detection_sources::ActionList actions = {love(-0.2f, 0.3f)};
  // The state points to the list itself, so the later changes to the list reach the sticker
  // without a new state.
  HeadState state{nullptr, std::nullopt, std::nullopt, &actions};
  // Stops at the first update that shows the sticker, so the play has hardly begun and most of the
  // loop is left for the hold check. The limit of 5 keeps a part that never starts from hanging
  // the test.
  for (int i = 0; i < 5 && !sticker->isshow; ++i) sticker->Update(0.05, state);
  ASSERT_TRUE(sticker->isshow);
  EXPECT_TRUE(drawnAt(cornersOn(-0.2f, 0.3f)));
  const std::int64_t loop = sticker->GetLoopCount();
  actions = {love(0.1f, -0.1f)};  // the hand moves
  sticker->Update(0.05, state);
  // The hold is only promised within one loop, so the test must be sure that this update did not
  // wrap.
  ASSERT_EQ(sticker->GetLoopCount(), loop);
  EXPECT_TRUE(drawnAt(cornersOn(-0.2f, 0.3f)));  // held for the rest of the loop
  // Six frames at one an update wrap after six updates at most; eight leave some room and still
  // end if the loop count sticks.
  for (int i = 0; i < 8 && sticker->GetLoopCount() == loop; ++i) sticker->Update(0.05, state);
  ASSERT_GT(sticker->GetLoopCount(), loop);
  EXPECT_TRUE(drawnAt(cornersOn(0.1f, -0.1f)));  // a new loop takes the hand where it is
  // The hold covers a hand that moves, not one that is gone: with an empty list the sticker hides
  // at once, without waiting for the end of the loop.
  actions.clear();
  sticker->Update(0.05, state);
  EXPECT_FALSE(sticker->isshow);
}

}  // namespace
}  // namespace glimmora::sticker::testing
