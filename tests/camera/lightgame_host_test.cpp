// The mini-game host through the camera entry of a phone host: what a load changes and what it
// leaves, the game record, the optional operations, the render queue's temporary Before, a compile
// failure, a second load over a loaded game and the built-in games run in place of a script.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "detection_sources/videodecet.h"
#include "entry_fixture.h"
#include "minigame/lightgame.h"
#include "minigame/temporary_before.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/physics_world.h"
#include "render/nodes/default_scene.h"
#include "render/nodes/render_node.h"
#include "render/queue/render_queue.h"
#include "script/script_host.h"
#include "testing/temp_dir.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;
using entry_testing::First;

// A game that keeps what it was handed and counts its calls.
constexpr const char* kKeepingGame = R"(
local game = {updates = 0, exits = 0}
function game:Initialize(camera, config, rootdir, rootconfig)
  self.record = config
  self.rootdir = rootdir
end
function game:Update(def) self.updates = self.updates + 1 end
function game:Exit() self.exits = self.exits + 1 end
return game
)";

// Drives a phone host through the camera entry and then looks behind it: the helpers fetch the
// game host, the script host and the scene's world from the current runtime at each call, so a
// test sees their state as it is after the load or frame it has just run.
class LightGameHostTest : public EntryTest {
 protected:
  static minigame::lightgame& Host() { return runtime::Current().Get<minigame::lightgame>(); }
  static script::ScriptHost& Scripts() { return runtime::Current().Get<script::ScriptHost>(); }
  // Null when there is no default scene, so a test asserts the pointer before it reads gravity,
  // scale or the step count. The shared pointer also lets one test hold the same world over load,
  // frames and unload.
  static std::shared_ptr<tamrixcore::PhysicsWorld> World() {
    tamrixcore::ScenePtr scene = render::GetDefaultScene();
    return scene ? scene->GetPhysicWorld() : nullptr;
  }
  // A value that is no table gives an empty Value instead of a null dereference, so a test that
  // reads a field of a missing game fails its comparison and goes on.
  static value::Value Field(const value::Value& object, const char* name) {
    value::TablePtr table = object.asTable();
    return table ? table->get(name) : value::Value();
  }
  static value::Value GameField(const char* name) { return Field(Host().Game(), name); }
  // A package with the game script and the lightgame block, loaded through the entry.
  bool Load(CameraEntry& main, const std::string& name, const std::string& block,
            const std::string& script = kKeepingGame) {
    // The script is on disk before the load reads the config. The block is spliced in as raw JSON
    // and has to be a complete object, because only the outer brace is added here: {"mainscript":
    // "main.lua"} becomes {"version": 1, "lightgame": {"mainscript": "main.lua"}}.
    folder.Write(name + "/main.lua", script);
    const std::string config =
        folder.Write(name + "/config.json", R"({"version": 1, "lightgame": )" + block + "}");
    return main.GlimmoraLoadResource(config);
  }
  // One round is one host frame, the camera texture first and then the update that consumes it.
  // With a game loaded a round is also one call of its Update, so Frames(main, 3) takes a fresh
  // counter from 0 to 3.
  static void Frames(CameraEntry& main, int count) {
    for (int i = 0; i < count; ++i) {
      main.SetVideoTexture(720, 1280, 7, 0);
      main.SyncUpdate();
    }
  }

  // GoogleTest builds a new fixture object for each test, so packages written by one test are not
  // seen by the next. Two loads under the same name within a test write to the same paths.
  glimmora::testing::TempDir folder;
};

