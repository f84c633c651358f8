#pragma once
// What the page entries share (the pages' shell), over the page entry of feature/page_entry.h: the
// frame clock, the callback registries and the debug bracket of their host-called operations. The
// pages' libraries below src/pages build on it.
#include "core/install.h"
#include "feature/install.h"
#include "runtime/library.h"

namespace glimmora::pages::shell {

inline constexpr runtime::Library kLibrary{"pages_shell", {&core::kLibrary, &feature::kLibrary}, nullptr};

}  // namespace glimmora::pages::shell
