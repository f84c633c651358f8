// Calls from the runtime bounded by time: script code runs with no hook, and a call that passes the
// deadline of its kind is stopped where the script is (in a coroutine too, however deep), with the
// budget error, and the host goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "script/script_call.h"
#include "script_fixture.h"
#include "testing/bounded_run.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::script {
namespace {

using namespace std::chrono_literals;
using testing::ScriptTest;

// Far enough apart that a call stopped at another kind's deadline falls outside the bounds below.
constexpr CallDeadlines kShort{.load = 250ms, .initialize = 1200ms, .update = 100ms, .host = 500ms};

ScriptLimits ShortDeadlines() {
  ScriptLimits limits{5'000'000, std::size_t{32} << 20};
  limits.deadlines = kShort;
  return limits;
}

// CPU time of this thread: what the deadlines bound.
std::chrono::nanoseconds ThreadTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Spends this thread's CPU time in C++ (a runtime function that works hard).
void Burn(std::chrono::nanoseconds time) {
  const auto end = ThreadTime() + time;
  while (ThreadTime() < end) {
  }
}

class Deadlines : public ScriptTest {
 protected:
  Deadlines() : ScriptTest(ShortDeadlines()) {}

  // A script object made by the text (its last expression), for calls by operation name.
  value::Value Object(const std::string& text) { return Eval(text); }

  // Runs the call and answers the CPU time it took; the test fails if it hangs.
  template <class Call>
  std::chrono::nanoseconds Timed(Call&& call) {
    std::chrono::nanoseconds spent{};
    glimmora::testing::FinishWithin(std::chrono::seconds(120), [&] {
      const auto start = ThreadTime();
      call();
      spent = ThreadTime() - start;
    });
    return spent;
  }
};

// A stop is never early (the deadline is CPU time, of which the call took at least that much) and
// comes within a few ticks; the upper bound leaves room for a loaded machine, it is no speed check.
void ExpectStoppedAtDeadline(std::chrono::nanoseconds spent, std::chrono::milliseconds deadline) {
  EXPECT_GE(spent, deadline);
  EXPECT_LT(spent, deadline * 3 / 2 + 250ms);
}

TEST_F(Deadlines, EndlessLoopsStopAtTheDeadlineOfTheirCallWithTheBudgetError) {
  const std::string budget = "script ran past its instruction budget of 5000000 instructions";
  struct Case {
    const char* name;
    const char* script;
  } loops[] = {
      {"at the top", "while true do end"},
      {"in a function the chunk calls", "local function spin() while true do end end spin()"},
      {"under pcall", "while true do pcall(function() while true do end end) end"},
      {"in an error handler", "xpcall(error, function() while true do end end)"},
      {"in a comparison table.sort calls", "table.sort({3, 2, 1}, function() while true do end end)"},
      {"in a replacement gsub calls", "string.gsub('abc', '%w', function() while true do end end)"},
      {"inside a wrapped coroutine", "coroutine.wrap(function() while true do end end)()"},
      {"inside a resumed coroutine whose error is dropped",
       "while true do coroutine.resume(coroutine.create(function() while true do end end)) end"},
      {"under pcall inside a coroutine",
       "coroutine.wrap(function() while true do pcall(function() while true do end end) end end)()"},
      {"in a coroutine that resumes coroutines", R"(
        local function nest(depth)
          if depth == 0 then while true do end end
          local inner = coroutine.create(function() nest(depth - 1) end)
          while true do coroutine.resume(inner) pcall(coroutine.resume, inner) end
        end
        coroutine.wrap(function() nest(5) end)())"},
      {"in a coroutine that yields and is resumed again", R"(
        local co = coroutine.wrap(function() while true do for i = 1, 100 do end coroutine.yield() end end)
        while true do co() end)"},
      {"in a to-be-closed value a coroutine's close runs", R"(
        local co = coroutine.create(function()
          local guard <close> = setmetatable({}, {__close = function() while true do end end})
          coroutine.yield()
        end)
        coroutine.resume(co)
        coroutine.close(co))"},
      {"in 10^6 short coroutines", R"(
        for i = 1, 1000000 do
          coroutine.wrap(function() local x = 0 for j = 1, 1000 do x = x + j end end)()
        end)"},
  };
  for (const Case& c : loops) {
    SCOPED_TRACE(c.name);
    log.Clear();
    std::optional<value::Value> answer;
    const auto spent = Timed([&] { answer = RunText(c.script, nullptr, "ress:loop.lua"); });
    EXPECT_FALSE(answer.has_value());
    ExpectStoppedAtDeadline(spent, kShort.load);
    EXPECT_EQ(log.Count(budget), 1u);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "ress:loop.lua:"));
    EXPECT_TRUE(host.LastCallRanPastBudget());
    EXPECT_EQ(Eval("local n = 0 for i = 1, 1000 do n = n + i end return n"), value::Int(500500))
        << "the next call has a deadline of its own";
    EXPECT_FALSE(host.LastCallRanPastBudget());
  }
}