TEST_F(LightGameHostTest, APackageWithoutAGameChangesNeitherWorldNorRequestsNorPaths) {
  StartPhone();
  auto world = World();
  ASSERT_TRUE(world);
  auto& source = runtime::Current().Get<detection_sources::videodecet>().Source();
  auto& files = runtime::Current().Get<corelib::IFileSystem>();
  const std::string search = Scripts().SearchPath(), resources = files.GetResourcePath();
  const maths::vector3 gravity = world->GetGravity();
  const double scale = world->GetGlobalScale();
  // The flags are read after a reset to get a baseline, and again after launchDetectFlag below.
  // Equal values then mean that the load left no request behind for the launch to bring in.
  source.resetDetectFlag();
  const std::int64_t flags = source.GetTriggerFlags();

  // A config without a lightgame entry counts as a success and not as a failed load: LoadConfig
  // answers true while HasGame stays false.
  EXPECT_TRUE(Host().LoadConfig(folder.Write("plain/config.json", R"({"version": 1, "parts": {}})")));
  source.launchDetectFlag();
  EXPECT_EQ(source.GetTriggerFlags(), flags);
  EXPECT_EQ(Scripts().SearchPath(), search);
  EXPECT_EQ(files.GetResourcePath(), resources);
  EXPECT_EQ(world->GetGravity(), gravity);
  EXPECT_EQ(world->GetGlobalScale(), scale);
  EXPECT_FALSE(Host().HasGame());
}

TEST_F(LightGameHostTest, ThePhysicsBlockSetsTheWorldAndStepsItOnlyWithBothStepValues) {
  struct Case {
    const char* name;
    const char* physics;
    bool steps;
  } cases[] = {
      {"all four", R"({"gravity": [0, -5, 1], "globalscale": 2, "maxstep": 3, "fixedupdatetime": 0.01})",
       true},
      {"no maxstep", R"({"gravity": [0, -5, 1], "globalscale": 2, "fixedupdatetime": 0.01})", false},
      {"no fixedupdatetime", R"({"gravity": [0, -5, 1], "globalscale": 2, "maxstep": 3})", false},
  };
  CameraEntry& main = StartPhone();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto world = World();
    ASSERT_TRUE(world);
    // The first closing brace of the physics text ends the physics object, the one appended here
    // ends the lightgame block, and Load adds the last one.
    ASSERT_TRUE(
        Load(main, "physics", std::string(R"({"mainscript": "main.lua", "physics": )") + c.physics + "}"));
    // Gravity and scale are expected in all three cases, so a missing step value turns off the
    // stepping alone and not the rest of the block.
    EXPECT_EQ(world->GetGravity(), maths::vector3(0, -5, 1));
    EXPECT_EQ(world->GetGlobalScale(), 2.0);
    // Read after the load, so that the difference below counts the three frames and nothing the
    // load did. The game's own counter reaches 3 in each case, which separates "the world is not
    // stepped" from "the game is not run".
    const auto before = world->UpdateCount();
    Frames(main, 3);
    EXPECT_EQ(GameField("updates"), value::Int(3));
    EXPECT_EQ(world->UpdateCount() - before, c.steps ? 3u : 0u);
    main.GlimmoraUnloadResource();
    // The baseline is taken anew after the unload, so a step made by the unload itself would not
    // be mistaken for one made by the two frames that follow.
    const auto unloaded = world->UpdateCount();
    Frames(main, 2);
    EXPECT_EQ(world->UpdateCount(), unloaded) << "no game steps nothing";
  }
}

