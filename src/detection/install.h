#pragma once
// Detection input in a runtime: the frame size of the face results, head pose, the landmark input of
// the ML detectors and the segmentation detectors.
#include "core/install.h"
#include "detection_defined/install.h"
#include "platform/host/install.h"
#include "platform/mlservice/install.h"
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"

namespace glimmora::detection {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{"detection",
                                           {&core::kLibrary, &tamrixcore::kLibrary, &mlservice::kLibrary,
                                            &host::kLibrary, &detection_defined::kLibrary},
                                           &Install};

}  // namespace glimmora::detection
