#include "editor/usrscript/install.h"

#include "editor/usrscript/userscript_host.h"
#include "editor/usrscript/usrscript_actors.h"
#include "runtime/runtime.h"

namespace glimmora::editor::usrscript {

void Install(runtime::Runtime& runtime) {
  RegisterUsrscriptActors(runtime);
  RegisterUserscriptHost(runtime);
}

}  // namespace glimmora::editor::usrscript
