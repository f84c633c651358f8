// TryCall and TryInvoke: the script's error answered to the caller (message and kind), not logged.
#include <gtest/gtest.h>

#include <string>

#include "script/script_host.h"
#include "script_fixture.h"
#include "value/error.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::script {
namespace {

using testing::ScriptTest;
using value::Value;
using value::Values;

class TryCalls : public ScriptTest {
 protected:
  // The endless loop in Loop can end only because the host is given a limit; the ordinary
  // operations stay far below it.
  TryCalls() : ScriptTest(ScriptLimits{200000}) {}

  // The object a script made: operations that answer, raise in several ways and loop.
  Value Object() {
    // The colon makes box the hidden first parameter of each operation, and Sum reports whether it
    // really received that same table. Level 0 keeps error from adding a position, while the plain
    // call in Placed gets one in front of its text. Object raises a table whose message exists
    // only through __tostring.
    return Eval(R"lua(
      local box = {}
      function box:Sum(a, b) return a + b, self == box end
      function box:Plain() error("refused on purpose", 0) end
      function box:Placed() error("placed") end
      function box:Object() error(setmetatable({}, {__tostring = function() return "an error object" end})) end
      function box:Loop() while true do end end
      function box:Calls(f) return f() end
      return box)lua");
  }
  // Looks for the words "script error" in any captured line, so unrelated log output does not
  // count.
  bool Logged() const {
    for (const auto& line : log.Lines())
      if (line.text.find("script error") != std::string::npos) return true;
    return false;
  }
};

TEST_F(TryCalls, AScriptErrorComesBackAsRaisedWithItsKindAndNothingIsLogged) {
  const Value box = Object();
  // Throws a C++ exception. Passed to Calls, it crosses a script function before it reaches
  // TryCall, and the failure is then Raised and not Runtime.
  const Value throwing(value::MakeFunction(
      "throwing", [](const Values&) -> Values { throw value::Error("the runtime refused"); }));
  struct Case {
    const char* what;
    const char* operation;
    Values args;
    FailureKind kind;
    const char* message;  // the whole message, or (placed) its end
    // Chooses a substring search over an exact comparison, for messages that carry a position or
    // other text around the expected words.
    bool placed;
  };
  const Case cases[] = {
      {"error with level 0", "Plain", {}, FailureKind::Raised, "refused on purpose", false},
      {"error with its place", "Placed", {}, FailureKind::Raised, ": placed", true},
      {"an error object", "Object", {}, FailureKind::Raised, "an error object", false},
      {"no such operation", "Missing", {}, FailureKind::NoOperation, "no operation Missing", false},
      {"a runtime function it calls throws",
       "Calls",
       {throwing},
       FailureKind::Raised,
       "the runtime refused",
       true},
      {"past its budget", "Loop", {}, FailureKind::PastBudget, "instruction budget", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with an empty log, so a line found by Logged belongs to that case.
    log.Clear();
    const ScriptResult result = host.TryCall(box, c.operation, c.args);
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.results.empty());
    EXPECT_EQ(result.failure->kind, c.kind);
    if (c.placed) {
      EXPECT_NE(result.failure->message.find(c.message), std::string::npos) << result.failure->message;
      EXPECT_EQ(result.failure->message.find("traceback"), std::string::npos) << "no traceback";
    } else {
      EXPECT_EQ(result.failure->message, c.message);
    }
    EXPECT_FALSE(Logged());
  }
  const ScriptResult sum = host.TryCall(box, "Sum", Values{value::Int(2), value::Int(3)});
  ASSERT_TRUE(sum.ok()) << sum.failure->message;
  // 2 + 3 gives 5, and the true shows that TryCall passed box itself as self.
  EXPECT_EQ(sum.results, (Values{value::Int(5), value::Bool(true)})) << "the receiver first, every result";

  // Call is the contrast: the same refusal leaves a log line, which also proves that Logged can
  // find one. It comes last because that line stays in the log.
  EXPECT_FALSE(host.Call(box, "Plain")) << "the logging call keeps its answer";
  EXPECT_TRUE(Logged());
}

TEST_F(TryCalls, FunctionsCallableTablesAndRuntimeFunctionsAreInvoked) {
  const Value raising = Eval("return function(x) error('bad ' .. tostring(x), 0) end");
  // The table itself arrives as self and the argument as x, so 21 is doubled to 42, as in the C++
  // function below.
  const Value callable = Eval("return setmetatable({}, {__call = function(self, x) return x * 2 end})");
  const Value doubling(value::MakeFunction("doubling", [](const Values& args) {
    return Values{value::Int(2 * value::Arg(args, 0).asInteger().value_or(0))};
  }));
  const Value throwing(value::MakeFunction(
      "throwing", [](const Values&) -> Values { throw value::Error("the runtime refused"); }));
  const Value one = value::Int(21);
  const value::Args args(&one, 1);

  ScriptResult failed = host.TryInvoke(raising, args);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.failure->kind, FailureKind::Raised);
  EXPECT_EQ(failed.failure->message, "bad 21");
  EXPECT_EQ(host.TryInvoke(callable, args).first(), value::Int(42));
  EXPECT_EQ(host.TryInvoke(doubling, args).first(), value::Int(42));
  failed = host.TryInvoke(throwing, args);
  ASSERT_FALSE(failed.ok());
  // No script stands between the host and this function, so its exception is reported as Runtime;
  // the same throw inside a script call is Raised.
  EXPECT_EQ(failed.failure->kind, FailureKind::Runtime);
  EXPECT_EQ(failed.failure->message, "the runtime refused");
  // A string cannot be called, which is answered as NoOperation and not as an error raised by a
  // script.
  failed = host.TryInvoke(Value("no function"), args);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.failure->kind, FailureKind::NoOperation);
  EXPECT_FALSE(Logged());
}

// A runtime function between two scripts passes the inner script's error on to the outer one.
TEST_F(TryCalls, AnErrorPassedOnByTheRuntimeReachesTheOuterScriptUnchanged) {
  // The lambda enters the host again while the outer script is still running. It captures the
  // fixture for that and is used only within this test.
  host.SetGlobal("relay", Value(value::MakeFunction("relay", [this](const Values& args) {
                   ScriptResult inner = host.TryInvoke(value::Arg(args, 0));
                   // The inner failure becomes a C++ exception with the same message, which the
                   // outer script's pcall catches like an error of its own.
                   if (!inner.ok()) throw value::Error(inner.failure->message);
                   return inner.results;
                 })));
  const Value answer = Eval(R"lua(
    local ok, why = pcall(relay, function() error("deep inside", 0) end)
    local fine = relay(function() return "through" end)
    return tostring(ok) .. "|" .. why .. "|" .. fine)lua");
  // The first relay fails, so ok is false and why is the bare message: level 0 added no position
  // and the relay added nothing either. The second call returns the inner results as they are.
  EXPECT_EQ(answer, Value("false|deep inside|through"));
  EXPECT_FALSE(Logged());
}

}  // namespace
}  // namespace glimmora::script
