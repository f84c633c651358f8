#pragma once
// The readers of the blueprint graph types "BluePrint" and "BlueScene", in the minimal form the
// loader needs until the blueprint runtime brings its own: the object is created by its type name
// (the blueprint runtime registers the classes), is the record's current blueprint while its
// members are read, and gets its _OnDeserialize call when it has one. The loader then compiles every
// graph of a load (CompileCode) and starts them all (Run) only when each one compiled. The blueprint
// runtime's readers take these names in place of this function.
#include "core/bundle/bundle_system.h"

namespace glimmora::core::bundle {

void RegisterBlueprintGraphReaders(BundleSystem& system);

}  // namespace glimmora::core::bundle