TEST_F(LightGameHostTest, TheRecordHoldsTheScriptItsFolderAndOnlyTheSoundsInsideThePackage) {
  struct Case {
    const char* name;
    const char* sounds;
    std::vector<const char*> keys;
    bool logged;
  } cases[] = {
      {"no sounds", "", {"filename", "filePrefix"}, false},
      {"both sounds",
       R"(, "SoundA": "a.mp3", "SoundB": "s/b.mp3")",
       {"filename", "filePrefix", "soundA", "soundB"},
       false},
      {"A leads out",
       R"(, "SoundA": "../../a.mp3", "SoundB": "b.mp3")",
       {"filename", "filePrefix", "soundB"},
       true},
      {"B absolute", R"(, "SoundB": "/etc/passwd")", {"filename", "filePrefix"}, true},
  };
  CameraEntry& main = StartPhone();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    // The script lies one folder below the package root, which makes the values differ: rootdir is
    // the package folder with a closing slash, while filePrefix is the script's folder without
    // one. The main.lua that Load writes into the root is not the script named in the block.
    folder.Write("sounds/game/main.lua", kKeepingGame);
    ASSERT_TRUE(Load(main, "sounds", std::string(R"({"mainscript": "game/main.lua")") + c.sounds + "}"))
        << "the game loads";
    const value::TablePtr record = GameField("record").asTable();
    ASSERT_TRUE(record);
    std::vector<std::string> keys;
    // The keys are probed in a fixed order, so the lists in the cases have to follow it: filename,
    // filePrefix, soundA, soundB. A sound that is refused has no key at all, and the load still
    // succeeds.
    for (const char* key : {"filename", "filePrefix", "soundA", "soundB"})
      if (!record->rawget(key).isNil()) keys.emplace_back(key);
    EXPECT_EQ(keys, std::vector<std::string>(c.keys.begin(), c.keys.end()));
    const std::string root = (folder / "sounds") + "/";
    EXPECT_EQ(GameField("rootdir"), value::Value(root));
    EXPECT_EQ(record->rawget("filename"), value::Value(root + "game/main.lua"));
    EXPECT_EQ(record->rawget("filePrefix"), value::Value(root + "game"));
    // Two cases keep soundB, but with different files. The case that logs uses b.mp3, so the flag
    // keeps it away from the comparison with s/b.mp3.
    if (!record->rawget("soundB").isNil() && !c.logged) {
      EXPECT_EQ(record->rawget("soundB"), value::Value(root + "s/b.mp3"));
    }
    EXPECT_EQ(log.Contains(corelib::LogLevel::Error, "leads out of the package"), c.logged);
    main.GlimmoraUnloadResource();
  }
}

TEST_F(LightGameHostTest, OptionalOperationsAreForwardedOnlyWhenTheGameOffersThem) {
  CameraEntry& main = StartPhone();
  ASSERT_TRUE(Load(main, "plain", R"({"mainscript": "main.lua"})"));
  // Cleared after the load, so that the check for errors below covers the three calls to
  // operations this game lacks. GetStickerResult still answers then, with an empty string and not
  // with nil.
  log.Clear();
  EXPECT_EQ(First(main.CallEntry("GetStickerResult", {})), value::Value(std::string()));
  main.OnRecordStart();
  main.OnRecordStop();
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "")) << "missing operations are no error";
  main.GlimmoraUnloadResource();

  ASSERT_TRUE(Load(main, "full", R"({"mainscript": "main.lua"})", R"(
    local game = {starts = 0, stops = 0}
    function game:Initialize() end
    function game:Update() end
    function game:Exit() end
    function game:GetStickerResult() return "score " .. self.starts .. self.stops end
    function game:OnRecordStart() self.starts = self.starts + 1 end
    function game:OnRecordStop() self.stops = self.stops + 1 end
    return game)"));
  main.OnRecordStart();
  main.OnRecordStop();
  main.OnRecordStop();
  // The script joins the two counters as text: one start and two stops give "score " followed by 1
  // and 2. The result thus shows both that each call arrived and that starts and stops were not
  // mixed up.
  EXPECT_EQ(First(main.CallEntry("GetStickerResult", {})), value::Value("score 12"));
}

