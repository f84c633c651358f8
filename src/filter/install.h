#pragma once
// The filter library: the package loaders `filter`, `posteffectfilter` and `ombreavfx` (feature
// modules of the camera entry's slots), the runtime's own scripts (BuiltinScripts) and what filter
// scripts reach (ScriptObjects and the modules of api/filter_modules.h).
#include "runtime/library.h"

namespace glimmora::filter {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::filter
