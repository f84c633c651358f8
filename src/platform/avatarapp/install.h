#pragma once
// The avatar app's outside components as stand-ins of ours: the avatar manager (with its view
// controller and face manager) and the photo manager, behaviours an avatar scene's bundle names by
// their script paths (avatarapp_bindings.h).
#include "runtime/library.h"

namespace glimmora::avatarapp {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::avatarapp
