// Call sites answer, fail and log exactly as ScriptHost::Call and Invoke do, whichever path a call
// takes; and the runtime's functions get their arguments whole at every depth, holding none after.
#include "script/script_call.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/object_model.h"
#include "script/script_fixture.h"
#include "value/class_record.h"
#include "value/error.h"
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

// A call site keeps the operation a runtime object's class chain answered, and each call answers as
// the host's own call does at that moment: classes that replace, override or drop the operation,
// a chain that takes another base, an own field of the object that shadows it (a function or not),
// and the object linked to another class.
TEST_F(ScriptCallTest, ARuntimeObjectsCallSiteFollowsItsClassChainAndOwnFieldsAtEachCall) {
  value::ClassPtr base = core::Extend(core::ObjectClass(), "CallSiteBase");
  value::ClassPtr middle = core::Extend(base, "CallSiteMiddle");
  value::ClassPtr leaf = core::Extend(middle, "CallSiteLeaf");
  auto answering = [](std::int64_t answer) {
    return Value(value::MakeDirectFunction("Answer", [answer](value::Args args, value::Results& out) {
      out.push(Int(answer + value::Arg(args, 1).asInteger().value_or(0)));
    }));
  };
  auto listAnswering = [](std::int64_t answer) {
    return Value(value::MakeFunction("Answer", [answer](const Values& args) -> Values {
      return {Int(answer + value::Arg(args, 1).asInteger().value_or(0))};
    }));
  };
  base->rawset("Answer", answering(100));
  value::TablePtr object = value::Table::Make();
  object->setClassLink(leaf);
  const Value self(object);
  ScriptCall call(host, self, "Answer");
  struct Step {
    const char* change;
    std::function<void()> apply;
    std::optional<std::int64_t> expected;  // nothing: the call fails
  };
  const std::vector<Step> steps = {
      {"the base's operation", [] {}, 101},
      {"called again", [] {}, 101},
      {"the base replaces it", [&] { base->rawset("Answer", answering(200)); }, 201},
      {"the middle class overrides it", [&] { middle->rawset("Answer", listAnswering(300)); }, 301},
      {"the leaf overrides it", [&] { leaf->rawset("Answer", answering(400)); }, 401},
      {"the leaf's override goes", [&] { leaf->rawset("Answer", Value()); }, 301},
      {"the object's own function shadows it", [&] { object->rawset("Answer", answering(500)); }, 501},
      {"the own field goes", [&] { object->rawset("Answer", Value()); }, 301},
      {"an own field that is no function", [&] { object->rawset("Answer", Int(5)); }, std::nullopt},
      {"that field goes", [&] { object->rawset("Answer", Value()); }, 301},
      {"the middle class takes another base",
       [&] {
         value::ClassPtr replacement = core::Extend(core::ObjectClass(), "CallSiteReplacement");
         replacement->rawset("Answer", answering(600));
         middle->rawset("Answer", Value());
         middle->setClassLink(replacement);
       },
       601},
      {"the middle class goes back to the base", [&] { middle->setClassLink(base); }, 201},
      {"the object is linked to another class",
       [&] {
         value::ClassPtr other = core::Extend(core::ObjectClass(), "CallSiteOther");
         other->rawset("Answer", answering(700));
         object->setClassLink(other);
       },
       701},
      {"that class drops it", [&] { object->classLink()->rawset("Answer", Value()); }, std::nullopt},
      {"the object is linked back", [&] { object->setClassLink(leaf); }, 201},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    const std::optional<Values> viaHost = host.Call(self, "Answer", {Int(1)});
    const std::optional<Values> viaSite = Through(call, {Int(1)});
    ExpectSameAnswers(viaHost, viaSite);
    if (!step.expected) {
      EXPECT_FALSE(viaSite);
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "attempt to call a nil value (method 'Answer')"));
      continue;
    }
    ASSERT_TRUE(viaSite);
    ASSERT_EQ(viaSite->size(), 1u);
    EXPECT_EQ(viaSite->at(0), Int(*step.expected));
  }
}