// A host called by turns from threads that end: each call is timed on its own thread's clock, so a
// loop on a thread made after another ended (which may take the ended thread's place) is stopped at
// its deadline all the same.
TEST_F(Deadlines, ACallFromAThreadMadeAfterAnotherEndedIsStoppedAtItsDeadline) {
  std::thread([&] { EXPECT_EQ(Eval("return 1 + 1"), value::Int(2)); }).join();
  std::thread([&] {
    std::optional<value::Value> answer;
    const auto spent = Timed([&] { answer = RunText("while true do end", nullptr, "ress:loop.lua"); });
    EXPECT_FALSE(answer.has_value());
    ExpectStoppedAtDeadline(spent, kShort.load);
    EXPECT_TRUE(host.LastCallRanPastBudget());
  }).join();
  EXPECT_EQ(Eval("return 3"), value::Int(3));
}

TEST_F(Deadlines, EachKindOfCallHasItsOwnDeadline) {
  const value::Value game = Object(R"(
    return {
      Initialize = function(self) while true do end end,
      Update = function(self, dt) while true do end end,
      Exit = function(self) while true do end end,
    })");
  ScriptCall update(host, game, "Update");
  const value::Value dt[] = {value::Num(0.016)};
  struct Case {
    const char* name;
    std::function<bool()> call;
    std::chrono::milliseconds deadline;
  } cases[] = {
      {"Initialize", [&] { return host.Call(game, "Initialize").has_value(); }, kShort.initialize},
      {"Update through a call site", [&] { return update(dt); }, kShort.update},
      {"Update by name", [&] { return host.Call(game, "Update", {value::Num(0.016)}).has_value(); },
       kShort.update},
      {"another operation", [&] { return host.Call(game, "Exit").has_value(); }, kShort.host},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    bool answered = true;
    const auto spent = Timed([&] { answered = c.call(); });
    EXPECT_FALSE(answered);
    ExpectStoppedAtDeadline(spent, c.deadline);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "instruction budget"));
    EXPECT_TRUE(host.LastCallRanPastBudget());
  }
}

// A call site called while a call from the runtime runs (from a runtime function a script calls) is
// part of that call: a loop in it is stopped at the outer call's deadline with the budget error, and
// the same call site called afterwards, between calls, runs afresh.
TEST_F(Deadlines, ACallSiteCalledInsideAStoppedCallIsStoppedWithItAndRunsAfreshAfter) {
  const value::Value spinner =
      Object("return {Spin = function(self, forever) while forever do end return 'spun' end}");
  ScriptCall spin(host, spinner, "Spin");
  bool innerAnswered = true;
  auto module = value::Table::Make();
  module->rawset("spin", value::Value(value::MakeFunction("spin", [&](const value::Values&) {
                   innerAnswered = spin({value::Bool(true)});
                   return value::Values{};
                 })));
  host.RegisterModule("sites", value::Value(module));
  log.Clear();
  std::optional<value::Value> answer;
  const auto spent = Timed([&] { answer = RunText("require('sites').spin() return 'after'"); });
  EXPECT_FALSE(answer.has_value());
  EXPECT_FALSE(innerAnswered);
  ExpectStoppedAtDeadline(spent, kShort.load);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "instruction budget"));
  EXPECT_TRUE(host.LastCallRanPastBudget());
  ASSERT_TRUE(spin({value::Bool(false)}));
  EXPECT_EQ(spin.results().first(), value::Value("spun"));
  EXPECT_FALSE(host.LastCallRanPastBudget());
}

