#pragma once
// The video-editing page main_cutter (main_cutter.h, served by the host API's Page::VideoEdit) and
// its services, one object each per runtime: the video input (the selector
// video_cutter and its two sources, video_cutter.h), the audio stretch and record nodes
// (audio_stretch.h, audio_record.h) and the smart-enhance proxy (smart_enhance_proxy.h), each also a
// module scripts `require` (script_modules.h).
#include "blueprint_events/install.h"
#include "core/install.h"
#include "engine/install.h"
#include "feature/install.h"
#include "pages/shell/install.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "scenefx/install.h"
#include "script/install.h"

namespace glimmora::pages::cutter {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "pages_cutter",
    {&core::kLibrary, &engine::kLibrary, &tamrixcore::kLibrary, &render::kLibrary, &script::kLibrary,
     &feature::kLibrary, &scenefx::kLibrary, &blueprint_events::kLibrary, &host::kLibrary,
     &pages::shell::kLibrary},
    &Install};

}  // namespace glimmora::pages::cutter
