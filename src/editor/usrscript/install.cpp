/*
 * Ties the user-script actors and their host behaviour to a runtime as one library whose install
 * step registers both.
 */
#include "editor/usrscript/install.h"

#include "core/install.h"
#include "editor/usrscript/userscript_host.h"
#include "editor/usrscript/usrscript_actors.h"
#include "engine/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/runtime.h"

namespace glimmora::editor::usrscript {

// Has external linkage through the extern declaration in install.h, despite constexpr.
constexpr runtime::Library kLibrary{
    "editor_usrscript",
    {&core::kLibrary, &render::kLibrary, &engine::kLibrary, &tamrixcore::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  RegisterUsrscriptActors(runtime);
  RegisterUserscriptHost(runtime);
}

}  // namespace glimmora::editor::usrscript
