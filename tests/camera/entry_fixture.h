#pragma once
// A camera entry in the test's runtime, with a recording host bridge registered first, the log
// captured, and the debug hooks counted.
#include <gtest/gtest.h>

#include <memory>

#include "camera/camera_entry.h"
#include "platform/corelib/log.h"
#include "platform/host/recording_dovrapp.h"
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
  void TearDown() override { entry.reset(); }

  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
  corelib::LogCapture log;
  HookCounts hooks;
  std::unique_ptr<CameraEntry> entry;
};

// The first answer of an entry, or absent.
inline core::Value First(const std::optional<core::Values>& answer) {
  return answer && !answer->empty() ? answer->front() : core::Value();
}

}  // namespace glimmora::camera::entry_testing
