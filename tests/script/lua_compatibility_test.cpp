// The script host answers as Lua 5.4 does wherever it does not refuse on purpose: each case runs in a
// package's scope and in a bare Lua 5.4 state (the same library, no sandbox), and the two answers,
// written out alike, must be the same.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lualib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "script/package_search_path.h"
#include "script_fixture.h"
#include "testing/temp_dir.h"

namespace glimmora::script {
namespace {

using testing::ScriptTest;

// Writes out what an expression answers (or the error it raises), the same way on both sides.
std::string Described(const std::string& expression) {
  return R"(
    local function describe(ok, ...)
      local parts = {}
      for i = 1, select('#', ...) do
        local v = select(i, ...)
        local kind = type(v)
        if kind == 'string' then parts[i] = string.format('%q', v)
        elseif kind == 'number' then parts[i] = math.type(v) .. ' ' .. tostring(v)
        elseif kind == 'boolean' or kind == 'nil' then parts[i] = tostring(v)
        else parts[i] = kind end
      end
      return (ok and 'answers ' or 'raises ') .. table.concat(parts, ', ')
    end
    return describe(pcall(function() return )" +
         expression + R"( end)))";
}

// What stock Lua answers.
std::string StockAnswer(const std::string& expression) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  const std::string text = Described(expression);
  std::string answer;
  if (luaL_loadbuffer(L, text.data(), text.size(), "@case") != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK)
    answer = std::string("(the case does not run: ") + lua_tostring(L, -1) + ")";
  else
    answer = lua_tostring(L, -1);
  lua_close(L);
  return answer;
}

class Compatibility : public ScriptTest {
 protected:
  std::string OurAnswer(const std::string& expression) {
    ScriptScope scope = host.OpenScope("case");
    std::optional<value::Value> answer = RunText(Described(expression), &scope, "case");
    return answer && answer->isString() ? *answer->asString() : "(the case does not run)";
  }
};

TEST_F(Compatibility, CasesAnswerAsStockLua) {
  const char* cases[] = {
      // %z and %Z: the zero byte and everything else.
      "string.find('a\\0b', '%z')",
      "string.find('\\0\\0abc', '%Z+')",
      "string.match('x\\0y', '[%z]')",
      "string.gsub('a\\0b\\0', '%z', '-')",
      "string.gsub('a\\0b', '[^%z]', '.')",
      // A back-reference to a position capture matches no text.
      "string.find('abc', '()%1')",
      "string.match('aa', '()a%1')",
      "string.gsub('abc', '()%1', 'x')",
      "string.find('abc', '(a)()%2')",
      // load's mode: text only where the mode takes it.
      "load('return 1', 'chunk', 'b')",
      "load('return 1', 'chunk', 't')()",
      "load('return 1', 'chunk', 'bt')()",
      "load('return 1', 'chunk', '')",
      "load(coroutine.wrap(function() coroutine.yield('return ') coroutine.yield('2') end), 'chunk', 'b')",
      "load(coroutine.wrap(function() coroutine.yield('return ') coroutine.yield('3') end), 'chunk', 't')()",
      "load('return 1', 'chunk', 5)",
      // gsub answers the subject itself when nothing is replaced, and counts the matches.
      "string.gsub('hello', 'x', 'y')",
      "string.gsub('abc', '%w', function() end)",
      "string.gsub('abc', '%w', {})",
      "string.gsub('abc', '%w', {b = 'B'})",
      "string.gsub(123, 'x', 'y')",
      "string.gsub('', '', 'e')",
      "string.gsub('abc', '', '-')",
      "string.gsub('abc', 'b', '%%')",
      // Coroutines answer as Lua's (the host tracks them while they run).
      "coroutine.resume(coroutine.create(function(a, b) return a + b end), 1, 2)",
      "coroutine.resume(coroutine.create(function() error('oops') end))",
      "coroutine.resume(coroutine.create(function() error({}) end))",
      "coroutine.resume(42)",
      "coroutine.wrap(function(...) return select('#', ...) end)(1, nil, 3)",
      "coroutine.wrap(function() error('inside') end)()",
      "coroutine.wrap(function() error(7) end)()",
      "coroutine.wrap(function() end)",
      "coroutine.wrap(42)",
      "(function() local w = coroutine.wrap(function() end) w() return w() end)()",
      "(function() local c = coroutine.create(function() coroutine.yield(1) end) coroutine.resume(c) "
      "return coroutine.close(c), coroutine.status(c) end)()",
      "(function() local c = coroutine.create(function() error('x') end) coroutine.resume(c) "
      "return coroutine.close(c) end)()",
      "coroutine.close(coroutine.running())",
      "coroutine.close('x')",
      "(function() local log = {} local c = coroutine.create(function() "
      "local v <close> = setmetatable({}, {__close = function() log[#log + 1] = 'closed' end}) "
      "coroutine.yield() end) coroutine.resume(c) local ok = coroutine.close(c) "
      "return ok, table.concat(log) end)()",
      "(function() local c c = coroutine.create(function() return coroutine.resume(c) end) "
      "return coroutine.resume(c) end)()",
  };
  for (const char* expression : cases) {
    SCOPED_TRACE(expression);
    EXPECT_EQ(OurAnswer(expression), StockAnswer(expression));
  }
}

TEST_F(Compatibility, AGsubThatReplacesNothingCopiesNothing) {
  Eval("subject = string.rep('a', 1 << 20)");
  const std::size_t before = host.MemoryInUse();
  EXPECT_EQ(Eval(R"(
    local unchanged = {string.gsub(subject, 'x', 'y'), string.gsub(subject, 'a', function() end),
                       string.gsub(subject, 'a', {})}
    return unchanged[1] == subject and unchanged[2] == subject and unchanged[3] == subject)"),
            value::Bool(true));
  EXPECT_LT(host.MemoryInUse(), before + (std::size_t{256} << 10)) << "no copy of the 1 MB subject was made";
}

// Stock Lua has no budget to compare with: a stop inside pcall names the line it stopped on.
TEST(BudgetStops, AStopInsidePcallNamesTheLine) {
  glimmora::testing::TestRuntime rt;
  corelib::LogCapture log;
  ScriptLimits limits{5'000'000, std::size_t{32} << 20};
  limits.deadlines = {.load = std::chrono::milliseconds(100)};
  ScriptHost host(limits);
  CompileResult compiled =
      host.CompileText("ress:stop.lua", "local ok = pcall(function()\n\n  while true do end\nend)");
  ASSERT_TRUE(compiled.ok());
  EXPECT_FALSE(host.Run(compiled.chunk));
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "ress:stop.lua:3: script ran past its instruction budget"));
}

