// Reads bytes as a command for `Exec` the way a host hands one: parsed, and when it parses, run
// through a camera entry of its own (with a recording host bridge), whatever entry it names and
// whatever literals it passes. A crash, an escaping exception or a parse that disagrees with what
// Exec answers is a fault. Used by the libFuzzer target and by the test that replays the seeds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "camera/camera_entry.h"
#include "composition/composition.h"
#include "feature/exec_command.h"
#include "platform/corelib/log.h"
#include "platform/host/recording_dovrapp.h"
#include "runtime/runtime.h"

namespace glimmora::fuzz {

// Answers whether the bytes parsed as one call.
inline bool ParseAndExec(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool parsed = feature::ParseCommand(text).has_value();
  runtime::OwnedRuntime rt;
  composition::Install(*rt, {});
  corelib::LogCapture quiet;
  rt->Get<host::BridgeModule>().Register(std::make_shared<host::RecordingDovrapp>());
  camera::CameraEntry main(*rt, {});
  const value::Values answer = main.Exec(text);
  if (!parsed && answer != value::Values{value::Bool(false)}) __builtin_trap();
  return parsed;
}

}  // namespace glimmora::fuzz
