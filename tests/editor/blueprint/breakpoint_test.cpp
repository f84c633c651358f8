// The breakpoint controller and the breakpoint hook over a running blueprint of the game scene: the
// step policy, a stop in the middle of a frame, the frames while paused, the resume and the errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/blueprint/breakpoint_fixture.h"
#include "value/error.h"

namespace glimmora::editor::blueprint {
namespace {

using value::Value;

// Turns a raised value::Error into its text. An empty result therefore means that the call came
// back normally; an exception of another type is not caught here and fails the test.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const value::Error& error) {
    return error.what();
  }
  return {};
}

// The threshold belongs to the clamped side: 0.0999 passes as it is, while 0.1 already becomes
// 0.03. The replacement is smaller than the threshold, so a step of 0.5 is handed on as 0.03 and
// not as 0.1. The after-render side receives 0.5 unchanged.
TEST_F(BreakpointTest, TheUpdateStepIsClampedAtTheThresholdAndTheAfterRenderStepNever) {
  struct Case {
    double given, updated;
  };
  for (const Case& c : {Case{0.0999, 0.0999}, Case{0.1, 0.03}, Case{0.5, 0.03}, Case{0.0, 0.0}}) {
    SCOPED_TRACE(c.given);
    // The fixture's vectors gather steps over frames, so they are emptied before each case;
    // otherwise the size checks below would count the earlier cases too.
    updateSteps.clear();
    afterRenderSteps.clear();
    Frame(c.given);
    ASSERT_EQ(updateSteps.size(), 1u);
    EXPECT_DOUBLE_EQ(updateSteps[0], c.updated);
    ASSERT_EQ(afterRenderSteps.size(), 1u);
    EXPECT_DOUBLE_EQ(afterRenderSteps[0], c.given);
  }
}

TEST_F(BreakpointTest, FramesQueuedBeforeTheirSlotRunsEachRunWithTheirOwnStep) {
  for (double step : {0.01, 0.5, 0.02}) ASSERT_TRUE(debug().Update(game, step));
  for (double step : {0.04, 0.2}) ASSERT_TRUE(debug().AfterRender(game, step));
  EXPECT_TRUE(updateSteps.empty()) << "queued, not run";
  host().RunSlot(editorscripts::EditorHost::kSceneUpdate);
  // Clamping works per queued call: 0.5 in the middle turns into 0.03 while its neighbours keep
  // 0.01 and 0.02, in the order they were queued.
  EXPECT_EQ(updateSteps, (std::vector<double>{0.01, 0.03, 0.02}));
  EXPECT_TRUE(afterRenderSteps.empty()) << "the other slot waits for its own run";
  host().RunSlot(editorscripts::EditorHost::kAfterRender);
  EXPECT_EQ(afterRenderSteps, (std::vector<double>{0.04, 0.2}));
  // The null scene is refused at the call, and the slot run that follows proves that nothing was
  // left behind: the count stays at the three steps from above.
  EXPECT_FALSE(debug().Update(nullptr, 0.01)) << "no scene: nothing queued";
  host().RunSlot(editorscripts::EditorHost::kSceneUpdate);
  EXPECT_EQ(updateSteps.size(), 3u);
}

TEST_F(BreakpointTest, AStopHoldsTheFrameUntilContinueAndTheFramesMeanwhileDoNothing) {
  bp->AddDebugPoint(Uid("a"));
  // Reading the traces also empties them, so this drops whatever was there before and the later
  // checks see just what happened since.
  Traces();
  Frame();
  EXPECT_TRUE(debug().isYield());
  EXPECT_TRUE(Traces().empty()) << "stopped before the node's own work";
  EXPECT_EQ(scenes().Selected(), editCube) << "the same node of the edit scene is selected";
  EXPECT_EQ(updateSteps.size(), 1u) << "the scripts run before the blueprints";
  // The stopping frame's update had already begun, so only its after-render counts as skipped.
  // That is why three more frames give 3 skipped updates but 4 skipped after-renders.
  EXPECT_EQ(debug().SkippedAfterRenders(), 1u);

  const value::TablePtr stop = utility().PushChangeData();
  // A stop is recorded as a pair, first the blueprint and then the uid of the node it stopped at.
  ASSERT_EQ(stop->length(), 2);
  EXPECT_EQ(stop->at(1).asTable(), std::static_pointer_cast<value::Table>(bp));
  EXPECT_EQ(stop->at(2).asInteger(), Uid("a"));
  EXPECT_EQ(utility().PushChangeData()->length(), 0) << "taken once";

  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(Traces().empty());
  EXPECT_EQ(debug().SkippedUpdates(), 3u);
  EXPECT_EQ(debug().SkippedAfterRenders(), 4u);
  EXPECT_EQ(updateSteps.size(), 1u);
  EXPECT_TRUE(afterRenderSteps.empty());

  EXPECT_EQ(ErrorOf([&] { debug().DebugYield(); }), "debugging") << "a second stop from another context";
  EXPECT_TRUE(debug().isYield());

  // The point has to go before the resume: the next frame also runs an update of its own, which
  // would stop at the same node again.
  bp->DeleteDebugPoint(Uid("a"));
  debug().DebugContinue();
  EXPECT_FALSE(debug().isYield());
  Frame();
  EXPECT_EQ(Traces(), (std::vector<std::string>{Trace("a"), Trace("b"), Trace("a"), Trace("b")}))
      << "the interrupted frame completes, then the frame's own update runs";
  // The interrupted frame had run its scripts before it stopped, so finishing it adds no step; the
  // second one comes from the new frame.
  EXPECT_EQ(updateSteps.size(), 2u);
  Frame();
  EXPECT_EQ(Traces(), (std::vector<std::string>{Trace("a"), Trace("b")}));
  EXPECT_EQ(debug().SkippedUpdates(), 3u);
  EXPECT_EQ(host().Pending(editorscripts::EditorHost::kSceneUpdate), 0u) << "every invocation ended";
}

