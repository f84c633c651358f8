// The version "3.0" 2D sticker on its frames, driven as its agent drives it: real-time play at its
// frame rate, loops, pauses and resumes, seeking, fading and hand placement by position type.
#include "sticker/sticker2d/sticker2drect3_new.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/tamrixcore/material_system.h"
#include "runtime/runtime.h"
#include "sticker/agent/effect_agent.h"
#include "sticker/sticker2d/placement.h"
#include "sticker/template/facedefined.h"
#include "sticker/vocabulary/sticker2ddefine.h"
#include "sticker_fixture.h"

namespace glimmora::sticker::testing {
namespace {

namespace s2d = sticker2ddefine;
namespace type = s2d::positionType;

class Sticker3Test : public StickerTest {
 protected:
  std::shared_ptr<sticker2drect3New> Parsed(const std::string& part, std::string_view json) {
    auto sticker = std::make_shared<sticker2drect3New>(runtime::Current(), nullptr);
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function with a
    // result; after a failed parse the caller still gets the sticker.
    EXPECT_TRUE(sticker->ParseConfig(Json(json), Para(part, 3), value::Value()));
    return sticker;
  }
  // Frames of the part, parsed, loaded and wrapped in its agent.
  std::shared_ptr<sticker2drect3New> Loaded(const std::string& part, int frames, std::string_view extra = "",
                                            std::int64_t positionType = type::PosSize) {
    // The frames must be on disk before the parse, which looks for them and fails without frame 0.
    // Settle comes after it, since it delivers only the frames already asked for.
    WriteFrames(part, frames);
    auto sticker = Parsed(part, PartJson(positionType, 1, extra));
    Settle();
    agent = std::make_shared<EffectAgent>(sticker, part);
    return sticker;
  }
  static TriggerArgsPtr Loops(double loop) {
    auto args = EmptyTriggerArgs();
    args->loop = loop;
    return args;
  }
  // Seconds into the current pass, as the reader keeps them; comparing them shows seeks and holds
  // that a frame number would round away.
  static double Clock(const sticker2drect& sticker) { return sticker.reader().fields().accTime; }