// An operation the call site keeps may drop itself from its class and call the same call site again
// while it runs: it runs to its end (what it holds is still there), the inner call answers as the
// class then does, and an error it raises is the call's failure, logged.
TEST_F(ScriptCallTest, AKeptOperationThatDropsItselfRunsToItsEnd) {
  value::ClassPtr cls = core::Extend(core::ObjectClass(), "CallSiteDropping");
  value::TablePtr object = value::Table::Make();
  object->setClassLink(cls);
  ScriptCall call(host, Value(object), "Step");
  bool innerFailed = false;
  auto text = std::make_shared<std::string>("still here");
  cls->rawset("Step", Value(value::MakeDirectFunction("Step", [&, text](value::Args, value::Results& out) {
                const std::string held = *text;  // the capture, read after the drop below
                cls->rawset("Step", Value());
                innerFailed = !call();
                out.push(Value(held + " " + *text));
              })));
  text.reset();
  ASSERT_TRUE(call());
  EXPECT_TRUE(innerFailed);
  EXPECT_EQ(call.results().first(), Value("still here still here"));
  EXPECT_FALSE(call());

  cls->rawset("Step", Value(value::MakeDirectFunction("Step", [](value::Args, value::Results&) {
                throw value::Error("the step broke");
              })));
  EXPECT_FALSE(call());
  EXPECT_TRUE(call.results().empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "the step broke"));
}

// Call sites outnumbering the places kept for them at the stack's foot, and operation names
// outnumbering the places names may take: every site answers for its own callee (own methods,
// methods of a class table, functions), while sites are let go and made again in every round so
// that freed places are taken by other callees, with collections in between; once the runtime lets
// go of everything, no script value is held any more.
TEST_F(ScriptCallTest, ManyCallSitesAnswerForTheirOwnCalleesAsTheirPlacesAreReused) {
  const size_t crossings = host.LiveCrossings();
  const Value make = Eval(R"(
    local Class = {} Class.__index = Class
    return function(i, name)
      if i % 5 == 0 then return function(x) return -i * 1000 - x end end
      local o = {i = i}
      local method = function(self, x) return self.i * 1000 + x end
      if i % 3 == 0 then Class[name] = method return setmetatable(o, Class) end
      o[name] = method
      return o
    end)");
  struct Site {
    std::int64_t i = 0;
    std::unique_ptr<ScriptCall> call;
  };
  const auto nameOf = [](std::int64_t i) { return "Op" + std::to_string(i % 24); };
  const auto makeSite = [&](std::int64_t i) {
    const Value callee = host.Invoke(make, {Int(i), Value(nameOf(i))})->at(0);
    return Site{i, i % 5 == 0 ? std::make_unique<ScriptCall>(host, callee)
                              : std::make_unique<ScriptCall>(host, callee, nameOf(i))};
  };
  const auto expected = [](std::int64_t i, std::int64_t x) {
    return i % 5 == 0 ? -i * 1000 - x : i * 1000 + x;
  };
  std::vector<Site> sites;
  std::int64_t next = 1;
  for (std::int64_t round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    while (sites.size() < 150) sites.push_back(makeSite(next++));
    for (int pass = 0; pass < 2; ++pass)
      for (Site& site : sites) {
        ASSERT_TRUE((*site.call)({Int(round)})) << "site " << site.i;
        ASSERT_EQ(site.call->results().size(), 1u);
        EXPECT_EQ(site.call->results().first(), Int(expected(site.i, round))) << "site " << site.i;
      }
    // Every other site let go; the next round makes new ones in their places.
    std::vector<Site> kept;
    for (size_t k = 0; k < sites.size(); ++k)
      if (static_cast<std::int64_t>(k % 2) == round % 2) kept.push_back(std::move(sites[k]));
    sites = std::move(kept);
    host.Collect();
  }
  sites.clear();
  host.Collect();
  host.Collect();
  EXPECT_EQ(host.LiveCrossings(), crossings + 1) << "only the maker is still held";
}

// A call site let go while a script runs (a runtime function the script calls drops it) stops
// holding its script value once that call is over: the value is collected as soon as nothing else
// holds it, and the site's place serves the next site.
TEST_F(ScriptCallTest, ACallSiteLetGoWhileAScriptRunsHoldsItsValueNoLonger) {
  std::unique_ptr<ScriptCall> site;
  auto module = value::Table::Make();
  module->rawset("drop", Value(value::MakeFunction("drop", [&site](const Values&) -> Values {
                   site.reset();
                   return {};
                 })));
  host.RegisterModule("sites", Value(module));
  const size_t crossings = host.LiveCrossings();
  {
    const Value object = Eval("local o = {} function o:Hi() return 'hi' end return o");
    site = std::make_unique<ScriptCall>(host, object, "Hi");
    ASSERT_TRUE((*site)());
    EXPECT_EQ(site->results().first(), Value("hi"));
  }
  EXPECT_EQ(Eval("require('sites').drop() collectgarbage() return 'dropped'"), Value("dropped"));
  EXPECT_FALSE(site);
  host.Collect();
  host.Collect();
  EXPECT_EQ(host.LiveCrossings(), crossings);
  const Value other = Eval("local o = {} function o:Hi() return 'other' end return o");
  ScriptCall next(host, other, "Hi");
  ASSERT_TRUE(next());
  EXPECT_EQ(next.results().first(), Value("other"));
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