TEST_F(Deadlines, WorkWithinTheDeadlineFinishes) {
  // os.clock is the process's CPU time, never less than this thread's: a tenth of the deadline.
  EXPECT_EQ(Eval("local start = os.clock() while os.clock() - start < 0.02 do end return 'done'"),
            value::Value("done"));
  EXPECT_FALSE(host.LastCallRanPastBudget());
  // Calls one after another each start a deadline of their own.
  const value::Value step =
      Eval("return function() local start = os.clock() while os.clock() - start < 0.02 do end end");
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(host.Invoke(step)) << "call " << i;
}

TEST_F(Deadlines, TimeInsideTheRuntimesFunctionsCountsAnEighth) {
  auto module = value::Table::Make();
  module->rawset("work", value::Value(value::MakeFunction("work", [](const value::Values&) -> value::Values {
                   Burn(40ms);
                   return {};
                 })));
  host.RegisterModule("heavy", value::Value(module));
  // 320 ms in the runtime's function, more than the load deadline, is charged 40 ms.
  EXPECT_EQ(Eval("local heavy = require('heavy') for i = 1, 8 do heavy.work() end return 'done'"),
            value::Value("done"));
  EXPECT_FALSE(host.LastCallRanPastBudget());
  log.Clear();
  const auto spent =
      Timed([&] { EXPECT_FALSE(RunText("local heavy = require('heavy') while true do heavy.work() end")); });
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "instruction budget"))
      << "an endless loop of them stops too";
  EXPECT_GE(spent, kShort.load);
}

TEST_F(Deadlines, ACoroutineLeftBehindByAStopRunsInTheNextCall) {
  // Coroutines made after the stop carry its hook; the next call resumes them as any other.
  RunText(
      "while true do kept = coroutine.create(function(x) local n = 0 for i = 1, x do n = n + i end return n "
      "end) end");
  ASSERT_TRUE(host.LastCallRanPastBudget());
  EXPECT_EQ(Eval("local ok, n = coroutine.resume(kept, 1000) return ok and n"), value::Int(500500));
  EXPECT_FALSE(host.LastCallRanPastBudget());
}

TEST_F(Deadlines, ACoroutineAStopEndedRunsNoneOfItsPendingClosesLater) {
  // The stop lands inside the coroutine, whose to-be-closed value would loop where no stop reaches.
  RunText(R"(
    local function body()
      local guard <close> = setmetatable({}, {__close = function() while true do end end})
      while true do end
    end
    created = coroutine.create(body)
    wrapped = coroutine.wrap(body)
    if not pcall(wrapped) then coroutine.resume(created) end)",
          nullptr, "ress:loop.lua");
  ASSERT_TRUE(host.LastCallRanPastBudget());
  RunText("coroutine.resume(created)", nullptr, "ress:loop.lua");
  ASSERT_TRUE(host.LastCallRanPastBudget());
  struct Case {
    const char* name;
    const char* script;
    const char* answer;
  } cases[] = {
      {"closing it", "local ok, e = coroutine.close(created) return tostring(ok) .. ' ' .. e",
       "false ress:loop.lua:4: script ran past its instruction budget of 5000000 instructions"},
      {"its wrapper called again", "local ok, e = pcall(wrapped) return e", "cannot resume dead coroutine"},
      {"resuming it", "local ok, e = coroutine.resume(created) return e", "cannot resume dead coroutine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value::Value answer;
    glimmora::testing::FinishWithin(std::chrono::seconds(120), [&] { answer = Eval(c.script); });
    EXPECT_EQ(answer.isString() ? *answer.asString() : "(not a text)", c.answer);
    EXPECT_FALSE(host.LastCallRanPastBudget());
  }
}

TEST_F(Deadlines, ACallAlreadyStoppedResumesNothing) {
  // After the stop, a pcall that catches it in a coroutine still gives the stop back at once.
  log.Clear();
  EXPECT_FALSE(RunText(R"(
    resumed = 0
    local co = coroutine.wrap(function() while true do end end)
    pcall(co)
    while true do
      pcall(coroutine.resume, coroutine.create(function() resumed = resumed + 1 end))
    end)"));
  EXPECT_EQ(log.Count("instruction budget"), 1u);
  EXPECT_EQ(Eval("return resumed"), value::Int(0));
}

}  // namespace
}  // namespace glimmora::script