  std::shared_ptr<EffectAgent> agent;
};

TEST_F(Sticker3Test, TheTargetFrameRateIsCappedAtThirty) {
  WriteFrames("mask", 2);
  // 15 lies under the cap and passes unchanged; 60 lies over it and is cut to 30.
  for (const auto& [fps, played] : {std::pair{15.0, 15.0}, std::pair{60.0, 30.0}}) {
    auto sticker = Parsed("mask", PartJson(type::PosSize, 1, ", \"targetFPS\": " + std::to_string(fps)));
    EXPECT_EQ(sticker->reader().fields().fps, played);
    EXPECT_TRUE(sticker->Finished());  // idle after the parse
  }
}

TEST_F(Sticker3Test, LateUpdatesSkipFramesAndTheReaderKeepsRealTime) {
  auto sticker = Loaded("mask", 10);
  agent->Trigger("playing", EmptyTriggerArgs());
  // One update of 0.1 s at 30 frames a second goes straight to frame 3. The version-1 sticker
  // moves one frame at most for the same call.
  sticker->Update(0.1, HeadState{});
  EXPECT_NEAR(Clock(*sticker), 0.1, 1e-9);
  EXPECT_EQ(sticker->reader().fields().currentOrder, 3);
}

TEST_F(Sticker3Test, TwoLoopsFinishAtTheSecondWrapAndTheAgentHidesTheSticker) {
  auto sticker = Loaded("mask", 3);  // one pass lasts 0.1 s
  // Shown by hand first, so that the hidden state at the end can only come from the finished play.
  sticker->SetShow(true);
  agent->Trigger("playing", Loops(2));
  EXPECT_TRUE(sticker->isshow);
  // Each update lasts exactly one pass, so the first makes wrap one and the second wrap two. They
  // go through the agent because its state and the hiding are checked as well as the sticker's
  // clock.
  agent->Update(0.1, HeadState{});
  EXPECT_FALSE(sticker->Finished());
  agent->Update(0.1, HeadState{});
  EXPECT_TRUE(sticker->Finished());
  EXPECT_EQ(agent->GetState(), AgentState::Invisible);
  EXPECT_FALSE(sticker->isshow);
}

TEST_F(Sticker3Test, AStartWhilePlayingKeepsTheLoopAndTheFrame) {
  auto sticker = Loaded("mask", 10);
  agent->Trigger("playing", Loops(0));
  sticker->Update(0.05, HeadState{});
  // Had this start been taken, the loop would read 1 and the endless play would stop after one
  // pass.
  agent->Trigger("playing", Loops(1));
  EXPECT_EQ(sticker->play().loop(), 0);
  EXPECT_NEAR(Clock(*sticker), 0.05, 1e-9);
}

TEST_F(Sticker3Test, AResumeAfterAPauseContinuesAndAfterALastFramePauseStartsOver) {
  auto sticker = Loaded("mask", 10);
  agent->Trigger("playing", EmptyTriggerArgs());
  sticker->Update(0.1, HeadState{});
  agent->Trigger("paused", EmptyTriggerArgs());
  agent->Update(0.1, HeadState{});  // held: the agent passes no time on
  EXPECT_NEAR(Clock(*sticker), 0.1, 1e-9);
  agent->Trigger("playing", EmptyTriggerArgs());
  EXPECT_NEAR(Clock(*sticker), 0.1, 1e-9);

  // The pause on the last frame differs from the plain pause above in what the next start does: it
  // rewinds to 0 instead of going on from the held time.
  agent->Trigger("last_frame", EmptyTriggerArgs());
  EXPECT_NEAR(Clock(*sticker), 10.0 / 30 - 0.0001, 1e-9);  // the last frame
  // Were this time passed on, the clock would wrap, being only 0.0001 s short of the end.
  agent->Update(0.1, HeadState{});
  agent->Trigger("playing", EmptyTriggerArgs());
  EXPECT_EQ(Clock(*sticker), 0.0);
}

TEST_F(Sticker3Test, SeekToLastOnOneFrameStopsJustBeforeTheEndOfItsPass) {
  auto sticker = Loaded("mask", 1);
  sticker->SeekToLast();
  EXPECT_NEAR(Clock(*sticker), 1.0 / 30 - 0.0001, 1e-12);
  // The middle is half of the whole pass, 1/60 s, and does not take the 0.0001 margin into
  // account.
  sticker->SeekToMiddle();
  EXPECT_NEAR(Clock(*sticker), 1.0 / 60, 1e-12);
  sticker->SeekToFirst();
  EXPECT_EQ(Clock(*sticker), 0.0);
}

TEST_F(Sticker3Test, FadeAndRenderOrderReachTheQuad) {
  auto sticker = Loaded("mask", 1, R"(, "zPosition": 7)");
  sticker->SetFade(0.25, nullptr);
  // Asking again for a slot by its name gives the number the sticker wrote to, so the value can be
  // read back from its render object.
  const int fade = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, s2d::MaterialSlots::Fade);
  EXPECT_EQ(sticker->render->GetParameter(fade).asNumber(), 0.25);
  // zPosition is added to an offset that depends on the position type: 7 - 2000 = -1993 for this
  // part, while the background part below has -3000.
  EXPECT_EQ(sticker->GetRenderOrder(), -1993.0);
  auto unordered = Parsed("mask", PartJson(type::Background, 1));
  EXPECT_EQ(unordered->GetRenderOrder(), -3000.0);  // without zPosition: the offset alone
}

TEST_F(Sticker3Test, AHandPartFollowsTheFirstGestureOfItsCodeAndHidesWithoutOne) {
  // The part has no trigger code: in version 3 the position type alone ties it to the hand.
  auto sticker = Loaded("ok", 2, "", s2d::positionTypeHand::OK);
  agent->Trigger("playing", EmptyTriggerArgs());
  auto gesture = [](std::int64_t code, float l, float t, float r, float b) {
    auto action = std::make_shared<detection::actioninfo>(detection::FrameSize(640, 480));
    action->PushActionID(code);
    // The order is left, top, right, bottom with y upwards, so top is the larger number, as in 0.4
    // over 0.0.
    action->rect = maths::vector4(l, t, r, b);
    return action;
  };
  // The palm comes first and must be passed over; of the two fitting gestures the earlier one
  // wins, so the expected corners use its rectangle.
  const detection_sources::ActionList actions = {
      gesture(s2d::positionTypeHand::Palm, -1, 1, 1, -1),
      gesture(s2d::positionTypeHand::OK, 0.1f, 0.4f, 0.5f, 0.0f),
      gesture(s2d::positionTypeHand::OK, -0.5f, 0.0f, -0.1f, -0.4f)};
  // The state only points to the list, which therefore has to outlive the call. No face or pose is
  // needed for a hand part.
  sticker->Update(0.05, HeadState{nullptr, std::nullopt, std::nullopt, &actions});
  EXPECT_TRUE(sticker->isshow);
  const sticker2d::Corners expected = sticker2d::HandCorners(
      sticker->geometry().scaled, s2d::positionTypeHand::OK, {0.1, 0.4, 0.5, 0.0, std::nullopt},
      facedefined::Template().handSize, 480.0 / 640.0);
  const auto* positions = sticker->vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION);
  ASSERT_NE(positions, nullptr);
  for (int corner = 0; corner < 4; ++corner) {
    // The stream holds four floats a corner and the expected corners two, hence the different
    // strides.
    EXPECT_NEAR(positions->data[4 * corner], expected[2 * corner], 2e-3);
    EXPECT_NEAR(positions->data[4 * corner + 1], expected[2 * corner + 1], 2e-3);
  }
  sticker->Update(0.05, HeadState{});  // no action list: the placement stays
  EXPECT_TRUE(sticker->isshow);
  // An empty list is not the same as a null one: it says that detection ran and saw no gesture, so
  // the sticker hides, while null leaves everything as it was.
  const detection_sources::ActionList none;
  sticker->Update(0.05, HeadState{nullptr, std::nullopt, std::nullopt, &none});
  EXPECT_FALSE(sticker->isshow);
}

}  // namespace
}  // namespace glimmora::sticker::testing
