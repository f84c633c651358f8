// What package scripts can and cannot reach, and the budgets they run under.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "script_fixture.h"

namespace glimmora::script {
namespace {

using testing::ScriptTest;

using Sandbox = ScriptTest;

// Checks the script environment from the inside, by evaluating Lua text and comparing the answers:
// which libraries exist, that binary chunks are refused, how the compatibility functions count,
// and how globals are split between scopes. The second half runs scripts that never end or never
// stop allocating, under small limits. RunawayTest holds the shared check, and its two subclasses
// differ in their deadlines, so that each kind of runaway meets the limit it is meant to meet.
TEST_F(Sandbox, OnlyTheSafeLibrariesAreThere) {
  struct Case {
    const char* expression;
    const char* type;
  } cases[] = {
      {"io", "nil"},
      {"debug", "nil"},
      {"dofile", "nil"},
      {"loadfile", "nil"},
      {"string.dump", "nil"},
      {"os.execute", "nil"},
      {"os.remove", "nil"},
      {"os.getenv", "nil"},
      {"package.loadlib", "nil"},
      {"package.cpath", "nil"},
      {"require('os').exit", "nil"},
      {"warn", "nil"},
      {"os.time", "function"},
      {"os.clock", "function"},
      {"string.format", "function"},
      {"table.insert", "function"},
      {"math.floor", "function"},
      {"utf8.char", "function"},
      {"coroutine.wrap", "function"},
      {"unpack", "function"},
      {"loadstring", "function"},
      {"bit.band", "function"},
      {"require", "function"},
  };
  // Absent libraries are named bare, since indexing a nil global such as io would raise an error
  // instead of answering "nil". Absent functions are looked up in tables that do exist.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Eval(std::string("return type(") + c.expression + ")"), value::Value(c.type));
  }
}

TEST_F(Sandbox, BinaryChunksAreRefusedEverywhere) {
  // The length is given because the text ends in a zero byte. Without it the string would stop
  // there and hold 5 bytes instead of 6.
  CompileResult binary = host.CompileText("ress:evil.lua", std::string("\x1bLua\x54\x00", 6));
  EXPECT_FALSE(binary.ok());
  EXPECT_NE(binary.error.find("binary chunks are not accepted"), std::string::npos);
  // The script asks for mode "b", yet the expected message speaks of mode 't': the mode a script
  // passes cannot widen what load accepts.
  value::Value refused = Eval(R"(
    local dumped = "\27Lua\84\0\25\147\r\n\26\n"
    local f, message = load(dumped, "x", "b")
    local g, other = loadstring(dumped)
    return tostring(f) .. "|" .. message .. "|" .. tostring(g) .. "|" .. other)");
  ASSERT_TRUE(refused.isString());
  EXPECT_NE(refused.asString()->find("nil|attempt to load a binary chunk (mode is 't')"), std::string::npos)
      << *refused.asString();
  EXPECT_EQ(Eval("return load('return 1 + 1')()"), value::Int(2));
  EXPECT_EQ(Eval("return loadstring('return ...')(5)"), value::Int(5));
}

TEST_F(Sandbox, CompatibilityGlobals) {
  struct Case {
    const char* expression;
    value::Value expected;
  } cases[] = {
      {"select(2, unpack({1, 2, 3}))", value::Int(2)},
      {"bit.band(0xff, 0x0f)", value::Int(15)},
      {"bit.bor(1, 2, 4)", value::Int(7)},
      {"bit.bxor(5, 1)", value::Int(4)},
      {"bit.bnot(0)", value::Int(-1)},
      {"bit.lshift(1, 31)", value::Int(INT32_MIN)},
      {"bit.rshift(-1, 28)", value::Int(15)},
      {"bit.arshift(-16, 2)", value::Int(-4)},
      {"bit.tobit(4294967297)", value::Int(1)},
      {"bit.tohex(255, 4)", value::Value("00ff")},
      {"bit.tohex(-1, -2)", value::Value("FF")},
      {"bit.rol(0x80000001, 1)", value::Int(3)},
      {"bit.bswap(0x12345678)", value::Int(0x78563412)},
  };
  // Results are signed 32-bit numbers. Shifting 1 left by 31 sets the sign bit and gives
  // INT32_MIN, rshift treats -1 as 0xffffffff and leaves 15, and tobit drops the upper bits of
  // 4294967297, which is 2^32 + 1, leaving 1. In tohex a negative digit count asks for capitals,
  // so -2 gives "FF".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Eval(std::string("return ") + c.expression), c.expected);
  }
}

