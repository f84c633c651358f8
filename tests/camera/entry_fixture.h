#pragma once
// A camera entry in the test's runtime, with a recording host bridge registered first, the log
// captured, and the debug hooks counted.
#include <gtest/gtest.h>

#include <memory>

#include "camera/camera_entry.h"
#include "platform/corelib/log.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::camera::entry_testing {

struct HookCounts {
  int on = 0, off = 0;
  int depth = 0, deepest = 0;
};

class EntryTest : public ::testing::Test {
 protected:
  CameraEntry& Make(HostSettings settings = {}) {
    runtime::Current().Get<host::BridgeModule>().Register(bridge);
    entry = std::make_unique<CameraEntry>(runtime::Current(), settings);
    entry->SetDebugHooks({[this] {
                            ++hooks.on;
                            hooks.deepest = std::max(hooks.deepest, ++hooks.depth);
                          },
                          [this] {
                            ++hooks.off;
                            --hooks.depth;
                          }});
    return *entry;
  }
  // A phone host started as the sticker and game packages expect it: a camera texture handed without
  // OpenGL (the engine here draws on no device), the entry started and its view 720 x 1280.
  CameraEntry& StartPhone() {
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetOrvelInputTex(
        std::make_shared<tamrixcore::TextureEntity>());
    CameraEntry& main = Make({.platform = Platform::Android});
    main.SetAgent(value::Value(main.Object()));
    EXPECT_TRUE(main.Initialize());
    main.CallEntry("OnResizeView", {value::Int(0), value::Int(0), value::Int(720), value::Int(1280)});
    return main;
  }
  void TearDown() override { entry.reset(); }

  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
  corelib::LogCapture log;
  HookCounts hooks;
  std::unique_ptr<CameraEntry> entry;
};

// The first answer of an entry, or absent.
inline value::Value First(const std::optional<value::Values>& answer) {
  return answer && !answer->empty() ? answer->front() : value::Value();
}

}  // namespace glimmora::camera::entry_testing
