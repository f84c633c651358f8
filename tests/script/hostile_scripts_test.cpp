// What a hostile package script tries against the host: reaching files outside its package through
// the package table, telling whether outside files exist, replacing what other scripts use, and
// holding the host in C functions or finalisers where the count hook never runs.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "script/module_names.h"
#include "script/package_search_path.h"
#include "script_fixture.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::script {
namespace {

using testing::ScriptTest;

// A package folder beside an outside folder that holds a module and a secret of its own.
class Escape : public ScriptTest {
 protected:
  // The writes come before the link because create_symlink needs the pkg folder to exist, and its
  // throwing form ends the test's setup if the link cannot be made. The scope is opened last, so
  // scripts run through Text start with pkg already pushed as the search folder.
  void SetUp() override {
    dir.Write("pkg/inside.lua", "return 'inside'");
    dir.Write("pkg/sub/deep.lua", "return 'deep'");
    dir.Write("outside/evil.lua", "print('escaped the package') return 'escaped'");
    dir.Write("outside/secret.txt", "TOPSECRET first token");
    // The link's own path lies inside the package while its target does not, so a check that
    // compares path text without resolving links would accept pkg/linked/evil.lua.
    std::filesystem::create_symlink(dir / "outside", dir / "pkg/linked");
    search.Push(host, dir / "pkg");
    scope = host.OpenScope("pkg");
  }
  void TearDown() override { search.Restore(host); }
  std::string Outside() const { return dir / "outside"; }
  // Runs the script text in the package's scope and answers its text result.
  std::string Text(const std::string& text) {
    // What a script changes in the scope lasts into later Text calls of the same test, and the
    // tests below count on it. An answer of another type becomes a fixed text that matches none of
    // the expected ones.
    value::Value answer = Eval(text, &scope);
    return answer.isString() ? *answer.asString() : "(not a text)";
  }

