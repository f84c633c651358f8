#pragma once
// The avatar entries in a runtime: the test, demo and tool entries of the avatars and the avatar
// assembly, registered by name with the page entries a test host loads (feature/page_entry.h):
// facemorph_main (the face morph's test page) and blendshapetransfer_main (the shape-model head's demo
// page), halveye (the eye-model test entry, whose camera carries the post-effect library's bloom), the
// dressed-avatar pose test entry tavia_test (tavia_test.h), the pose-driving test entry halv3d_test
// (halv3d_test.h) and the shared plumbing of the avatar test
// entries (avatar_test_page.h).
#include "runtime/library.h"

namespace glimmora::avatar::entries {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::avatar::entries
