#pragma once
// What the page entries share (the pages' shell), over the page entry of feature/page_entry.h: the
// frame clock, the callback registries, the framework callbacks a page takes and gives back
// (frame_callbacks.h) and the end of a test entry (entry_abort.h), the input dispatch onto the event
// bus and the debug bracket of their host-called operations, the page entry of the shell (page.h) and
// the bridge's gift and view objects as a page reaches them (host_views.h). Its own step registers
// the shell's check page shell_check (check_page.h). The pages' libraries below src/pages build on it.
#include "runtime/library.h"

namespace glimmora::pages::shell {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::pages::shell