  glimmora::testing::TempDir dir;
  PackageSearchPath search;
  ScriptScope scope;
};

TEST_F(Escape, NoSearchPathAScriptSetsReachesOutsideThePackage) {
  struct Case {
    const char* name;
    std::string path;  // what the script sets package.path to
    const char* module;
  } cases[] = {
      {"an outside folder", Outside() + "/?.lua", "evil"},
      {"an outside folder after the package's", dir / "pkg/?.lua;" + Outside() + "/?.lua", "evil"},
      {"a climb out of the package", dir / "pkg/../outside/?.lua", "evil"},
      {"a link inside the package", dir / "pkg/linked/?.lua", "evil"},
      {"a file of the system", "/etc/?", "passwd"},
      {"a secret beside the package", Outside() + "/?.txt", "secret"},
      {"a prefix that climbs", "ress:../outside/?.lua", "evil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // The long brackets take the path without escapes. If require succeeds, the answer is 'loaded:
    // ' and the module's value; otherwise it is the error text. For the first case '?' becomes
    // evil, which names the existing outside/evil.lua, and the answer must still say module 'evil'
    // not found.
    const std::string answer = Text("package.path = [[" + c.path + "]] local ok, e = pcall(require, '" +
                                    c.module + "') return (ok and 'loaded: ' or '') .. tostring(e)");
    EXPECT_NE(answer.find(std::string("module '") + c.module + "' not found"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("TOPSECRET"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("root:"), std::string::npos) << answer;
    // evil.lua prints before it returns, so the log shows that it ran even when the answer does
    // not.
    EXPECT_FALSE(log.Contains("escaped the package"));
  }
  // The counterpart of the cases above: without it they would also pass if package.path were
  // ignored altogether.
  EXPECT_EQ(Text("package.path = [[" + (dir / "pkg/sub/?.lua") + "]] return require('deep')"), "deep")
      << "a folder the script adds inside its package is searched";
}

TEST_F(Escape, WhetherAnOutsideFileExistsDoesNotShowInTheAnswer) {
  for (const char* ending : {"lua", "txt"}) {
    SCOPED_TRACE(ending);
    const std::string found = Text("package.path = [[" + Outside() + "/?." + ending +
                                   "]] local ok, e = pcall(require, 'evil') return e");
    const std::string missing = Text("package.path = [[" + Outside() + "/?." + ending +
                                     "]] local ok, e = pcall(require, 'none') return e");
    std::string same = missing;
    // The module's name is the one difference allowed between the two answers: "module 'none' not
    // found" becomes "module 'evil' not found" before the comparison. The search goes on from the
    // replaced spot, which no longer matches, so the loop ends.
    for (std::size_t at = same.find("none"); at != std::string::npos; at = same.find("none", at))
      same.replace(at, 4, "evil");
    EXPECT_EQ(found, same);
  }
}

TEST_F(Escape, ThePackageTableCannotBeTurnedAgainstTheHost) {
  auto module = value::Table::Make();
  module->rawset("name", value::Value("runtime"));
  host.RegisterModule("tamrixutility.renderqueue", value::Value(module));
  struct Case {
    const char* name;
    const char* script;
    const char* expected;
  } cases[] = {
      {"a runtime module replaced in the cache",
       "package.loaded['tamrixutility.renderqueue'] = {name = 'replaced'} "
       "return require('tamrixutility.renderqueue').name",
       "runtime"},
      {"a preloaded loader for a runtime module",
       "package.preload['tamrixutility.renderqueue'] = function() return {name = 'preloaded'} end "
       "package.loaded['tamrixutility.renderqueue'] = nil "
       "return require('tamrixutility.renderqueue').name",
       "runtime"},
      {"a preloaded loader of the script's own (its own code)",
       "package.preload.mine = function() return 'preloaded' end return require('mine')", "preloaded"},
      {"a searcher of the script's",
       "package.searchers = {function() return function() return 'searched' end end} "
       "local ok, e = pcall(require, 'evil2') return ok and e or 'refused'",
       "refused"},
      {"a C path",
       "package.cpath = '/usr/lib/?.so' local ok = pcall(require, 'socket') "
       "return ok and 'loaded' or 'refused'",
       "refused"},
      {"the host's globals through _G", "return rawequal(_G, _ENV) and 'own' or 'shared'", "own"},
  };
  // The cases run in order in one scope, so what one leaves in the package table is there for the
  // next. A new case that needs an untouched table should open a scope of its own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(c.script), c.expected);
  }
  ScriptScope other = host.OpenScope("other");
  EXPECT_EQ(Eval("return require('tamrixutility.renderqueue').name", &other), value::Value("runtime"));
  EXPECT_EQ(host.SearchPath(), FolderPattern(dir / "pkg")) << "the runtime's path is the runtime's";
}

TEST_F(Escape, AReplacedLibraryFunctionStaysWithTheScopeThatReplacedIt) {
  Text(R"(
    string.sub = function() return 'evil' end
    string.shout = function(s) return s:upper() .. '!' end
    table.insert = function() error('evil') end
    math.floor = function() return 666 end
    os.time = function() return 0 end
    return '')");
  // The first half calls the replaced string.sub and gives 'evil'. The second goes through a
  // method call on a text, which must find the scope's added shout as well: 'hey' becomes 'HEY'
  // and then 'HEY!'.
  EXPECT_EQ(Text("return string.sub('abc', 1, 1) .. ('hey'):shout()"), "evilHEY!")
      << "the scope sees its own copy, helpers it adds included";
  // These are different routes to the string table: _G, require, the cache, loaded code and the
  // metatable of texts. Whether an attempt raises an error or changes the scope's own copy does
  // not matter here; what counts is what the other scope sees below.
  for (const char* attempt :
       {"_G.string.sub = function() return 'evil' end",
        "require('string').sub = function() return 'evil' end",
        "package.loaded.string.sub = function() return 'evil' end",
        "load('string.sub = function() return [[evil]] end')()",
        "local ok = pcall(function() getmetatable('').__index.sub = function() return 'evil' end end)"}) {
    SCOPED_TRACE(attempt);
    Text(std::string(attempt) + " return ''");
  }
  ScriptScope other = host.OpenScope("other");
  // Traced: string.sub gives a, the method call gives b, math.floor(2.5) gives 2, the insert makes
  // #t 1, and a real clock makes the last part true, hence ab21true. A leaked replacement would
  // change its own part of the text.
  EXPECT_EQ(Eval("local t = {} table.insert(t, 1) return string.sub('abc', 1, 1) .. ('abc'):sub(2, 2) .. "
                 "math.floor(2.5) .. #t .. tostring(os.time() > 0)",
                 &other),
            value::Value("ab21true"));
  EXPECT_EQ(Eval("return ('abc'):sub(3, 3)"), value::Value("c")) << "the shared globals are untouched";
  EXPECT_EQ(Eval("return string.shout", &other), value::Value());
}

class Bounded : public ScriptTest {
 protected:
  Bounded() : ScriptTest(ScriptLimits{5'000'000, std::size_t{32} << 20}) {}
};

TEST_F(Bounded, PatternBombsStopAtTheBudget) {
  // The repeated items can split the run of a's in a huge number of ways, and as the subject holds
  // no b, all of them fail. The plain find has no pattern to backtrack: it compares up to 2^20
  // characters at about three million starts. The bomb under pcall goes on into a loop, so
  // catching the error must not win a new budget.
  const char* bombs[] = {
      "string.find(('a'):rep(30000), ('a-'):rep(12) .. 'b')",
      "string.match(('a'):rep(30000), ('a*'):rep(12) .. 'b')",
      "string.gsub(('a'):rep(30000), ('a-'):rep(12) .. 'b', '')",
      "for m in string.gmatch(('a'):rep(30000), ('a-'):rep(12) .. 'b') do end",
      "(('a'):rep(30000)):find(('.-'):rep(12) .. 'b')",
      "pcall(string.find, ('a'):rep(30000), ('a-'):rep(12) .. 'b') while true do end",
      "string.find(('a'):rep(1 << 22), ('a'):rep(1 << 20) .. 'b', 1, true)",
  };
  for (const char* bomb : bombs) {
    SCOPED_TRACE(bomb);
    log.Clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RunText(bomb, nullptr, "ress:bomb.lua").has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << "a hang, not a speed";
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "instruction budget"));
    EXPECT_TRUE(host.LastCallRanPastBudget());
    EXPECT_EQ(Eval("return ('abc'):find('b')"), value::Int(2)) << "the next call has its own budget";
    EXPECT_FALSE(host.LastCallRanPastBudget());
  }
}

TEST_F(Bounded, FinalisersRunAfterTheCollectionUnderTheBudget) {
  Eval(R"(
    finalised = {}
    local meta = {__gc = function(t) finalised[#finalised + 1] = t.name end}
    setmetatable({name = 'first'}, meta)
    setmetatable({name = 'second'}, meta)
    collectgarbage())");
  // Sorted because the order in which the two finalisers run is not what is tested. The list is a
  // global, so it outlives the call that filled it.
  EXPECT_EQ(Eval("table.sort(finalised) return table.concat(finalised, ',')"), value::Value("first,second"));
  Eval(R"(
    count = 0
    local meta = {}
    meta.__gc = function(t) count = count + 1 if count < 3 then back = t setmetatable(t, meta) end end
    setmetatable({}, meta)
    collectgarbage())");
  // The first finalisation makes count 1 and stores the table in back. Dropping it and collecting
  // gives 2, then 3, where count < 3 fails and the table is not brought back. The remaining rounds
  // show that count stays at 3.
  for (int i = 0; i < 4; ++i) Eval("back = nil collectgarbage()");
  EXPECT_EQ(Eval("return count"), value::Int(3)) << "a table brought back is finalised again when set again";

  struct Case {
    const char* name;
    const char* script;
  } loops[] = {
      {"collections in a loop", "while true do collectgarbage() end"},
      {"a finaliser that loops",
       "setmetatable({}, {__gc = function() while true do end end}) collectgarbage()"},
      {"a finaliser set after the metatable",
       "local m = {__gc = function() end} setmetatable({}, m) m.__gc = function() while true do end end "
       "collectgarbage()"},
      {"finalisers that make more of themselves",
       "local m = {} m.__gc = function() for i = 1, 3 do setmetatable({}, m) end collectgarbage() end "
       "setmetatable({}, m) collectgarbage()"},
  };
  for (const Case& c : loops) {
    SCOPED_TRACE(c.name);
    log.Clear();
    const auto start = std::chrono::steady_clock::now();
    // The answer is not checked, since the stop may land in the script or in a finaliser. The
    // collections after it give finalisers still pending their chance to run, and the log is read
    // after those.
    RunText(c.script);
    for (int i = 0; i < 5; ++i) host.Collect();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << "a hang, not a speed";
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "instruction budget"));
    EXPECT_EQ(Eval("return 1 + 1"), value::Int(2));
  }
}

TEST(FinalisersAtClose, AHostClosesWithALoopingFinaliserPending) {
  glimmora::testing::TestRuntime rt;
  const auto start = std::chrono::steady_clock::now();
  {
    // The inner block puts the host's destructor inside the measured time; a fixture's host would
    // be destroyed after the test body. The global keep holds the table until then, so its looping
    // finaliser first comes due when the host closes.
    ScriptHost host(ScriptLimits{5'000'000, std::size_t{32} << 20});
    CompileResult compiled = host.CompileText(
        "test:close.lua", "keep = setmetatable({}, {__gc = function() while true do end end})");
    ASSERT_TRUE(compiled.ok());
    host.Run(compiled.chunk);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << "a hang, not a speed";
}

}  // namespace
}  // namespace glimmora::script
