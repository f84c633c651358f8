#pragma once
// The one reporting function of the template features: the fault's error line first, on every
// platform, then its code to the host (OnErrorReport) by the rule of the caller:
//
//   ReportOn::Android        only with _PLATFORM_ANDROID (the keypoint readings at package load)
//   ReportOn::Phones         with _PLATFORM_ANDROID or _PLATFORM_IOS (the phone mask sequences)
//   ReportOn::EveryPlatform  always (the video keypoint parse service)
//
// Nothing is debounced or queued: a caller that meets the fault every frame reports it every frame.
// In editor mode the line is written and nothing reaches the bridge.
#include <cstdint>
#include <string_view>
#include "runtime/runtime_fwd.h"

namespace glimmora::templates {

enum class ReportOn { Android, Phones, EveryPlatform };

// Whether a report by that rule goes to the host on this runtime's platform.
bool Reports(ReportOn rule);

void ReportError(runtime::Runtime& runtime, std::string_view line, std::int64_t code, ReportOn rule);

}  // namespace glimmora::templates
