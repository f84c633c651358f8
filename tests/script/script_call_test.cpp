// Call sites answer, fail and log exactly as ScriptHost::Call and Invoke do, whichever path a call
// takes; and the runtime's functions get their arguments whole at every depth, holding none after.
#include "script/script_call.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "script/script_fixture.h"
#include "value/class_record.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::script::testing {
namespace {

using value::Int;
using value::Num;
using value::Value;
using value::Values;

class ScriptCallTest : public ScriptTest {
 protected:
  ScriptCallTest() : ScriptTest(ScriptLimits{100000, 16u << 20}) {}
  // The results of a call site as a list (nothing when it failed).
  std::optional<Values> Through(ScriptCall& call, const Values& args) {
    if (!call(args)) return std::nullopt;
    Values list;
    for (size_t i = 0; i < call.results().size(); ++i) list.push_back(call.results()[i]);
    return list;
  }
};

// Both answers the same: present alike, same length, equal values (tables by identity).
void ExpectSameAnswers(const std::optional<Values>& a, const std::optional<Values>& b) {
  ASSERT_EQ(a.has_value(), b.has_value());
  if (!a) return;
  ASSERT_EQ(a->size(), b->size());
  for (size_t i = 0; i < a->size(); ++i) EXPECT_EQ((*a)[i], (*b)[i]) << "result " << i;
}

TEST_F(ScriptCallTest, AMethodCallSiteAnswersAsTheHostDoes) {
  struct Case {
    const char* what;
    const char* script;  // answers the object
    const char* name;
    Values args;
  };
  const Case cases[] = {
      {"own method, numbers",
       "local o = {n = 1} function o:Add(a, b) return self.n + a + b end return o",
       "Add",
       {Int(2), Num(0.5)}},
      {"method of a class two tables up",
       "local Base = {} Base.__index = Base function Base:Who(x) return 'base', x end "
       "local Mid = setmetatable({}, Base) Mid.__index = Mid return setmetatable({}, Mid)",
       "Who",
       {Value(), value::Bool(true)}},
      {"an __index function",
       "return setmetatable({}, {__index = function(t, k) return function(self, v) return k, v end end})",
       "Any",
       {Int(7)}},
      {"a callable table as the method",
       "return {Call = setmetatable({}, {__call = function(self, o, v) return v * 2 end})}",
       "Call",
       {Int(21)}},
      {"text and table arguments",
       "local o = {} function o:Echo(s, t) return s, t end return o",
       "Echo",
       {Value("text"), Value(value::Table::Make())}},
      {"table and function results",
       "local o, t = {}, {1} function o:Make() return t, print, 3 end return o",
       "Make",
       {}},
      {"no results", "local o = {} function o:Nothing() end return o", "Nothing", {}},
      {"a missing method", "return {}", "Nope", {}},
      {"a field that is no function", "return {Nope = 5}", "Nope", {}},
      {"an error inside", "local o = {} function o:Fail() error('broken') end return o", "Fail", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Value object = Eval(c.script);
    log.Clear();
    std::optional<Values> byHost = host.Call(object, c.name, c.args);
    const auto hostLines = log.Lines();
    log.Clear();
    ScriptCall call(host, object, c.name);
    std::optional<Values> bySite = Through(call, c.args);
    ExpectSameAnswers(byHost, bySite);
    const auto siteLines = log.Lines();
    ASSERT_EQ(hostLines.size(), siteLines.size());
    for (size_t i = 0; i < hostLines.size(); ++i) EXPECT_EQ(hostLines[i].text, siteLines[i].text);
  }
}

TEST_F(ScriptCallTest, EachCallFindsTheOperationTheScriptHasThen) {
  const Value object = Eval("local o = {} function o:Name() return 'first' end return o");
  ScriptCall call(host, object, "Name");
  EXPECT_EQ(Through(call, {})->at(0), Value("first"));
  Value replace = Eval("return function(o) function o:Name() return 'second' end end");
  ASSERT_TRUE(host.Invoke(replace, {object}));
  EXPECT_EQ(Through(call, {})->at(0), Value("second"));
  Value drop = Eval("return function(o) o.Name = nil end");
  ASSERT_TRUE(host.Invoke(drop, {object}));
  EXPECT_FALSE(call());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "attempt to call a nil value (method 'Name')"));
}