TEST_F(BreakpointTest, WhileRunningContinueRaisesAndResetDoesNothing) {
  EXPECT_EQ(ErrorOf([&] { debug().DebugContinue(); }), "running");
  EXPECT_EQ(ErrorOf([&] { debug().DebugReset(); }), "");
  EXPECT_FALSE(debug().isYield());
  Traces();
  Frame();
  EXPECT_EQ(Traces(), (std::vector<std::string>{Trace("a"), Trace("b")}));
}

// The stop is at the second node, so the first has left its trace already and the rest of the
// frame consists of the second alone.
TEST_F(BreakpointTest, ResetEndsAPauseAsContinueDoes) {
  bp->AddDebugPoint(Uid("b"));
  Traces();
  Frame();
  ASSERT_TRUE(debug().isYield());
  EXPECT_EQ(Traces(), std::vector<std::string>{Trace("a")});
  debug().DebugReset();
  EXPECT_FALSE(debug().isYield());
  // Runs the slot without queueing a new update, so the trace can only come from the interrupted
  // frame. The point on b is still set, which shows that the resumed run goes past it without
  // stopping again.
  host().RunSlot(editorscripts::EditorHost::kSceneUpdate);
  EXPECT_EQ(Traces(), std::vector<std::string>{Trace("b")});
}

TEST_F(BreakpointTest, ABreakpointOfAStoppedGraphNeitherStopsNorSelects) {
  bp->AddDebugPoint(Uid("a"));
  bp->Stop();
  // The hook is called directly because a stopped graph has to be met inside it: the point is set
  // and yielding is allowed, and still there is no pause, no selection and no record.
  utility().BlueDebugYield(*nodes.at("a"));
  EXPECT_FALSE(debug().isYield());
  EXPECT_EQ(scenes().Selected(), nullptr);
  EXPECT_EQ(utility().PushChangeData()->length(), 0);
}

TEST_F(BreakpointTest, WithoutYieldingTheNodeIsSelectedAndTheRunGoesOn) {
  debug().SetAllowYield(false);
  bp->AddDebugPoint(Uid("a"));
  Traces();
  Frame();
  EXPECT_FALSE(debug().isYield());
  EXPECT_EQ(scenes().Selected(), editCube);
  EXPECT_EQ(utility().PushChangeData()->length(), 0) << "nothing recorded";
  EXPECT_EQ(Traces(), (std::vector<std::string>{Trace("a"), Trace("b")}));
  debug().SetAllowYield(true);
}

TEST_F(BreakpointTest, TheModulesAnswerTheControllersState) {
  // The first two answers are read while yielding is switched off and kept in locals, so they stay
  // false although the switch is on again when the table is built. The method and the field must
  // agree.
  const value::Values before = Run(R"(
    local d = require("common/script/bluecore/debug/bluedebug")
    local u = require("common/script/bluecore/editor/blueutility_ed")
    d.SetAllowYield(false)
    local allowed, field = d:GetAllowYield(), d.isAllowYield
    d.SetAllowYield(true)
    return {allowed, field, d.isYield(), u.OnlyOneNodeMap["_OnTick"], u.EDITOR_DEBUG_ON, #u.changedata}
  )");
  ASSERT_EQ(before.size(), 1u);
  const value::TablePtr answers = before[0].asTable();
  ASSERT_TRUE(answers);
  EXPECT_EQ(answers->at(1), value::Bool(false));
  EXPECT_EQ(answers->at(2), value::Bool(false));
  EXPECT_EQ(answers->at(3), value::Bool(false));
  EXPECT_EQ(answers->at(4), value::Bool(true));
  EXPECT_EQ(answers->at(5), value::Bool(false));
  EXPECT_EQ(answers->at(6).asInteger(), 0);

  bp->AddDebugPoint(Uid("a"));
  Frame();
  // The first answer is saved before the resume, the others are read after it. The pair recorded
  // at the stop is therefore still there after continuing, with length 2, since nobody has taken
  // it, while isDebugYield has already turned false.
  const value::Values paused = Run(R"(
    local d = require("common/script/bluecore/debug/bluedebug")
    local u = require("common/script/bluecore/editor/blueutility_ed")
    local before = d.isDebugYield
    local ok = pcall(d.DebugContinue)
    return {before, #u.changedata, ok, d.isDebugYield}
  )");
  ASSERT_EQ(paused.size(), 1u);
  EXPECT_EQ(paused[0].asTable()->at(1), value::Bool(true));
  EXPECT_EQ(paused[0].asTable()->at(2).asInteger(), 2);
  EXPECT_EQ(paused[0].asTable()->at(3), value::Bool(true));
  EXPECT_EQ(paused[0].asTable()->at(4), value::Bool(false));
  EXPECT_FALSE(debug().isYield());
}

}  // namespace
}  // namespace glimmora::editor::blueprint