TEST_F(Sandbox, PrintGoesToTheLog) {
  // The arguments are joined by tabs, and the trailing nil is printed too.
  Eval("print('from a script', 1, 2.5, nil)");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "from a script\t1\t2.5\tnil"));
}

TEST_F(Sandbox, SharedLibrariesStayTheHostsWhileScopesKeepTheirGlobals) {
  ScriptScope first = host.OpenScope("first");
  ScriptScope second = host.OpenScope("second");
  Eval("answer = 1", &first);
  EXPECT_EQ(Eval("return answer", &second), value::Value());
  EXPECT_EQ(Eval("return answer", &first), value::Int(1));
  EXPECT_EQ(first.Global("answer"), value::Int(1));
  // getmetatable answers a __metatable field in place of the real metatable, so a script gets only
  // this string and cannot reach the table behind its globals.
  EXPECT_EQ(Eval("return getmetatable(_ENV)", &first), value::Value("locked"));
}

struct RunawayCase {
  const char* name;
  const char* script;
};

class RunawayTest : public ScriptTest {
 protected:
  explicit RunawayTest(ScriptLimits limits) : ScriptTest(limits) {}

  // Runs each script, which must stop with an error holding `logged` that names its chunk, and checks
  // that the host collects what it left and answers the next call.
  void ExpectEachStops(const std::vector<RunawayCase>& cases, const char* logged) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      // Clearing the log for each case makes sure a match below comes from this script and not
      // from the one before.
      log.Clear();
      EXPECT_FALSE(RunText(c.script, nullptr, "ress:runaway.lua").has_value());
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, logged));
      EXPECT_TRUE(log.Contains("ress:runaway.lua"));
      host.Collect();
      // 4 MB is a quarter of the 16 MB cap both subclasses set, so a host still holding what a
      // runaway allocated would fail here.
      EXPECT_LT(host.MemoryInUse(), std::size_t{4} << 20);
      // The sum is 1000 * 1001 / 2 = 500500. Getting it shows that the stopped script left the
      // host able to run another.
      EXPECT_EQ(Eval("local n = 0 for i = 1, 1000 do n = n + i end return n"), value::Int(500500))
          << "the next call has its own budget";
    }
  }
};

class Budget : public RunawayTest {
 protected:
  // The budget is 2,000,000 instructions and 16 MB, with the deadlines left at their defaults.
  Budget() : RunawayTest(ScriptLimits{2'000'000, std::size_t{16} << 20}) {}
};

// The same memory cap with deadlines far past what filling it takes, so that a loaded machine (where
// the CPU time of a call grows) still meets the cap first.
class MemoryBudget : public RunawayTest {
 protected:
  MemoryBudget()
      : RunawayTest(ScriptLimits{2'000'000, std::size_t{16} << 20,
                                 CallDeadlines{std::chrono::seconds(30), std::chrono::seconds(30),
                                               std::chrono::seconds(30), std::chrono::seconds(30)}}) {}
};

TEST_F(Budget, RunawayScriptsStopWithAnErrorAndTheHostGoesOn) {
  // In the pcall case the outer loop would start again after every caught error, so the stop has
  // to get past pcall to end the script.
  ExpectEachStops(
      {
          {"an endless loop", "while true do end"},
          {"an endless loop under pcall", "while true do pcall(function() while true do end end) end"},
          {"an endless loop in a coroutine", "coroutine.wrap(function() while true do end end)()"},
      },
      "instruction budget");
}

TEST_F(MemoryBudget, RunawayAllocationsStopWithAnErrorAndTheHostGoesOn) {
  // Appending #t makes each string different, so every entry costs its own 4 KB and about 4,000 of
  // them fill 16 MB, long before the instruction budget is spent. The last case asks for 64 MB at
  // once, four times the cap.
  ExpectEachStops(
      {
          {"a runaway allocation", "local t = {} while true do t[#t + 1] = string.rep('x', 4096) .. #t end"},
          {"a runaway allocation under pcall",
           "local t = {} while true do pcall(function() t[#t + 1] = string.rep('y', 4096) .. #t end) end"},
          {"one huge string", "local s = string.rep('z', 64 * 1024 * 1024)"},
      },
      "not enough memory");
}

TEST_F(Budget, EachCallFromTheRuntimeHasItsOwnBudget) {
  auto step = RunText("return function() local n = 0 for i = 1, 100000 do n = n + i end return n end");
  ASSERT_TRUE(step);
  // Each call loops 100,000 times, well within the budget, but 50 calls make 5,000,000 rounds. A
  // budget carried over from call to call would run out partway.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(host.Invoke(*step)) << "call " << i;
}

}  // namespace
}  // namespace glimmora::script