TEST_F(ScriptCallTest, AFunctionCallSiteAnswersAsInvokeDoes) {
  auto twice = value::MakeFunction(
      "twice", [](const Values& args) -> Values { return {Int(*value::Arg(args, 0).asInteger() * 2)}; });
  const Value script = Eval("return function(a, b) return b, a end");
  for (const Value& function : {script, Value(twice)}) {
    ScriptCall call(host, function);
    ExpectSameAnswers(host.Invoke(function, {Int(4), Value("x")}), Through(call, {Int(4), Value("x")}));
  }
  ScriptCall notAFunction(host, Int(3));
  EXPECT_FALSE(notAFunction());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "attempt to call a integer value"));
}

TEST_F(ScriptCallTest, TheBudgetsStopACallSiteAndTheNextCallRunsAfresh) {
  const Value object = Eval(R"(
    local o = {calls = 0}
    function o:Spin(forever) self.calls = self.calls + 1 while forever do end return self.calls end
    return o)");
  ScriptCall spin(host, object, "Spin");
  EXPECT_FALSE(spin({value::Bool(true)}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "instruction budget"));
  ASSERT_TRUE(spin({value::Bool(false)}));
  EXPECT_EQ(spin.results().first(), Int(2));
}

TEST_F(ScriptCallTest, ACallSiteOfAClosedHostAnswersFalse) {
  auto closing = std::make_unique<ScriptHost>();
  CompileResult compiled =
      closing->CompileText("test:o.lua", "local o = {} function o:Hi() return 1 end return o");
  const Value object = *closing->Run(compiled.chunk);
  ScriptCall call(*closing, object, "Hi");
  ASSERT_TRUE(call());
  closing.reset();
  EXPECT_FALSE(call());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "after its script host was closed"));
}

TEST_F(ScriptCallTest, ARuntimeObjectsOperationThroughACallSite) {
  auto cls = std::make_shared<value::ClassRecord>();
  cls->def("Sum", [](const Values& args) -> Values {
    return {Int(*value::Arg(args, 1).asInteger() + *value::Arg(args, 2).asInteger())};
  });
  value::TablePtr object = value::Table::Make();
  object->setClassLink(cls);
  ScriptCall call(host, Value(object), "Sum");
  EXPECT_EQ(Through(call, {Int(2), Int(3)})->at(0), Int(5));
}

// The runtime's functions: list and direct bodies, called from scripts at nested depths, get their
// own arguments, and the lists they were handed hold nothing once the call is over.
TEST_F(ScriptCallTest, RuntimeFunctionsGetTheirArgumentsAtEveryDepthAndKeepNone) {
  auto module = value::Table::Make();
  std::weak_ptr<const value::Table> seen;
  module->rawset("keep", Value(value::MakeFunction("keep", [&seen](const Values& args) -> Values {
                   seen = value::Arg(args, 0).asTable();
                   return {Int(static_cast<std::int64_t>(args.size()))};
                 })));
  module->rawset("sum", Value(value::MakeDirectFunction("sum", [](value::Args args, value::Results& results) {
                   std::int64_t total = 0;
                   for (const Value& v : args) total += v.asInteger().value_or(0);
                   results.push(Int(total));
                 })));
  ScriptHost* self = &host;
  module->rawset("nest", Value(value::MakeFunction("nest", [self](const Values& args) -> Values {
                   // Calls back into the script, which calls `sum` one depth further in.
                   auto inner = self->Invoke(value::Arg(args, 0), {Int(10), Int(20)});
                   return {value::Arg(args, 1), inner ? inner->at(0) : Value()};
                 })));
  host.RegisterModule("rt", Value(module));
  const Value answer = Eval(R"(
    local rt = require('rt')
    local count = rt.keep({}, 1, 2)
    local kept, inner = rt.nest(function(a, b) return rt.sum(a, b, 3) end, 'outer')
    return {count, kept, inner, rt.sum(1, 2, 3, 4)})");
  const value::Table* results = answer.tablePointer();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->rawget(1), Int(3));
  EXPECT_EQ(results->rawget(2), Value("outer"));
  EXPECT_EQ(results->rawget(3), Int(33));
  EXPECT_EQ(results->rawget(4), Int(10));
  host.Collect();
  EXPECT_TRUE(seen.expired()) << "the table handed to keep is held by no argument list";
}

}  // namespace
}  // namespace glimmora::script::testing
