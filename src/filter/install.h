#pragma once
// The filter library: the package loaders `filter`, `posteffectfilter` and `ombreavfx` (feature
// modules of the camera entry's slots), the runtime's own scripts (BuiltinScripts) and what filter
// scripts reach (ScriptObjects and the modules of api/filter_modules.h).
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::filter {

void Install(runtime::Runtime& runtime);

}  // namespace glimmora::filter
