#pragma once
// The avatar entries in a runtime: the test, demo and tool entries of the avatars and the avatar
// assembly, registered by name with the page entries a test host loads (feature/page_entry.h):
// facemorph_main (the face morph's test page) and blendshapetransfer_main (the shape-model head's demo
// page), halveye (the eye-model test entry, whose camera carries the post-effect library's bloom), the
// dressed-avatar pose test entry tavia_test (tavia_test.h), the pose-driving test entry halv3d_test
// (halv3d_test.h) and the shared plumbing of the avatar test
// entries (avatar_test_page.h).
#include "avatar/emoji/install.h"
#include "avatar/facemorph/install.h"
#include "avatar/halvine3d/install.h"
#include "avatar/heads/install.h"
#include "core/install.h"
#include "detection/install.h"
#include "detection_sources/install.h"
#include "engine/install.h"
#include "feature/install.h"
#include "pages/shell/install.h"
#include "platform/posepipeline/install.h"
#include "platform/tamrixcore/install.h"
#include "posteffect/install.h"
#include "render/install.h"
#include "runtime/library.h"

namespace glimmora::avatar::entries {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "avatar_entries",
    {&feature::kLibrary, &avatar::facemorph::kLibrary, &render::kLibrary, &core::kLibrary,
     &tamrixcore::kLibrary, &avatar::heads::kLibrary, &pages::shell::kLibrary, &avatar::halvine3d::kLibrary,
     &posteffect::kLibrary, &posepipeline::kLibrary, &avatar::emoji::kLibrary, &detection::kLibrary,
     &detection_sources::kLibrary, &engine::kLibrary},
    &Install};

}  // namespace glimmora::avatar::entries
