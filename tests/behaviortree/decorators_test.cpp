#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviortree/decorators/decorators.h"
#include "behaviortree/decorators/repeaters.h"
#include "behaviortree/node_fixture.h"
#include "platform/corelib/log.h"

namespace glimmora::behaviortree::testing {
namespace {

using value::Int;

class Decorators : public NodeFixture {
 protected:
  // The decorator (with its properties, a JSON object body) over a probe answering as given.
  void LoadOver(const std::string& decorator, const std::string& properties, const std::string& answers) {
    Load(R"({"root": "d", "nodes": {"d": {"name": ")" + decorator + R"(", "child": "p", "properties": {)" +
         properties + R"(}}, "p": {"name": "Probe", "title": "p", "properties": {"answers": [)" + answers +
         "]}}}}");
  }
  int ChildTicks() const { return log.Count("p"); }
};

TEST_F(Decorators, EveryOneAnswersErrorWithoutAChild) {
  for (const char* name :
       {"Inverter", "Limiter", "MaxTime", "Repeater", "RepeatUntilFailure", "RepeatUntilSuccess"}) {
    SCOPED_TRACE(name);
    Load(std::string(R"({"root": "d", "nodes": {"d": {"name": ")") + name +
         R"(", "child": "gone", "properties": {"maxTime": 1000}}}})");
    EXPECT_EQ(TickRoot(), Status::ERROR);
  }
}

TEST_F(Decorators, InverterSwapsSuccessAndFailureOnly) {
  LoadOver("Inverter", "", R"("SUCCESS", "FAILURE", "RUNNING", "ERROR", "NONE")");
  EXPECT_EQ(TickRoot(), Status::FAILURE);
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  EXPECT_EQ(TickRoot(), Status::RUNNING);
  EXPECT_EQ(TickRoot(), Status::ERROR);
  EXPECT_EQ(TickRoot(), Status::None);
}

TEST_F(Decorators, LimiterOfTwoOverASucceedingChild) {
  LoadOver("Limiter", R"("maxLoop": 2)", "");
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  EXPECT_EQ(TickRoot(), Status::FAILURE);
  EXPECT_EQ(ChildTicks(), 2) << "the third tick does not reach the child";
}

TEST_F(Decorators, LimiterCountsOnlyFinishedTicks) {
  LoadOver("Limiter", R"("maxLoop": 2)", R"("SUCCESS", "RUNNING", "FAILURE", "SUCCESS")");
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  EXPECT_EQ(TickRoot(), Status::RUNNING) << "not counted";
  EXPECT_EQ(TickRoot(), Status::FAILURE) << "the child's own FAILURE, counted";
  EXPECT_EQ(TickRoot(), Status::FAILURE);
  EXPECT_EQ(ChildTicks(), 3) << "the fourth tick does not reach the child";
  EXPECT_EQ(StageRecord("i", Root()), Int(2));
  Reset();
  EXPECT_EQ(TickRoot(), Status::FAILURE) << "a reset leaves the count";
  Init();
  EXPECT_EQ(TickRoot(), Status::SUCCESS) << "init starts it again";
  EXPECT_EQ(ChildTicks(), 4);
}

TEST_F(Decorators, LimiterWithoutMaxLoopLetsOneFinish) {
  LoadOver("Limiter", "", "");
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  EXPECT_EQ(TickRoot(), Status::FAILURE);
}

TEST_F(Decorators, RepeaterRepeatsWithinTheFirstTickThenNever) {
  LoadOver("Repeater", R"("maxLoop": 3)", "");
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  EXPECT_EQ(ChildTicks(), 3);
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  EXPECT_EQ(ChildTicks(), 3);
  EXPECT_EQ(StageRecord("i", Root()), Int(3));
  Init();
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  EXPECT_EQ(ChildTicks(), 6);
}

TEST_F(Decorators, RepeatersStopAtTheFirstStatusThatDoesNotRepeat) {
  struct Case {
    const char* decorator;
    std::string answers;
    Status status;
    int childTicks;
    std::int64_t count;
  };
  const Case cases[] = {
      {"RepeatUntilFailure", R"("SUCCESS", "SUCCESS", "FAILURE")", Status::FAILURE, 3, 2},
      {"RepeatUntilSuccess", R"("FAILURE", "FAILURE", "SUCCESS")", Status::SUCCESS, 3, 2},
      {"RepeatUntilSuccess", R"("FAILURE", "RUNNING")", Status::RUNNING, 2, 1},
      {"Repeater", R"("SUCCESS", "FAILURE", "RUNNING")", Status::RUNNING, 3, 2},
      {"Repeater", R"("FAILURE", "ERROR")", Status::ERROR, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.decorator) + " over " + c.answers);
    log.ticks.clear();
    LoadOver(c.decorator, R"("maxLoop": 5)", c.answers);
    EXPECT_EQ(TickRoot(), c.status);
    EXPECT_EQ(ChildTicks(), c.childTicks);
    EXPECT_EQ(StageRecord("i", Root()), Int(c.count));
  }
}

TEST_F(Decorators, RepeatersThatReachedMaxLoopAnswerTheirInitialStatus) {
  for (const auto& [decorator, initial] :
       {std::pair{"Repeater", Status::SUCCESS}, std::pair{"RepeatUntilFailure", Status::ERROR}}) {
    SCOPED_TRACE(decorator);
    log.ticks.clear();
    LoadOver(decorator, R"("maxLoop": 2)", "");
    EXPECT_EQ(TickRoot(), Status::SUCCESS) << "the child's last status";
    EXPECT_EQ(TickRoot(), initial);
    EXPECT_EQ(ChildTicks(), 2);
  }
}

TEST_F(Decorators, AnUnboundedRepeatEndsTheTickAndGoesOnAtTheNext) {
  corelib::LogCapture capture;
  LoadOver("Repeater", "", "");
  const auto bound = RepeatingDecorator::kMaxRepeatsPerTick;
  EXPECT_EQ(TickRoot(), Status::RUNNING);
  EXPECT_EQ(ChildTicks(), bound);
  EXPECT_EQ(TickRoot(), Status::RUNNING);
  EXPECT_EQ(ChildTicks(), 2 * bound);
  EXPECT_EQ(StageRecord("i", Root()), Int(2 * bound));
  EXPECT_EQ(capture.Count("repeats within one tick"), 1u) << "one warning per node";
}

TEST_F(Decorators, MaxTimeFailsOnceItsTimeHasPassed) {
  LoadOver("MaxTime", R"("maxTime": 1000)", R"("RUNNING", "FAILURE", "RUNNING")");
  EXPECT_EQ(TickRoot(), Status::RUNNING);
  now = 1001;
  EXPECT_EQ(TickRoot(), Status::FAILURE) << "the child's own answer";
  now = 1002;
  EXPECT_EQ(TickRoot(), Status::FAILURE);
  now = 1010;
  EXPECT_EQ(TickRoot(), Status::FAILURE);
  EXPECT_EQ(ChildTicks(), 2);
  EXPECT_EQ(board.get("startTime", tree.id(), Root().id()), Int(1000));
}

TEST_F(Decorators, MaxTimeWithoutMaxTimeSaysSoAndAnswersError) {
  ::testing::internal::CaptureStdout();
  LoadOver("MaxTime", "", "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(MaxTime::kMissingMaxTimeText) + "\n");
  EXPECT_EQ(TickRoot(), Status::ERROR);
  EXPECT_EQ(ChildTicks(), 0);
}

}  // namespace
}  // namespace glimmora::behaviortree::testing
