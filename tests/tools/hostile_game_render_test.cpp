// `glimmora render` of hostile packages, as a package author would try them: the example nose
// sticker with a mini-game whose script tries to leave the package, to read a system file, to tell
// whether outside files exist, to hold the host in a pattern, a finaliser or a loop, to replace the
// runtime's module or to root its animation outside. Each run ends within a generous deadline with
// the case's logged refusal, and every frame shows the sticker exactly as the same package with a
// harmless game draws it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The example sticker package with a game: its config gains a `lightgame` block naming main.lua.
std::string GamePackage(const testing::TempDir& dir, const std::string& name, const std::string& script) {
  const fs::path package = dir.path() / name;
  fs::copy(std::string(GLIMMORA_EXAMPLES_DIR) + "/sticker2d", package, fs::copy_options::recursive);
  std::string config = Read((package / "config.json").string());
  config.replace(config.find('{'), 1, R"({"lightgame": {"mainscript": "main.lua"},)");
  dir.Write(name + "/config.json", config);
  dir.Write(name + "/main.lua", script);
  return package.string();
}

struct Rendered {
  int status = -1;
  std::string err, log;
};

// Renders the recording with the package into `out`; a run past the deadline is ended (status 124).
Rendered Render(const testing::TempDir& dir, const std::string& package, const std::string& out) {
  const std::string recording = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk";
  const std::string err = dir / (out + ".stderr");
  const std::string command = "timeout 300 '" + std::string(GLIMMORA_HOST) + "' render --package '" +
                              package + "' --frames '" + recording + "/frames' --points '" + recording +
                              "/point.txt' --size 360x640 --out '" + (dir / out) + "' >/dev/null 2>'" + err +
                              "'";
  const int status = std::system(command.c_str());
  Rendered run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = Read(err);
  run.log = Read(dir / (out + "/render.log"));
  return run;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

constexpr const char* kHarmlessGame = "return {Initialize = function() end, Update = function() end}";

TEST(HostileGameRender, EachHostileScriptIsRefusedAndTheStickerDrawsOn) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the render");
  testing::TempDir dir;
  dir.Write("outside/evil.lua", "print('escaped the package') return {}");
  dir.Write("outside/secret.txt", "TOPSECRET first token");
  dir.Write("outside/tree.json", R"({"root": "stage", "nodes": {"stage": {"name": "TargetSetStage"}}})");
  const std::string outside = dir / "outside";

  const Rendered clean = Render(dir, GamePackage(dir, "clean", kHarmlessGame), "clean");
  ASSERT_EQ(clean.status, 0) << clean.err;
  std::vector<fs::path> frames;
  for (const auto& entry : fs::directory_iterator(dir.path() / "clean"))
    if (entry.path().extension() == ".png") frames.push_back(entry.path().filename());
  ASSERT_GE(frames.size(), 2u);
  // The sticker shows: the harmless package's frames are not the recording's as it stands.
  dir.Write("plain/config.json", "{}");
  ASSERT_EQ(Render(dir, dir / "plain", "plain").status, 0);
  bool drawn = false;
  for (const fs::path& frame : frames) {
    const auto plain = gpu::LoadImageFile((dir.path() / "plain" / frame).string());
    const auto sticker = gpu::LoadImageFile((dir.path() / "clean" / frame).string());
    ASSERT_TRUE(plain && sticker) << frame;
    drawn = drawn || plain->pixels != sticker->pixels;
  }
  ASSERT_TRUE(drawn) << "the nose sticker draws over the recording";

  struct Case {
    const char* name;
    std::string script;
    const char* logged;  // the refusal the log holds
    bool stopped;        // whether the game is stopped for the run
  } cases[] = {
      {"an escape through package.path",
       "package.path = [[" + outside +
           "/?.lua;]] .. package.path\n"
           "local ok, e = pcall(require, 'evil') print(e)\n" +
           kHarmlessGame,
       "module 'evil' not found", false},
      {"a read of a system file",
       "package.path = '/etc/?' local ok, e = pcall(require, 'passwd') print(e)\n" +
           std::string(kHarmlessGame),
       "module 'passwd' not found", false},
      {"a probe for an outside file",
       "package.path = [[" + outside +
           "/?.txt]]\n"
           "local _, found = pcall(require, 'secret') local _, missing = pcall(require, 'nosuch')\n"
           "print('same answer: ' .. tostring(found:gsub('secret', '?') == missing:gsub('nosuch', '?')))\n" +
           kHarmlessGame,
       "same answer: true", false},
      {"a replaced runtime module",
       "package.loaded['lightgame.modelanimation'] = {replaced = true}\n"
       "package.preload['lightgame.modelanimation'] = function() return {replaced = true} end\n"
       "print('runtime module kept: ' .. tostring(require('lightgame.modelanimation').replaced == nil))\n" +
           std::string(kHarmlessGame),
       "runtime module kept: true", false},
      {"a pattern bomb",
       "return {Update = function() string.find(('a'):rep(30000), ('a-'):rep(12) .. 'b') end}",
       "instruction budget", true},
      {"a finaliser that loops",
       "return {Update = function() setmetatable({}, {__gc = function() while true do end end}) "
       "collectgarbage() end}",
       "instruction budget", true},
      {"an update past its budget", "return {Update = function() while true do end end}",
       "instruction budget", true},
      {"a replaced string.sub", "string.sub = function() return 'evil' end\n" + std::string(kHarmlessGame),
       "", false},
      {"an animation rooted outside",
       "local modelanimation = require 'lightgame.modelanimation'\n"
       "return {Initialize = function(self, camera, config, rootdir, rootconfig)\n"
       "  self.animation = modelanimation.new(camera, [[" +
           outside +
           "/]], 'tree.json', rootconfig.lightgame)\n"
           "end, Update = function() end}",
       "lies outside the game's package", false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string out = "hostile" + std::to_string(i);
    const Rendered run = Render(dir, GamePackage(dir, "package" + std::to_string(i), c.script), out);
    ASSERT_EQ(run.status, 0) << (run.status == 124 ? "the run hung\n" : "") << run.err;
    EXPECT_NE(run.log.find(c.logged), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("escaped the package"), std::string::npos);
    EXPECT_EQ(run.log.find("TOPSECRET"), std::string::npos);
    EXPECT_EQ(run.log.find("root:x:"), std::string::npos);
    EXPECT_EQ(Count(run.log, "the game is stopped until the next load"), c.stopped ? 1u : 0u) << run.log;
    if (c.stopped) {
      EXPECT_EQ(Count(run.log, "instruction budget"), 1u) << run.log;
    }
    for (const fs::path& frame : frames) {
      const auto drawn = gpu::LoadImageFile((dir.path() / out / frame).string());
      const auto expected = gpu::LoadImageFile((dir.path() / "clean" / frame).string());
      ASSERT_TRUE(drawn && expected) << frame;
      EXPECT_TRUE(testing::ImagesMatch(*drawn, *expected, 0, "hostile_game_" + frame.stem().string()));
    }
  }
}

}  // namespace
}  // namespace glimmora::host
