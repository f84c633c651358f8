#pragma once
// The video-editing page main_cutter (main_cutter.h, served by the host API's Page::VideoEdit) and
// its services, one object each per runtime: the video input (the selector
// video_cutter and its two sources, video_cutter.h), the audio stretch and record nodes
// (audio_stretch.h, audio_record.h) and the smart-enhance proxy (smart_enhance_proxy.h), each also a
// module scripts `require` (script_modules.h).
#include "runtime/library.h"

namespace glimmora::pages::cutter {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::pages::cutter
