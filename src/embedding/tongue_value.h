#pragma once
// The tongue value a host hands (include/glimmora/glimmora.h, SetTongueValue): made the answer of the
// runtime's ML service for the tongue detector (type 10), one point (value, 0), from its next run on.
#include <string>

#include "runtime/runtime.h"

namespace glimmora::embedding {

// False, with the reason, for a value that is not a finite number.
bool HandTongueValue(runtime::Runtime& runtime, double value, std::string& error);

}  // namespace glimmora::embedding
