#pragma once
// The desktop webcam module in a runtime.
#include "platform/corelib/install.h"
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"

namespace glimmora::videocapture {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "videocapture", {&tamrixcore::kLibrary, &corelib::kLibrary}, &Install};

}  // namespace glimmora::videocapture
