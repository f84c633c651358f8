#pragma once
// The user-script actors and their host behaviour in a runtime (usrscript_actors.h,
// userscript_host.h): the runtime's own script files "scrs:usrscript_filtercamera",
// "scrs:usrscript_module", "scrs:usrscript_modulecamera", "scrs:usrscript_particle" and
// "scrs:behavior/userscript_host". In editor mode the classes register and the actors never act.
#include "core/install.h"
#include "engine/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/library.h"

namespace glimmora::editor::usrscript {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "editor_usrscript",
    {&core::kLibrary, &render::kLibrary, &engine::kLibrary, &tamrixcore::kLibrary},
    &Install};

}  // namespace glimmora::editor::usrscript
