#pragma once
// The user-script actors and their host behaviour in a runtime (usrscript_actors.h,
// userscript_host.h): the runtime's own script files "scrs:usrscript_filtercamera",
// "scrs:usrscript_module", "scrs:usrscript_modulecamera", "scrs:usrscript_particle" and
// "scrs:behavior/userscript_host". In editor mode the classes register and the actors never act.
#include "runtime/library.h"

namespace glimmora::editor::usrscript {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::editor::usrscript
