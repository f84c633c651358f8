#pragma once
// Folder "utility": comment, image_collector, image_selector, is_null, print, print_log, ratio and
// resolution.
//
// "Print" and "Print Log" write the warnings "Print--<content>--" and "PrintLog--<content>--" in the
// editor and nothing elsewhere. "Ratio" is the output's width / height ("w/h?" true) or height / width
// (output_size.h); a side of 0 gives no ratio, with an error.
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder UtilityNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
