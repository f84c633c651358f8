// Modules by name, the package search path and what loaders do with it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "script/module_names.h"
#include "script/package_search_path.h"
#include "script_fixture.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::script {
namespace {

using testing::ScriptTest;

// Checks how require and Compile find files through the host's search path, and how that path is
// extended and given back. Package() writes a small package into a temporary folder,
// PackageSearchPath puts the folder in front of the path, and scripts run in a scope that keeps
// the loaded modules. Restore() and closing the scope are separate steps: the first brings back
// the path, the second lets the modules go. Other tests cover names that must be refused, modules
// registered by the runtime, and the names chunks carry in errors.
class Modules : public ScriptTest {
 protected:
  void SetUp() override { host.SetSearchPath("comm:script/?.lua"); }
  static corelib::IFileSystem& files() { return runtime::Current().Get<corelib::IFileSystem>(); }
  // A package folder with a main script and modules.
  std::string Package(const glimmora::testing::TempDir& dir, std::string_view name) {
    // The from field carries the package's name, so a test can tell which folder a module was
    // loaded from.
    dir.Write(std::string(name) + "/game/util.lua", "return { from = '" + std::string(name) + "' }");
    dir.Write(std::string(name) + "/main.lua",
              "local util = require('game.util')\n"
              "local game = { fields = {} }\n"
              "function game:Initialize(tag) self.fields.tag = tag end\n"
              "function game:Tag() return self.fields.tag end\n"
              "function game:From() return util.from end\n"
              "return game");
    return dir / name;
  }
};

TEST_F(Modules, ADottedModuleResolvesInThePackageFirstAndStaysLoadedWithItsScope) {
  glimmora::testing::TempDir dir;
  const std::string package = Package(dir, "pkg");
  dir.Write("system/game/util.lua", "return { from = 'system' }");
  // Both folders now hold a game/util.lua, so the order of the path alone decides which one
  // answers.
  host.SetSearchPath(FolderPattern(dir / "system"));
  const std::string original = host.SearchPath();

  PackageSearchPath search;
  search.Push(host, package);
  EXPECT_EQ(host.SearchPath(), package + "/?.lua;" + original);
  // The ress: prefix resolves against this folder, so it must be set before ress:main.lua is
  // compiled.
  files().SetResourcePath(package + "/");
  ScriptScope scope = host.OpenScope("pkg");
  CompileResult main = host.Compile("ress:main.lua");
  ASSERT_TRUE(main.ok()) << main.error;
  std::optional<value::Value> game = host.Run(main.chunk, &scope);
  ASSERT_TRUE(game && game->isTable());
  EXPECT_EQ(host.Call(*game, "From")->at(0), value::Value("pkg"));
  EXPECT_EQ(Eval("return rawequal(require('game.util'), require('game.util')) and require('game.util').from",
                 &scope),
            value::Value("pkg"))
      << "loaded once for the scope";

  // Release: the path comes back; the package's modules go with its scope, so the next script that
  // asks finds the module of the path as it stands.
  search.Restore(host);
  EXPECT_EQ(host.SearchPath(), original);
  // The game object's functions still refer to the package's util table, so both the scope and
  // this handle go before the collection.
  scope.Close();
  game.reset();
  host.Collect();
  EXPECT_EQ(Eval("return require('game.util').from"), value::Value("system"));
}

TEST_F(Modules, TwoObjectsRunningOneScriptKeepSeparateFields) {
  glimmora::testing::TempDir dir;
  const std::string package = Package(dir, "pkg");
  PackageSearchPath search;
  search.Push(host, package);
  // The script is compiled once and the same chunk is run twice, so separate state can only come
  // from the run itself.
  CompileResult main = host.Compile(package + "/main.lua");
  ASSERT_TRUE(main.ok()) << main.error;
  ScriptScope scope = host.OpenScope("pkg");
  std::optional<value::Value> first = host.Run(main.chunk, &scope);
  std::optional<value::Value> second = host.Run(main.chunk, &scope);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->asTable(), second->asTable()) << "each run yields a fresh object";
  // Each Initialize writes self.fields.tag. If the two runs shared the fields table, the second
  // call would turn the first object's "one" into "two".
  host.Call(*first, "Initialize", {value::Value("one")});
  host.Call(*second, "Initialize", {value::Value("two")});
  EXPECT_EQ(host.Call(*first, "Tag")->at(0), value::Value("one"));
  EXPECT_EQ(host.Call(*second, "Tag")->at(0), value::Value("two"));
  search.Restore(host);
}