TEST_F(LightGameHostTest, BeforeIsOfferedOnlyWhileTheGamesInitializeRuns) {
  CameraEntry& main = StartPhone();
  // The script samples the module at three moments: while its chunk runs, inside Initialize and
  // inside Update. The first and last have to see no Before, so the operation exists for the span
  // of the one Initialize call and not for the whole load.
  ASSERT_TRUE(Load(main, "before", R"({"mainscript": "main.lua"})", R"(
    local queue = require "tamrixutility.renderqueue"
    local game = {atLoad = queue.Before ~= nil, heads = require("lightgame.defined").max_head_target_count}
    function game:Initialize()
      self.during = queue.Before ~= nil
      queue.Before(nil)
      queue.Before(42)
    end
    function game:Update() self.after = queue.Before ~= nil end
    function game:CallBefore() queue.Before(nil) end
    function game:Exit() end
    return game)"));
  // One frame is needed because the script fills "after" in its Update; without it the field would
  // be nil and not the false expected below.
  Frames(main, 1);
  EXPECT_EQ(GameField("atLoad"), value::Bool(false));
  EXPECT_EQ(GameField("heads"), value::Int(3)) << "the host's vocabulary";
  EXPECT_EQ(GameField("during"), value::Bool(true));
  EXPECT_EQ(GameField("after"), value::Bool(false));
  EXPECT_EQ(log.Count(minigame::kBeforeLogLine), 0u) << "nothing for what is no render component";
  auto& queue = runtime::Current().Get<render::RenderQueue>();
  EXPECT_FALSE(queue.Before);
  log.Clear();
  // The script now calls a field that is nil, which Lua raises as an error naming the field. The
  // call therefore gives no result, and the log, cleared just before, holds a line with "Before"
  // in it.
  EXPECT_FALSE(Scripts().Call(Host().Game(), "CallBefore").has_value()) << "a call after is an error";
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Before"));
}

TEST_F(LightGameHostTest, BeforeFilesARenderComponentsHostNodeInTheStickerLayer) {
  CameraEntry& main = StartPhone();
  auto node = std::make_shared<render::RenderNode>();
  const value::Value component(std::static_pointer_cast<value::NativeObject>(node->render));
  // A built-in game sees the same operation as a script: the module's Before and the queue's slot.
  const std::string builtin = "test/beforegame.lua";
  // The factory and the Initialize it makes capture the test's locals by reference, so they may
  // run only while this test body is active, as they do in the load below.
  Host().RegisterBuiltinGame(builtin, folder.path().string(), [&](runtime::Runtime& runtime) {
    value::TablePtr game = value::Table::Make();
    game->rawset("Initialize", value::Value(value::MakeFunction("Initialize", [&](const value::Values&) {
                   auto& scripts = runtime.Get<script::ScriptHost>();
                   scripts.Invoke(Field(scripts.Module("tamrixutility.renderqueue"), "Before"), {component});
                   return value::Values{};
                 })));
    game->rawset("Update", value::Value(value::MakeFunction(
                               "Update", [](const value::Values&) { return value::Values{}; })));
    game->rawset("Exit", value::Value(value::MakeFunction(
                             "Exit", [](const value::Values&) { return value::Values{}; })));
    return value::Value(game);
  });
  log.Clear();
  // The mainscript equals the registered name, so the built-in game answers for it. Load still
  // writes its default main.lua into the package, but the block does not name that file.
  ASSERT_TRUE(Load(main, "component", std::string(R"({"mainscript": ")") + builtin + "\"}"));
  EXPECT_EQ(log.Count(std::string(31, '*') + " Hack renderqueue before"), 1u);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, minigame::kBeforeLogLine));
  const render::LayerRecord& sticker =
      runtime::Current().Get<render::RenderQueue>().GetLayer(render::RenderLayer::Sticker);
  bool filed = false;
  // The test does not know the id under which the node was filed, so it searches the whole layer
  // by identity. The entries are locked first, and one whose node is gone gives null and cannot
  // match.
  for (const auto& [id, entry] : sticker.nodes) filed = filed || entry.bare.lock() == node->node;
  EXPECT_TRUE(filed);
}

