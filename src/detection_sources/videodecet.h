#pragma once
// videodecet: the selector of the detection source. Made as its library installs, it decides, on
// the host's editor and platform flags and desktop sources (filed before the runtime installs),
// which source serves every requester from then on:
//   - in editor mode it registers the editor's substitute as the provider of the host bridge, then
//     asks the edit system whether the editor plays; if not, the preview source is selected;
//   - otherwise, with _PLATFORM_WINDOWS or _PLATFORM_MACOS the webcam source when its camera opens,
//     else the recorded image-sequence source (DesktopSources);
//   - with _PLATFORM_ANDROID, then _PLATFORM_IOS, the device source.
// Without a platform flag (or a desktop source to make) the selection serves the empty source, whose
// operations answer nothing, and logs an error once something first reaches for it. The selector does not
// initialise the source: the entry calls Initialize at start-up. The selected source answers the ML shells'
// landmark input. A host that changes those choices after installing (a test filing its own source) asks the
// selector to choose again (ChooseSource).
//
//   auto& source = runtime::Current().Get<detection_sources::videodecet>().Source();
#include <memory>
#include <string>

#include "detection_sources/base_video_detect.h"
#include "detection_sources/detection_names.h"
#include "platform/corelib/profiler.h"
#include "runtime/runtime.h"

namespace glimmora::detection_sources {

class videodecet {
 public:
  explicit videodecet(runtime::Runtime& runtime);

  // Selects the source again on the choices as they stand now; the landmark input follows it.
  void ChooseSource(runtime::Runtime& runtime);

  basevideodetect& Source() const {
    if (!missing_.empty()) SayMissing();
    return *source_;
  }
  // The source's per-frame step, in its profiler scope ("videodecet:Update") once one is handed.
  bool Update(double frameTime);
  void ProfileWith(corelib::OrvelProfiler* profiler) { profiler_ = profiler; }
  const std::shared_ptr<basevideodetect>& Shared() const {
    if (!missing_.empty()) SayMissing();
    return source_;
  }

 private:
  void SayMissing() const;

  std::shared_ptr<basevideodetect> source_;
  mutable std::string missing_;  // why no source serves, until it is said
  corelib::OrvelProfiler* profiler_ = nullptr;
};

}  // namespace glimmora::detection_sources
