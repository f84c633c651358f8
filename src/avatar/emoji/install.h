#pragma once
// The expression record's library in a runtime: the module `expressiondetect` (ExpressionDetect) and
// the expression avatar `emoji`, the feature of the camera entry's slot "emoji".
#include "runtime/library.h"

namespace glimmora::avatar::emoji {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::avatar::emoji
