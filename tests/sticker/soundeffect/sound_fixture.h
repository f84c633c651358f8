#pragma once
// A package folder with one clip, a recording host bridge and the loaded trigger tree: what the
// sound element tests share. Entries are JSON texts; `Host(i)` is the i-th host player made.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/json/json_value.h"
#include "platform/host/dovrapp.h"
#include "platform/host/recording_dovrapp.h"
#include "runtime/runtime.h"
#include "sticker/behavior/cutebehavior.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker::testing {

// How often the host player was asked this call ("PlaySound 1").
inline int Count(const host::ClipRecord& host, const std::string& call) {
  return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), call));
}

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Current().Get<host::BridgeModule>().Register(bridge);
    ASSERT_TRUE(runtime::Current().Get<cutebehavior>().Initialize());
    clip = package.Write("a.mp3", "clip");
  }
  static value::Value Entry(const char* json) { return core::JsonToValue(core::Json::parse(json)); }
  host::ClipRecord& Host(std::size_t i = 0) { return *bridge->sound.players.at(i); }
  std::string folder() const { return package.path().string(); }

  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
  glimmora::testing::TempDir package;
  std::string clip;
};

}  // namespace glimmora::sticker::testing
