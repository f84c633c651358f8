#pragma once
// The image-effect test entry in a runtime: "assets/script/imageeffect/denoise_test" (also
// "denoise_test", as a test host's --entry names it), the denoise filter over the detection input's
// picture under a sticker package (denoise_test.h, denoise.h).
#include "runtime/library.h"

namespace glimmora::pages::imageeffect {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::pages::imageeffect