TEST_F(Modules, LoadersGiveThePathBackAsTheirPartsSay) {
  glimmora::testing::TempDir dir;
  const std::string first = Package(dir, "first");
  const std::string second = Package(dir, "second");
  dir.Write("broken/main.lua", "this is not a script");
  const std::string original = host.SearchPath();

  // The filter loader: pushed at each load, given back at release, also after a failed load, and to
  // the path from before its first load when two loads came without a release between.
  PackageSearchPath filter;
  filter.Push(host, first);
  filter.Push(host, dir / "broken");
  EXPECT_FALSE(host.Compile(dir / "broken/main.lua").ok());
  filter.Push(host, second);
  // Pushes stack with the newest in front. A single Restore then undoes all three, not just the
  // last one.
  EXPECT_EQ(host.SearchPath(),
            second + "/?.lua;" + dir / "broken" + "/?.lua;" + first + "/?.lua;" + original);
  filter.Restore(host);
  EXPECT_EQ(host.SearchPath(), original);
  filter.Restore(host);
  EXPECT_EQ(host.SearchPath(), original) << "a release with nothing pushed changes nothing";

  // The game host: a game whose main script does not compile gives the path back at once (its
  // release does nothing when no game is loaded, so the extension would otherwise stay).
  PackageSearchPath game;
  game.Push(host, dir / "broken");
  CompileResult failed = host.Compile(dir / "broken/main.lua");
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.error.find("main.lua:1:"), std::string::npos) << failed.error;
  game.Restore(host);
  EXPECT_EQ(host.SearchPath(), original);
}

TEST_F(Modules, RequireCannotLeaveThePackage) {
  glimmora::testing::TempDir dir;
  const std::string package = Package(dir, "pkg");
  dir.Write("outside.lua", "return 'escaped'");
  dir.Write("outside/secret.lua", "return 'escaped'");
  // These links lie inside the package but point outside it, so their names look harmless and only
  // the resolved target shows where they lead.
  std::filesystem::create_symlink(dir / "outside.lua", package + "/link.lua");
  std::filesystem::create_symlink(dir / "outside", package + "/linked");
  host.SetSearchPath(FolderPattern(package));
  // The names go through two levels of escaping: the four backslashes here are two in the Lua text
  // and one in the name that require receives.
  for (const char* name :
       {"..outside", "../outside", "pkg/../../outside", "/etc/passwd", "link", "linked.secret",
        "linked/secret", "ress:outside", "a..b", ".hidden", "back\\\\slash", ""}) {
    SCOPED_TRACE(name);
    log.Clear();
    // pcall turns a refusal into its message, while a require that succeeds answers 'loaded'
    // whatever the module returned. The checks below therefore also catch a module whose own value
    // never shows up.
    value::Value refused =
        Eval(std::string("local ok, e = pcall(require, '") + name + "') return ok and 'loaded' or e");
    ASSERT_TRUE(refused.isString());
    EXPECT_EQ(refused.asString()->find("escaped"), std::string::npos);
    EXPECT_NE(*refused.asString(), "loaded");
  }
  // Without this check, a host that refused every name would pass the loop above.
  EXPECT_EQ(Eval("return require('game.util').from"), value::Value("pkg")) << "a module inside still loads";
}

TEST_F(Modules, RuntimeModulesAndThePackageTable) {
  auto module = value::Table::Make();
  module->rawset("name", value::Value("renderqueue"));
  // The dotted name is registered whole as a key, and require answers with the registered table
  // without a file behind it.
  host.RegisterModule("tamrixutility.renderqueue", value::Value(module));
  EXPECT_EQ(Eval("return require('tamrixutility.renderqueue').name"), value::Value("renderqueue"));
  EXPECT_EQ(Eval("return rawequal(require('tamrixutility.renderqueue'), "
                 "package.loaded['tamrixutility.renderqueue'])"),
            value::Bool(true));
  EXPECT_EQ(Eval("return package.path"), value::Value("comm:script/?.lua"));
  // The change is made by one Eval and seen by the next, so it belongs to the scripts' package
  // table and not to a single run. The host's own path is compared separately below.
  Eval("package.path = '/somewhere/?.lua;' .. package.path");
  EXPECT_EQ(Eval("return package.path"), value::Value("/somewhere/?.lua;comm:script/?.lua"))
      << "scripts see the host's path and set their own";
  EXPECT_EQ(host.SearchPath(), "comm:script/?.lua") << "the host's path stays the runtime's";
  value::Value missing = Eval("local ok, e = pcall(require, 'no.such') return e");
  ASSERT_TRUE(missing.isString());
  EXPECT_NE(missing.asString()->find("module 'no.such' not found"), std::string::npos);
  // The message lists a place from the path the script set: no.such becomes no/such, which
  // replaces the ? in /somewhere/?.lua.
  EXPECT_NE(missing.asString()->find("/somewhere/no/such.lua"), std::string::npos);
}

TEST_F(Modules, CompileReportsMissingFilesAndNamesChunksByTheirPrefix) {
  glimmora::testing::TempDir dir;
  dir.Write("fx/main.lua", "local x = 1\nerror('from the effect')");
  files().SetResourcePath(dir / "fx");
  // A missing file is reported through the result with a message, not by an exception.
  CompileResult missing = host.Compile("ress:none.lua");
  EXPECT_FALSE(missing.ok());
  EXPECT_FALSE(missing.error.empty());
  CompileResult main = host.Compile(dir / "fx/main.lua");
  ASSERT_TRUE(main.ok());
  EXPECT_EQ(main.chunk.name(), "ress:main.lua") << "a full path below a prefix folder is named by the prefix";
  // The script raises its error on its second line, so the log must show the chunk's prefixed name
  // followed by :2:.
  EXPECT_FALSE(host.Run(main.chunk).has_value());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "ress:main.lua:2: from the effect"));
  EXPECT_TRUE(log.Contains("stack traceback"));
}

}  // namespace
}  // namespace glimmora::script
