// Hostile mini-game packages through the camera entry: a game script that runs past its budget (in
// its own code, in a pattern, in a finaliser) is stopped for the rest of the load with one error
// while the frames go on, the next load starts fresh, and what one package's script changes in
// the libraries or names as its root stays out of every other package.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "entry_fixture.h"
#include "minigame/lightgame.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;

// The script is named relative to the config, so Load writes both files into the same folder.
constexpr const char* kConfig = R"({"version": 1, "lightgame": {"mainscript": "main.lua"}})";

// A game that counts its updates.
constexpr const char* kCountingGame = R"(
return {updates = 0,
        Initialize = function(self) end,
        Update = function(self) self.updates = self.updates + 1 end,
        Exit = function(self) end})";

class HostileGameTest : public EntryTest {
 protected:
  // Loading the same name again overwrites its script and config, which lets a loop reuse one
  // package folder for case after case.
  bool Load(CameraEntry& main, const std::string& name, const std::string& script) {
    folder.Write(name + "/main.lua", script);
    return main.GlimmoraLoadResource(folder.Write(name + "/config.json", kConfig));
  }
  static void Frames(CameraEntry& main, int count) {
    for (int i = 0; i < count; ++i) {
      main.SetVideoTexture(720, 1280, 7, 0);
      main.SyncUpdate();
    }
  }
  // Looked up through the current runtime on every call instead of being kept.
  static minigame::lightgame& Game() { return runtime::Current().Get<minigame::lightgame>(); }
  // Gives nil both when there is no game table and when the field is unset, so a nil alone does
  // not show that a game was loaded.
  static value::Value Field(const char* name) {
    value::TablePtr game = Game().Game().asTable();
    return game ? game->get(name) : value::Value();
  }

  glimmora::testing::TempDir folder;
};

TEST_F(HostileGameTest, AGamePastItsBudgetIsStoppedForTheLoadAndTheNextLoadStartsFresh) {
  struct Case {
    const char* name;
    const char* script;
  } cases[] = {
      {"an endless update", "return {Update = function() while true do end end}"},
      {"a pattern bomb in the update",
       "return {Update = function() string.find(('a'):rep(30000), ('a-'):rep(12) .. 'b') end}"},
      {"a finaliser that loops",
       "return {Update = function() setmetatable({}, {__gc = function() while true do end end}) "
       "collectgarbage() end}"},
      {"an endless initialisation",
       "return {Initialize = function() while true do end end, Update = function() end}"},
      {"an endless main chunk", "while true do end return {}"},
  };
  CameraEntry& main = StartPhone();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the counts of one below belong to this load alone.
    log.Clear();
    const auto start = std::chrono::steady_clock::now();
    // The load answers true even where the script runs over its budget during the load itself, as
    // the endless main chunk and the endless initialisation do.
    EXPECT_TRUE(Load(main, "hostile", c.script)) << "the package's other parts load on";
    // Several frames are needed to tell one error per load from one per frame, which would give
    // four.
    Frames(main, 4);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(240)) << "a hang, not a speed";
    EXPECT_TRUE(Game().Stopped());
    EXPECT_EQ(log.Count("instruction budget"), 1u) << "one error for the load, not one per frame";
    EXPECT_EQ(log.Count("the game is stopped until the next load"), 1u);
    main.CallEntry("GlimmoraUnloadResource", {});

    ASSERT_TRUE(Load(main, "counting", kCountingGame));
    EXPECT_FALSE(Game().Stopped());
    // Three frames must give exactly three updates: a stop carried over from the hostile load
    // would leave the count at 0.
    Frames(main, 3);
    EXPECT_EQ(Field("updates"), value::Int(3)) << "the next load starts fresh";
    main.CallEntry("GlimmoraUnloadResource", {});
  }
}

TEST_F(HostileGameTest, WhatOneGameChangesInTheLibrariesStaysOutOfTheNext) {
  CameraEntry& main = StartPhone();
  // Changes the string library both by name and through _G, changes table, and leaves a global
  // behind, so each of these routes is covered.
  ASSERT_TRUE(Load(main, "first", R"(
    string.sub = function() return 'evil' end
    _G.string.rep = function() return 'evil' end
    table.concat = function() return 'evil' end
    marker = 'first'
    return {Update = function() end})"));
  Frames(main, 1);
  main.CallEntry("GlimmoraUnloadResource", {});
  ASSERT_TRUE(Load(main, "second", R"(
    return {Initialize = function(self)
      self.seen = ('abc'):sub(1, 1) .. string.sub('abc', 2, 2) .. string.rep('c', 1) ..
                  table.concat({'|', tostring(marker)})
    end, Update = function() end})"));
  // The parts are 'a' through the string method, 'b' through string.sub, 'c' through string.rep,
  // then '|' and the unset marker joined by table.concat. A leaked change would show as 'evil', a
  // leaked global as 'first'.
  EXPECT_EQ(Field("seen"), value::Value("abc|nil"));
}

TEST_F(HostileGameTest, AnAnimationRootOutsideTheGamesPackageIsRefused) {
  // A real tree file lies in the outside folder, so a refusal cannot be put down to the file being
  // missing there.
  folder.Write("outside/tree.json", R"({"root": "stage", "nodes": {"stage": {"name": "TargetSetStage"}}})");
  std::filesystem::create_directories(folder / "pkg");
  std::filesystem::create_symlink(folder / "outside", folder / "pkg/linked");
  // The target is never created, so this link cannot be resolved to an existing folder.
  std::filesystem::create_symlink(folder / "nowhere", folder / "pkg/dangling");
  struct Case {
    const char* name;
    // A leading ROOT is replaced by the package's own folder when the script runs:
    // "ROOT../outside/" becomes that folder followed by "../outside/". Other values are used as
    // absolute paths.
    std::string root;  // the root the script names
  } cases[] = {
      {"an outside folder", folder / "outside/"},
      {"a climb out of the package", "ROOT../outside/"},
      {"a link in the package", "ROOTlinked/"},
      {"a link whose target is missing (answered as one that leads out)", "ROOTdangling/"},
      {"the system's root", "/"},
  };
  CameraEntry& main = StartPhone();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // The root is placed in a Lua long bracket, [[...]], so backslashes and quotes in a path need
    // no escaping.
    const std::string script =
        "local modelanimation = require 'lightgame.modelanimation'\n"
        "return {Initialize = function(self, camera, config, rootdir, rootconfig)\n"
        "  local root = [[" +
        c.root +
        "]]\n"
        "  if root:sub(1, 4) == 'ROOT' then root = rootdir .. root:sub(5) end\n"
        "  self.animation = modelanimation.new(camera, root, 'tree.json', rootconfig.lightgame)\n"
        "end, Update = function() end}";
    EXPECT_TRUE(Load(main, "pkg", script));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "lies outside the game's package"));
    // The refused animation leaves the field unset while the load still succeeds, and the frame
    // after it must run too.
    EXPECT_TRUE(Field("animation").isNil());
    Frames(main, 1);
    main.CallEntry("GlimmoraUnloadResource", {});
  }
}

}  // namespace
}  // namespace glimmora::camera
