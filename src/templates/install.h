#pragma once
// The template features' library in a runtime: the keypoint parse services, the classes of the
// video and photo-to-video templates, and their managers in the feature catalogue (slots
// "wembamanager" and "quillmeremanager"). The video template's morph and live-portrait sequences
// drive the face-morph and live-portrait services.
#include "avatar/facemorph/install.h"
#include "avatar/liveportrait/install.h"
#include "core/install.h"
#include "detection_sources/install.h"
#include "engine/install.h"
#include "feature/install.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/library.h"

namespace glimmora::templates {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "templates",
    {&render::kLibrary, &engine::kLibrary, &core::kLibrary, &host::kLibrary, &tamrixcore::kLibrary,
     &feature::kLibrary, &detection_sources::kLibrary, &avatar::facemorph::kLibrary,
     &avatar::liveportrait::kLibrary},
    &Install};

}  // namespace glimmora::templates
