#pragma once
// The video-editing page's services, one object each per runtime: the video input (the selector
// video_cutter and its two sources, video_cutter.h), the audio stretch and record nodes
// (audio_stretch.h, audio_record.h) and the smart-enhance proxy (smart_enhance_proxy.h), each also a
// module scripts `require` (script_modules.h).
#include "core/install.h"
#include "engine/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "script/install.h"

namespace glimmora::pages::cutter {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "pages_cutter",
    {&core::kLibrary, &engine::kLibrary, &tamrixcore::kLibrary, &render::kLibrary, &script::kLibrary},
    &Install};

}  // namespace glimmora::pages::cutter
