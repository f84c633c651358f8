#include "core/global_flags.h"

#include "runtime/runtime.h"

namespace glimmora::core {
namespace {

// One runtime's flags: the typed form and the table scripts read.
struct FlagState {
  HostFlags typed;
  TablePtr table = Table::Make();
};

FlagState& State() {
  static const char key = 0;
  return runtime::Current().Local<FlagState>(&key, [] { return FlagState{}; });
}

Value Mark(bool on) {
  return on ? value::Bool(true) : Value();
}

}  // namespace

std::string_view PlatformFlag(Platform platform) {
  switch (platform) {
    case Platform::Windows:
      return "_PLATFORM_WINDOWS";
    case Platform::MacOS:
      return "_PLATFORM_MACOS";
    case Platform::Android:
      return "_PLATFORM_ANDROID";
    case Platform::IOS:
      return "_PLATFORM_IOS";
  }
  return "_PLATFORM_WINDOWS";
}

const HostFlags& Flags() {
  return State().typed;
}

void SetFlags(const HostFlags& flags) {
  FlagState& state = State();
  state.typed = flags;
  state.table->rawset(kEditorFlag, Mark(flags.editor));
  for (Platform each : kPlatforms) state.table->rawset(PlatformFlag(each), Mark(flags.On(each)));
  state.table->rawset(kProductFlag, Mark(flags.product));
  state.table->rawset(kProfilerFlag, Mark(flags.profiler));
}

Table& GlobalFlags() {
  return *State().table;
}

bool IsFlagSet(std::string_view name) {
  return GlobalFlags().rawget(name).truthy();
}

void SetFlag(std::string_view name, Value value) {
  FlagState& state = State();
  const bool on = value.truthy();
  HostFlags flags = state.typed;
  if (name == kEditorFlag) {
    flags.editor = on;
  } else if (name == kProductFlag) {
    flags.product = on;
  } else if (name == kProfilerFlag) {
    flags.profiler = on;
  } else {
    for (Platform each : kPlatforms) {
      if (name != PlatformFlag(each)) continue;
      if (on)
        flags.platform = each;
      else if (flags.On(each))
        flags.platform.reset();
      SetFlags(flags);
      return;
    }
    state.table->rawset(name, std::move(value));
    return;
  }
  SetFlags(flags);
}

}  // namespace glimmora::core
