#pragma once
// Scene-bundle loading is written in the terms of the object model it fills and of the bundle
// system it reads with: inside glimmora::bundle_loading the names of glimmora::core (and through
// it glimmora::value) and of glimmora::core::bundle are named without qualification.
#include "core/value_names.h"

namespace glimmora::core::bundle {}

namespace glimmora::bundle_loading {
using namespace ::glimmora::core;
using namespace ::glimmora::core::bundle;
}  // namespace glimmora::bundle_loading
