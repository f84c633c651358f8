#pragma once
// The test entries in a runtime: pages a host loads by module name, or by the module's last name
// (`glimmora render --entry main_test`), to check a device's paths one at a time: "assets/script/main_test"
// (the camera path, a sticker scene over the camera image and a second host window, main_test.h) and
// "assets/script/main_test_metal" (the basic render path into the host's target, main_test_metal.h).
#include "runtime/library.h"

namespace glimmora::pages::tests {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::pages::tests
