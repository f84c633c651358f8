#pragma once
// The avatar app's outside components as stand-ins of ours: the avatar manager (with its view
// controller and face manager) and the photo manager, behaviours an avatar scene's bundle names by
// their script paths (avatarapp_bindings.h).
#include "blueprint_nodes/install.h"
#include "core/install.h"
#include "engine/install.h"
#include "platform/tamrixcore/install.h"
#include "platform/vision/install.h"
#include "render/install.h"
#include "runtime/library.h"

namespace glimmora::avatarapp {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "avatarapp",
    {&core::kLibrary, &engine::kLibrary, &render::kLibrary, &tamrixcore::kLibrary, &vision::kLibrary,
     &blueprint_nodes::kLibrary},
    &Install};

}  // namespace glimmora::avatarapp