TEST_F(LightGameHostTest, ACompileErrorFailsTheLoadStopsTheChainAndGivesThePathBack) {
  CameraEntry& main = StartPhone();
  const std::string search = Scripts().SearchPath();
  log.Clear();
  // The script has a syntax error, while the physics block is complete and has both step values.
  // Had the failed load kept them, the two frames below would step the world, which is why the
  // step count is compared around those frames.
  EXPECT_FALSE(Load(main, "broken", R"({"mainscript": "main.lua", "physics": {"gravity": [0, 1, 0],
                                        "globalscale": 1, "maxstep": 2, "fixedupdatetime": 0.1}})",
                    "return {Initialize = function( end}"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "main.lua"));
  EXPECT_FALSE(Host().HasGame());
  EXPECT_EQ(Scripts().SearchPath(), search);
  auto world = World();
  const auto steps = world->UpdateCount();
  Frames(main, 2);
  EXPECT_EQ(world->UpdateCount(), steps) << "the failed load's step values are forgotten";
}

TEST_F(LightGameHostTest, ASecondLoadWithoutReleaseExitsTheFirstGameOnceAndKeepsTheOriginalPath) {
  CameraEntry& main = StartPhone();
  const std::string search = Scripts().SearchPath();
  ASSERT_TRUE(Load(main, "first", R"({"mainscript": "main.lua"})"));
  // Holding the game's value keeps its table and counters readable after the host has moved on to
  // the second game.
  const value::Value first = Host().Game();
  folder.Write("second/main.lua", kKeepingGame);
  // The second load goes straight to the host and no unload comes before it, so it is LoadConfig
  // itself that has to exit the first game.
  ASSERT_TRUE(
      Host().LoadConfig(folder.Write("second/config.json", R"({"lightgame": {"mainscript": "main.lua"}})")));
  EXPECT_EQ(Field(first, "exits"), value::Int(1));
  const value::Value second = Host().Game();
  Host().ReleaseResource();
  // The first game's count has to stay at 1, since a release that also ended the replaced game
  // would make it 2. The search path returns to the one read before both loads, not to the one in
  // force during the first.
  EXPECT_EQ(Field(first, "exits"), value::Int(1));
  EXPECT_EQ(Field(second, "exits"), value::Int(1));
  EXPECT_EQ(Scripts().SearchPath(), search);
}

// Each frame updates the game of the current load, as that game has its Update then: a load over a
// loaded game moves the frames to the new game, an Update the game replaces is the one called from
// the next frame on, and after the release no game is updated.
TEST_F(LightGameHostTest, EachFrameUpdatesTheGameOfTheCurrentLoadAsItIsThen) {
  CameraEntry& main = StartPhone();
  ASSERT_TRUE(Load(main, "first", R"({"mainscript": "main.lua"})"));
  const value::Value first = Host().Game();
  Frames(main, 2);
  EXPECT_EQ(Field(first, "updates"), value::Int(2));
  // This game replaces its own Update during the second call. Over five frames the old function
  // runs twice and the new one three times, so updates ends at 2 and replaced at 3; a host that
  // kept the function found at load would give 5 and 0. The game has neither Initialize nor Exit,
  // and it still loads.
  folder.Write("second/main.lua", R"(
    local game = {updates = 0, replaced = 0}
    function game:Update(def)
      self.updates = self.updates + 1
      if self.updates == 2 then function self:Update() self.replaced = self.replaced + 1 end end
    end
    return game)");
  ASSERT_TRUE(
      Host().LoadConfig(folder.Write("second/config.json", R"({"lightgame": {"mainscript": "main.lua"}})")));
  const value::Value second = Host().Game();
  Frames(main, 5);
  EXPECT_EQ(Field(first, "updates"), value::Int(2)) << "the first game is updated no more";
  EXPECT_EQ(Field(second, "updates"), value::Int(2));
  EXPECT_EQ(Field(second, "replaced"), value::Int(3));
  Host().ReleaseResource();
  Frames(main, 2);
  EXPECT_EQ(Field(second, "replaced"), value::Int(3));
}

