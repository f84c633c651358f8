#pragma once
// The toon character model's library in a runtime: the shared toon types (ToonTypes), the two
// internal parameter slots the toon materials read ("INTERNAL_EYETOOBJDIR",
// "INTERNAL_LightTOOBJDIR"), and the model's class for scripts under its module name
// "tamrixutility.tamrixnode.toonmodel.charamodeltoonnode".
#include "runtime/library.h"

namespace glimmora::avatar::toon {

void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::avatar::toon
