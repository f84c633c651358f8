#pragma once
// The image-effect test entry in a runtime: "assets/script/imageeffect/denoise_test" (also
// "denoise_test", as a test host's --entry names it), the denoise filter over the detection input's
// picture under a sticker package (denoise_test.h, denoise.h).
#include "core/install.h"
#include "detection/install.h"
#include "detection_sources/install.h"
#include "feature/install.h"
#include "pages/shell/install.h"
#include "platform/corelib/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "sticker/install.h"

namespace glimmora::pages::imageeffect {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "pages_imageeffect",
    {&core::kLibrary, &corelib::kLibrary, &detection::kLibrary, &detection_sources::kLibrary,
     &feature::kLibrary, &pages::shell::kLibrary, &tamrixcore::kLibrary, &render::kLibrary,
     &sticker::kLibrary},
    &Install};

}  // namespace glimmora::pages::imageeffect
