#pragma once
// A mini-game loaded through the runtime's host from a package the test writes, over a detection
// source whose actions the test sets frame by frame and a recording host bridge (sound players,
// sound level).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/global_flags.h"
#include "detection/records/action_info.h"
#include "detection_sources/base_video_detect.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/videodecet.h"
#include "minigame/lightgame.h"
#include "platform/host/dovrapp.h"
#include "platform/host/recording_dovrapp.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::minigame::testing {

class ActionSource : public detection_sources::basevideodetect {
 public:
  const detection_sources::PersonActions& GetActions() override { return actions; }
  void ActiveActions(const std::vector<std::int64_t>& codes) override { requests.push_back(codes); }

  detection_sources::PersonActions actions = detection_sources::PersonActions(3);
  std::vector<std::vector<std::int64_t>> requests;
};

// A CPU emitter's description: ten particles a second.
inline constexpr const char* kEmitter =
    R"({"Type": "CPU", "Data": {"Affector": [{"Affect": 0, "DataType": 0, "Constant": true, "Value": [10]}]}})";

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    runtime::Runtime& rt = runtime::Current();
    rt.Get<host::BridgeModule>().Register(bridge);
    // The desktop flag selects the test's source; the sound players are then made as a phone's.
    core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(true));
    rt.Get<detection_sources::DesktopSources>().file = [this] { return source; };
    rt.Get<detection_sources::videodecet>().ChooseSource(rt);
    core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(false));
    rt.Get<lightgame>().Initialize(value::Value());
    package.Write("game/fx/a.json", kEmitter);
    package.Write("game/fx/b.json", kEmitter);
    for (const char* clip : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
      package.Write(std::string("game/") + clip, "clip");
    package.Write("outside/fx.json", kEmitter);
    package.Write("outside/x.mp3", "clip");
  }
  ~GameTest() override { Host().ReleaseResource(); }

  static lightgame& Host() { return runtime::Current().Get<lightgame>(); }

  // Loads a game whose Initialize runs `initialize` (self, camera, config, rootdir, rootconfig in
  // scope) under the block's extra keys.
  bool Load(const std::string& initialize, const std::string& block = "") {
    package.Write("game/main.lua", R"(
local slowdown = require "lightgame.manipulatepartical.slowdown"
local slowdown_onesound = require "lightgame.manipulatepartical.slowdown_onesound"
local switch = require "lightgame.manipulatepartical.switch"
local switch_onesound = require "lightgame.manipulatepartical.switch_onesound"
local game = {}
function game:Initialize(camera, config, rootdir, rootconfig)
)" + initialize + R"(
end
function game:Exit() end
return game
)");
    const std::string config = package.Write(
        "game/config.json",
        R"({"lightgame": {"mainscript": "main.lua", "SoundA": "a.mp3", "SoundB": "b.mp3")" + block + "}}");
    return Host().LoadConfig(config);
  }
  value::Value GameField(const char* name) const {
    value::TablePtr game = Host().Game().asTable();
    return game ? game->get(name) : value::Value();
  }
  template <class T>
  std::shared_ptr<T> Made(const char* name) const {
    return std::dynamic_pointer_cast<T>(GameField(name).asTable());
  }
  std::string Outside(const std::string& file) const { return package.path().string() + "/outside/" + file; }

  // Person 1 shows the action `code` this frame with its centre and rectangle (relative).
  void See(std::int64_t code, maths::vector2 center,
           maths::vector4 rect = maths::vector4(0.4f, 0.4f, 0.6f, 0.6f)) {
    auto action = std::make_shared<detection::actioninfo>(detection::FrameSize(720.0f, 1280.0f));
    action->actionid = code;
    action->center = center;
    action->rect = rect;
    source->actions = detection_sources::PersonActions(3);
    source->actions[0].push_back(action);
  }
  void SeeNothing() { source->actions = detection_sources::PersonActions(3); }

  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
  std::shared_ptr<ActionSource> source = std::make_shared<ActionSource>();
  glimmora::testing::TempDir package;
};

}  // namespace glimmora::minigame::testing
