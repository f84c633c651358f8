#pragma once
#include "core/value_names.h"
// Declares the encoder classes ("Serializer", "FEncoder", "FDecoder", "MSerializer", "MEncoder") in
// the class registry. Each is also declared on its first use; loading the core calls this so that
// the names are known before any bundle is written or read.
namespace glimmora::core::bundle {

void DefineBundleClasses();

}  // namespace glimmora::core::bundle
