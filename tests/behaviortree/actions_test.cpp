#include <gtest/gtest.h>

#include "behaviortree/actions/basic_actions.h"
#include "behaviortree/node_fixture.h"
#include "platform/corelib/log.h"
#include "value/error.h"

namespace glimmora::behaviortree::testing {
namespace {

using value::Int;
using value::Value;

class Actions : public NodeFixture {};

TEST(StatusCodes, AreOrderedIntegers) {
  static_assert(static_cast<int>(Status::SUCCESS) == 1 && static_cast<int>(Status::FAILURE) == 2 &&
                static_cast<int>(Status::RUNNING) == 3 && static_cast<int>(Status::ERROR) == 4);
  EXPECT_LT(Status::None, Status::SUCCESS);
  EXPECT_LT(Status::RUNNING, Status::ERROR);
}

TEST_F(Actions, FixedAnswersWithFailerSucceeding) {
  struct Case {
    const char* name;
    Status status;
  };
  const Case cases[] = {{"Error", Status::ERROR},    {"Failer", Status::SUCCESS},
                        {"Runner", Status::RUNNING}, {"Succeeder", Status::SUCCESS},
                        {"BaseNode", Status::None},  {"Action", Status::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BehaviorTree one;
    one.load(Value(std::string(R"({"root": "a", "nodes": {"a": {"name": ")") + c.name + "\"}}}"));
    Tick tick(one, {}, &board);
    EXPECT_EQ(one.root()->_execute(tick), c.status);
    EXPECT_EQ(one.root()->_execute(tick), c.status);
  }
}

TEST_F(Actions, LogerWritesItsContentAsReadAtEachTick) {
  corelib::LogCapture capture;
  Load(R"json({"root": "l", "nodes": {"l": {"name": "Loger", "properties": {"content": "hello"}}}})json");
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  Root().properties->rawset("content", Int(5));
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, corelib::LogLevel::Info);
  EXPECT_EQ(lines[0].text, "hello");
  EXPECT_EQ(lines[1].text, "5");
}

TEST_F(Actions, WaitEndsOnceTheClockHasPassedItsPeriod) {
  struct Case {
    int milliseconds;
    std::int64_t endsAfter;  // seconds after the first tick
  };
  for (const Case c : {Case{0, 1}, Case{500, 1}, Case{999, 1}, Case{1000, 2}, Case{2500, 3}}) {
    SCOPED_TRACE(c.milliseconds);
    BehaviorTree one;
    one.load(Value(R"({"root": "w", "nodes": {"w": {"name": "Wait", "properties": {"milliseconds": )" +
                   std::to_string(c.milliseconds) + "}}}}"));
    std::int64_t clock = 5000;
    one.setClock([&clock] { return clock; });
    Blackboard owner;
    Tick tick(one, {}, &owner);
    for (std::int64_t second = 0; second < c.endsAfter; ++second) {
      clock = 5000 + second;
      EXPECT_EQ(one.root()->_execute(tick), Status::RUNNING) << "at +" << second;
    }
    clock = 5000 + c.endsAfter;
    EXPECT_EQ(one.root()->_execute(tick), Status::SUCCESS);
    clock += 100;
    EXPECT_EQ(one.root()->_execute(tick), Status::SUCCESS) << "the start is never cleared";
    EXPECT_EQ(owner.get("startTime", one.id(), one.root()->id()), Int(5000));
  }
}

TEST_F(Actions, WaitKeepsOneStartPerOwnerBoard) {
  Load(R"json({"root": "w", "nodes": {"w": {"name": "Wait"}}})json");
  Blackboard other;
  TickRoot();
  now = 1001;
  Tick second(tree, {}, &other);
  EXPECT_EQ(Root()._execute(second), Status::RUNNING) << "its period starts now";
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  Reset();
  EXPECT_EQ(TickRoot(), Status::SUCCESS) << "a reset leaves the start";
}

TEST_F(Actions, PropertiesOfTheWrongKindAreRefused) {
  EXPECT_THROW(Load(R"json({"nodes": {"w": {"name": "Wait", "properties": {"milliseconds": "500"}}}})json"),
               value::Error);
}

}  // namespace
}  // namespace glimmora::behaviortree::testing
