#pragma once
// Detection input in a runtime: the frame size of the face results, head pose, the landmark input of
// the ML detectors and the segmentation detectors.
#include "runtime/library.h"

namespace glimmora::detection {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::detection
