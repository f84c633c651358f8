// The callback registry: indexes from 1 that are never given twice, functions held weakly (a gone
// function's slot answers true), the first result passed back, and answers of services delivered
// through it on the script thread with their values in the dynamic layer's form.
#include <gtest/gtest.h>

#include <thread>

#include "core/services/callback_registry.h"
#include "core/services/service_values.h"
#include "core/value_names.h"
#include "platform/corelib/services/services_system.h"
#include "platform/corelib/services/test_modules.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

using corelib::ServiceValue;

FunctionPtr Answering(Values results, int* calls = nullptr) {
  return MakeFunction("answer", [results, calls](const Values&) {
    if (calls) ++*calls;
    return results;
  });
}

TEST(CallbackRegistry, IndexesCountFromOneAndAreNeverGivenTwice) {
  glimmora::testing::TestRuntime rt;
  CallbackRegistry& registry = runtime::Current().Get<CallbackRegistry>();
  EXPECT_EQ(&registry, &rt->Get<CallbackRegistry>());
  int calls = 0;
  auto first = Answering({Int(1)}, &calls);
  auto second = Answering({Int(2)}, &calls);
  auto third = Answering({Int(3)}, &calls);
  const auto a = registry.RegisterCallback(first);
  const auto b = registry.RegisterCallback(second);
  const auto c = registry.RegisterCallback(third);
  EXPECT_EQ(a.index, 1);
  EXPECT_EQ(b.index, 2);
  EXPECT_EQ(c.index, 3);
  ASSERT_TRUE(a.agent);
  EXPECT_EQ(a.agent, b.agent);
  EXPECT_EQ(a.agent, c.agent);

  second.reset();  // its owner lets it go: the registry does not keep it
  EXPECT_EQ(registry.CallbackFunction(2, {}), Values{Bool(true)});
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(registry.RegisterCallback(Answering({})).index, 4);
  EXPECT_EQ(registry.CallbackFunction(3, {}), Values{Int(3)});
  EXPECT_EQ(registry.CallbackFunction(99, {}), Values{Bool(true)}) << "an index never given";
  EXPECT_EQ(calls, 1);
}

TEST(CallbackRegistry, TheFirstResultGoesBack) {
  glimmora::testing::TestRuntime rt;
  CallbackRegistry& registry = runtime::Current().Get<CallbackRegistry>();
  struct Case {
    const char* name;
    Values results;
    Values answer;
  };
  const Case cases[] = {
      {"false", {Bool(false)}, {Bool(false)}}, {"nothing", {}, {}}, {"several", {Int(1), Int(2)}, {Int(1)}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto function = Answering(c.results);
    const auto registration = registry.RegisterCallback(function);
    EXPECT_EQ(registry.CallbackFunction(registration.index, {}), c.answer);
  }
}

TEST(CallbackRegistry, AServiceAnswerArrivesOnTheScriptThreadInTheDynamicForm) {
  glimmora::testing::TestRuntime rt;
  auto& services = rt->Get<corelib::IServicesSystem>();
  corelib::testing::RegisterTestModules(services);
  Values received;
  std::thread::id thread;
  auto function = MakeFunction("arrived", [&](const Values& args) {
    received = args;
    thread = std::this_thread::get_id();
    return Values{Int(42)};
  });
  const auto registration = runtime::Current().Get<CallbackRegistry>().RegisterCallback(function);
  auto counter = services.Create("test.counter");
  const ServiceValue list = ServiceValue::list({ServiceValue::integer(1), ServiceValue::string("two")});
  counter->Call("Answer",
                {ServiceValue::agent(registration.agent), ServiceValue::integer(registration.index), list});
  counter->Call("Seen").Get();
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(services.DeliverAnswers(), 1u);
  EXPECT_EQ(thread, std::this_thread::get_id());
  ASSERT_EQ(received.size(), 1u);
  auto table = received[0].asTable();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->rawget(std::int64_t{1}), Int(1));
  EXPECT_EQ(table->rawget(std::int64_t{2}), Value("two"));
}

TEST(ServiceValues, PlainValuesListsAndRecordsCrossBothWays) {
  glimmora::testing::TestRuntime rt;
  auto record = Table::Make();
  record->rawset("name", Value("frame"));
  record->rawset("size", Table::List({Int(4), Num(0.5)}));
  const ServiceValue crossed = ToServiceValue(Value(record));
  ASSERT_EQ(crossed.kind(), ServiceValue::Kind::Record);
  EXPECT_EQ(*crossed.field("name"), ServiceValue::string("frame"));
  EXPECT_EQ(*crossed.field("size"),
            ServiceValue::list({ServiceValue::integer(4), ServiceValue::number(0.5)}));
  const Value back = ToValue(crossed);
  EXPECT_EQ(back.asTable()->rawget("name"), Value("frame"));
  EXPECT_TRUE(back.asTable()->rawget("size").asTable()->rawget(std::int64_t{1}).isInteger());
  EXPECT_TRUE(back.asTable()->rawget("size").asTable()->rawget(std::int64_t{2}).isNumber());
}

TEST(ServiceValues, FunctionsAndSelfHoldingTablesDoNotCross) {
  glimmora::testing::TestRuntime rt;
  corelib::LogCapture log;
  EXPECT_TRUE(ToServiceValue(Value(Answering({}))).isAbsent());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "does not cross to a service"));
  auto loop = Table::Make();
  loop->rawset("self", Value(loop));
  EXPECT_EQ(ToServiceValue(Value(loop)).kind(), ServiceValue::Kind::Record);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "nested deeper than 64 levels is cut"));
  loop->rawset("self", Value());  // break the cycle
}

}  // namespace
}  // namespace glimmora::core
