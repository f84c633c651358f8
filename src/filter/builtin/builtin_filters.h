#pragma once
// The runtime's own filter packages under "docs:filter/": the dolly zooms (`dramatic`, `tuijing1`,
// `tuijing2`, `tuijingmouth`), the split screen (`halfcolor`), historical RGB (`historicalrgb`) and
// the ripple (`ripple`). Registers each package's main script (filter/<main>) and post-effect script
// (filter/resource/<name>); the materials are files of the package folders.
namespace glimmora::filter {

class BuiltinScripts;

void RegisterBuiltinFilterPackages(BuiltinScripts& scripts);

}  // namespace glimmora::filter
