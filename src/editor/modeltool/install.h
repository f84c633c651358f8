#pragma once
// The model tool in a runtime: the tool entry "modeltool", registered by name with the page entries a
// test host loads (feature/page_entry.h).
#include "runtime/library.h"

namespace glimmora::editor::modeltool {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::editor::modeltool
