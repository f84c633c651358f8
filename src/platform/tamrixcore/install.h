#pragma once
// The render engine stand-in in a runtime: the engine module, made now (it installs the engine's classes
// and their members), and the shader entity. It draws on the null device until a device is given.
#include "platform/corelib/install.h"
#include "platform/material_text/install.h"
#include "platform/spine/install.h"
#include "platform/text/install.h"
#include "runtime/library.h"
#include "value/install.h"

namespace glimmora::tamrixcore {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "tamrixcore",
    {&value::kLibrary, &corelib::kLibrary, &material_text::kLibrary, &text::kLibrary, &spine::kLibrary},
    &Install};

}  // namespace glimmora::tamrixcore
