// The load-time set-up of the camera entry, in the order the host relies on.
#include <chrono>

#include "bundle_loading/need_pause.h"
#include "camera/camera_entry.h"
#include "core/debug/orvel_debug.h"
#include "core/helpers/shared_random.h"
#include "core/logging.h"
#include "core/time_seed.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

std::int64_t NowInSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void CameraEntry::RunLoadSetup() {
  render::SetDefaultSceneName("glimmoraScene");

  seed_ = core::TimeSeed(settings_.seedTime.value_or(NowInSeconds()));
  runtime_.Get<core::SharedRandom>().Seed(seed_);

  // Package scripts run on Lua 5.4, which has no just-in-time compiler to switch off and keeps its
  // own collector settings, so the script-engine steps leave their log line only.
  core::OrvelDebug& debug = core::OrvelDebug::Load(
      {settings_.platform == Platform::Windows, settings_.platform == Platform::MacOS});
  if (settings_.platform == Platform::Android || debug.ProfilerSwitch()) core::LOG("turn off jit");

  if (!hooks_.on && !hooks_.off)
    hooks_ = {[&debug] { debug.CoroutinesOn(); }, [&debug] { debug.CoroutinesOff(); }};

  globals_ = value::Table::Make();
  globals_->rawset("_NeedPause", value::Value(value::MakeFunction("_NeedPause", [this](const value::Values&) {
                     NeedPause();
                     return value::Values{};
                   })));
  // The bundle readers pause through main outside the editor: a load yields through the host's
  // operation.
  if (!settings_.editor) bundle_loading::SetNeedPause([this] { NeedPause(); });
  BuildObject();
  if (settings_.editor) {
    agent_ = value::Value(object_);
  } else {
    globals_->rawset("g_callbackhandle", value::Value(object_));
    globals_->rawset("gMain", value::Value(object_));
  }
  object_->rawset("_Agent", agent_);
  profiler_.Arm();
}

void CameraEntry::BuildObject() {
  object_ = value::Table::Make();
  for (const feature::EntryInfo& entry : feature::kHostEntries) {
    if (!HasEntry(entry.name)) continue;
    const std::string_view name = entry.name;
    object_->rawset(
        name, value::Value(value::MakeFunction(std::string(name), [this, name](const value::Values& args) {
          // A method: main comes first.
          const value::Values rest(args.empty() ? args.begin() : args.begin() + 1, args.end());
          return CallEntry(name, rest).value_or(value::Values{});
        })));
  }
}

}  // namespace glimmora::camera
