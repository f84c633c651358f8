#pragma once
// The template features' library in a runtime: the keypoint parse services, the classes of the
// video and photo-to-video templates, and their managers in the feature catalogue (slots
// "wembamanager" and "quillmeremanager"). The video template's morph and live-portrait sequences
// drive the face-morph and live-portrait services.
#include "runtime/library.h"

namespace glimmora::templates {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::templates
