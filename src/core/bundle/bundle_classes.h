#pragma once
// Describes the encoder classes ("Serializer", "FEncoder", "FDecoder", "MSerializer", "MEncoder") in
// the class table when the core library installs, so that the names are known before any bundle is
// written or read.
#include "core/value_names.h"
#include "value/class_table_fwd.h"

namespace glimmora::core::bundle {

void DefineBundleClasses(value::ClassTable& classes);

}  // namespace glimmora::core::bundle
