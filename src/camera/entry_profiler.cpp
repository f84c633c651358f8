/*
 * Switches profiling on for the entry and its services, and maps entry names to scope names that
 * Run looks up before handing the body to Step.
 */
#include "camera/entry_profiler.h"

#include <array>
#include <utility>

#include "core/global_flags.h"
#include "detection/pose/trans_posture.h"
#include "detection/segment/faceseg.h"
#include "detection_sources/videodecet.h"
#include "runtime/runtime.h"

namespace glimmora::camera {

void EntryProfiler::Arm() {
  runtime::Runtime& runtime = runtime::Current();
  // Leaves a null pointer when the flag is off, which is what makes Step and Run call their body
  // directly.
  profiler_ = core::Flags().profiler ? &runtime.Get<corelib::OrvelProfiler>() : nullptr;
  if (!profiler_) return;
  // The services the frame calls run in their own scopes too, whoever calls them.
  runtime.Get<detection::faceseg>().ProfileWith(profiler_);
  runtime.Get<detection::transposture>().ProfileWith(profiler_);
  runtime.Get<detection_sources::videodecet>().ProfileWith(profiler_);
}

std::optional<std::string_view> EntryProfiler::ScopeOfEntry(std::string_view entryName) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kScopes = {{
      {"SyncUpdate", "main:SyncUpdate"},
      {"Timespan", "main:Timespan"},
  }};
  // "SyncUpdate" gives "main:SyncUpdate", while "Update" matches no pair, so Run calls it without
  // a scope.
  for (const auto& [entry, scope] : kScopes)
    if (entry == entryName) return scope;
  return std::nullopt;
}

}  // namespace glimmora::camera
