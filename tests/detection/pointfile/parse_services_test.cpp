// The parse services read a point file on their own thread and answer it line by line, in order, on
// the script thread; a broken line is logged with its number and answers an empty line.
#include "detection/pointfile/parse_services.h"

#include <gtest/gtest.h>

#include "core/services/callback_registry.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "testing/temp_dir.h"

namespace glimmora::detection::pointfile {
namespace {
using corelib::ServiceValue;
using corelib::ServiceValues;

struct Answers : corelib::IAnswerReceiver {
  std::vector<std::pair<std::int64_t, ServiceValue>> lines;
  ServiceValues DeliverAnswer(std::int64_t index, ServiceValues values) override {
    lines.emplace_back(index, values.empty() ? ServiceValue() : values[0]);
    return {ServiceValue::boolean(true)};
  }
};

std::string PersonBlock(int faceCode) {
  std::string block;
  for (int i = 0; i < 212; ++i) block += " 10";
  return block + " 0 0 0 100 200 300 400 " + std::to_string(faceCode) + " -1 0 0 0 0 0 0";
}

class ParseServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterParseServices(services); }

  // Runs PaserFile to its end and delivers every answer.
  ServiceValue Parse(std::string_view module, const std::string& path) {
    auto service = services.Create(module);
    const ServiceValue size = ServiceValue::list({ServiceValue::number(720), ServiceValue::number(1280)});
    const ServiceValue done = service
                                  ->Call("PaserFile", {ServiceValue::agent(agent), ServiceValue::integer(5),
                                                       size, ServiceValue::string(path)})
                                  .GetFirst();
    services.DeliverAnswers();
    return done;
  }
  std::shared_ptr<const PointLinePayload> Line(std::size_t i) const {
    return answers->lines.at(i).second.asPayloadOf<PointLinePayload>();
  }

  glimmora::testing::TestRuntime rt;
  corelib::IServicesSystem& services = rt->Get<corelib::IServicesSystem>();
  std::shared_ptr<Answers> answers = std::make_shared<Answers>();
  corelib::AgentPtr agent = services.MakeAgent(answers);
  corelib::LogCapture logs;
  testing::TempDir dir;
};

TEST_F(ParseServicesTest, KeyPointCountsPerFormat) {
  const std::vector<std::pair<std::string_view, std::int64_t>> counts = {
      {kActionParseModule, 106}, {kBodyParseModule, 14}, {kLandmarkParseModule, 106}};
  for (const auto& [module, count] : counts) {
    EXPECT_EQ(services.Create(module)->Call("GetKeyPointCount").GetFirst().asInteger(), count) << module;
  }
}

TEST_F(ParseServicesTest, ActionLinesAnswerInOrderAndBrokenLinesKeepTheirPlace) {
  const std::string path = dir.Write(
      "point.txt", "1" + PersonBlock(2) + "\n1 2 three\n1 2 3\n1 nan\n1\n1" + PersonBlock(0) + "\n");
  EXPECT_EQ(Parse(kActionParseModule, path).asBoolean(), true);
  ASSERT_EQ(answers->lines.size(), 6u);
  for (const auto& [index, line] : answers->lines) EXPECT_EQ(index, 5);
  ASSERT_TRUE(Line(0));
  EXPECT_EQ(Line(0)->faces.size(), 1u);
  ASSERT_EQ(Line(0)->actions.size(), 1u);
  EXPECT_EQ(Line(0)->actions[0]->GetActionID(), 2);
  for (std::size_t broken : {1u, 2u, 3u}) {
    ASSERT_TRUE(Line(broken));
    EXPECT_TRUE(Line(broken)->faces.empty());
    EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "line " + std::to_string(broken + 1) + ":"));
  }
  EXPECT_TRUE(Line(4)->faces.empty());
  EXPECT_FALSE(logs.Contains("line 5:"));
  EXPECT_EQ(Line(5)->faces.size(), 1u);
  EXPECT_TRUE(Line(5)->actions.empty());
}

TEST_F(ParseServicesTest, BodyLinesLoseTheirLastNumber) {
  std::string line;
  for (int i = 0; i < 29; ++i) line += std::to_string(i) + " ";
  Parse(kBodyParseModule, dir.Write("body.txt", line + "\n"));
  ASSERT_EQ(answers->lines.size(), 1u);
  ASSERT_TRUE(answers->lines[0].second.asList());
  EXPECT_EQ(answers->lines[0].second.asList()->size(), 28u);
}

TEST_F(ParseServicesTest, AMissingFileAnswersNoLineAndSaysSo) {
  EXPECT_EQ(Parse(kActionParseModule, dir / "none.txt").asBoolean(), false);
  EXPECT_TRUE(answers->lines.empty());
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "cannot open the point file"));
}

TEST_F(ParseServicesTest, ArgumentsOfTheWrongKindAreRefused) {
  auto service = services.Create(kActionParseModule);
  EXPECT_EQ(service->Call("PaserFile", {ServiceValue::integer(1)}).GetFirst().asBoolean(), false);
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "PaserFile needs"));
}

TEST_F(ParseServicesTest, ThroughTheCallbackRegistryALineArrivesAsItsRecordsHandedToTheRuntime) {
  std::vector<std::shared_ptr<PointLineRecords>> received;
  const value::FunctionPtr handler = value::MakeFunction("take", [&](const value::Values& values) {
    received.push_back(value::Arg(values, 0).asHandleOf<PointLineRecords>());
    return value::Values{value::Bool(true)};
  });
  const auto registration = runtime::Current().Get<core::CallbackRegistry>().RegisterCallback(handler);
  const std::string path = dir.Write("point.txt", "1" + PersonBlock(2) + "\n");
  const ServiceValue size = ServiceValue::list({ServiceValue::number(720), ServiceValue::number(1280)});
  services.Create(kActionParseModule)
      ->Call("PaserFile", {ServiceValue::agent(registration.agent), ServiceValue::integer(registration.index),
                           size, ServiceValue::string(path)})
      .GetFirst();
  services.DeliverAnswers();
  ASSERT_EQ(received.size(), 1u);
  ASSERT_TRUE(received[0]);
  ASSERT_EQ(received[0]->faces.size(), 1u);
  EXPECT_FALSE(received[0]->faces[0]->isDetached());
  EXPECT_EQ(received[0]->actions.size(), 1u);
}

}  // namespace
}  // namespace glimmora::detection::pointfile