// An Update that raises is logged at each frame, as the host's own call logs it, and the game goes
// on: it is not stopped, and the next frame calls it again.
TEST_F(LightGameHostTest, AnUpdateThatRaisesIsLoggedAtEachFrameAndTheGameGoesOn) {
  CameraEntry& main = StartPhone();
  ASSERT_TRUE(Load(main, "raising", R"({"mainscript": "main.lua"})", R"(
    local game = {updates = 0}
    function game:Update(def)
      self.updates = self.updates + 1
      error('the update broke')
    end
    return game)"));
  log.Clear();
  Frames(main, 3);
  // The script counts before it raises, so 3 shows that the failing Update was entered again at
  // each frame, and the log has one line for each of those calls.
  EXPECT_EQ(GameField("updates"), value::Int(3));
  EXPECT_EQ(log.Count("the update broke"), 3u);
  EXPECT_FALSE(Host().Stopped());
  EXPECT_EQ(log.Count("the game is stopped"), 0u);
  // Returns the error lines since the last call and empties the log, so the lines of the frame and
  // those of the direct call are collected apart.
  const auto errors = [&] {
    std::vector<std::string> lines;
    for (const auto& line : log.Lines())
      if (line.level == corelib::LogLevel::Error) lines.push_back(line.text);
    log.Clear();
    return lines;
  };
  log.Clear();
  Frames(main, 1);
  const std::vector<std::string> byFrame = errors();
  EXPECT_FALSE(Scripts().Call(Host().Game(), "Update", {value::Num(0.016)}).has_value());
  const std::vector<std::string> byHost = errors();
  ASSERT_EQ(byFrame.size(), 1u);
  EXPECT_EQ(byFrame, byHost);
  EXPECT_NE(byFrame[0].find("main.lua:5: the update broke"), std::string::npos) << byFrame[0];
}

TEST_F(LightGameHostTest, TheBuiltinGameRunsFromItsOwnFolderWhereverThePackageLies) {
  CameraEntry& main = StartPhone();
  // Declared outside the factory because Initialize fills them through captured references; the
  // loop reads them after each load.
  value::Value record, root;
  // The built-in main script's game replaced by one that keeps what the host hands it.
  Host().RegisterBuiltinGame(
      minigame::kBuiltinGameScript, minigame::kBuiltinGameFolder, [&](runtime::Runtime&) {
        value::TablePtr game = value::Table::Make();
        game->rawset("Initialize",
                     value::Value(value::MakeFunction("Initialize", [&](const value::Values& args) {
                       // The arguments follow a Lua method call, with the game itself at 0 and the
                       // camera at 1, so the record is at 2 and the root at 3. The size checks
                       // leave an empty value where an argument is absent.
                       record = args.size() > 2 ? args[2] : value::Value();
                       root = args.size() > 3 ? args[3] : value::Value();
                       return value::Values{};
                     })));
        for (const char* name : {"Update", "Exit"})
          game->rawset(name, value::Value(value::MakeFunction(
                                 name, [](const value::Values&) { return value::Values{}; })));
        return value::Value(game);
      });
  for (const char* where : {"a", "deep/er/package"}) {
    SCOPED_TRACE(where);
    // Only a config is written, with no script beside it, so the load can succeed only through the
    // registered game. Both packages expect the same root, record and prefix although they lie at
    // different depths.
    const std::string config =
        folder.Write(std::string(where) + "/config.json",
                     R"({"version": 1, "lightgame": {"mainscript": "game/bigmouthgame.lua"}})");
    ASSERT_TRUE(main.GlimmoraLoadResource(config));
    EXPECT_EQ(root, value::Value("docs:lightgame/bigmouth/"));
    EXPECT_EQ(Field(record, "filename"), value::Value("docs:lightgame/bigmouth/game/bigmouthgame.lua"));
    EXPECT_EQ(Field(record, "filePrefix"), value::Value("docs:lightgame/bigmouth/game"));
    main.GlimmoraUnloadResource();
  }
}

}  // namespace
}  // namespace glimmora::camera
