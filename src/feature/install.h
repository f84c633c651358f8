#pragma once
// The feature-module contract in a runtime: the catalogue the feature libraries register their
// modules in, the script collector the entries ask for when they let features go, and the entries of
// test, demo and tool pages by name.
#include "runtime/library.h"

namespace glimmora::feature {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::feature