// A package loaded from a folder given relative to the working directory finds its own modules.
class RelativePackageFolder : public ScriptTest {
 protected:
  void SetUp() override {
    dir.Write("pkg/helper.lua", "return 'helper of the package'");
    dir.Write("pkg/sub/deep.lua", "return 'deep'");
    before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  void TearDown() override { std::filesystem::current_path(before); }

  glimmora::testing::TempDir dir;
  std::filesystem::path before;
};

TEST_F(RelativePackageFolder, FindsItsOwnModules) {
  for (const char* folder : {"pkg", "pkg/", "./pkg", "pkg/../pkg"}) {
    SCOPED_TRACE(folder);
    PackageSearchPath search;
    search.Push(host, folder);
    ScriptScope scope = host.OpenScope("pkg");
    EXPECT_EQ(Eval("return require('helper') .. ', ' .. require('sub.deep')", &scope),
              value::Value("helper of the package, deep"));
    search.Restore(host);
  }
  PackageSearchPath search;
  search.Push(host, "pkg");
  std::filesystem::current_path(before);
  ScriptScope scope = host.OpenScope("pkg");
  EXPECT_EQ(Eval("return require('helper')", &scope), value::Value("helper of the package"))
      << "the folder is the one the working directory named when the package was loaded";
  search.Restore(host);
}

}  // namespace
}  // namespace glimmora::script
