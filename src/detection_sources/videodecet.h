#pragma once
// videodecet: the selector of the detection source. At its first use in a runtime it decides, on
// the host's editor and platform flags, which source serves every requester from then on:
//   - in editor mode it registers the editor's substitute as the provider of the host bridge, then
//     asks the edit system whether the editor plays; if not, the preview source is selected;
//   - otherwise, with _PLATFORM_WINDOWS or _PLATFORM_MACOS the webcam source when its camera opens,
//     else the recorded image-sequence source (DesktopSources);
//   - with _PLATFORM_ANDROID, then _PLATFORM_IOS, the device source.
// Without a platform flag (or a desktop source to make) the selection logs an error and serves the
// empty source, whose operations answer nothing. The selector does not initialise the source: the
// entry calls Initialize at start-up. The selected source answers the ML shells' landmark input.
//
//   auto& source = runtime::Current().Get<detection_sources::videodecet>().Source();
#include <memory>

#include "detection_sources/base_video_detect.h"
#include "detection_sources/detection_names.h"
#include "platform/corelib/profiler.h"
#include "runtime/runtime.h"

namespace glimmora::detection_sources {

class videodecet {
 public:
  explicit videodecet(runtime::Runtime& runtime);

  basevideodetect& Source() const { return *source_; }
  // The source's per-frame step, in its profiler scope ("videodecet:Update") once one is handed.
  bool Update(double frameTime);
  void ProfileWith(corelib::OrvelProfiler* profiler) { profiler_ = profiler; }
  const std::shared_ptr<basevideodetect>& Shared() const { return source_; }

 private:
  std::shared_ptr<basevideodetect> source_;
  corelib::OrvelProfiler* profiler_ = nullptr;
};

}  // namespace glimmora::detection_sources
