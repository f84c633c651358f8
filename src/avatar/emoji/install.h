#pragma once
// The expression record's library in a runtime: the module `expressiondetect` (ExpressionDetect).
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::avatar::emoji {

// Installs the library once, after the detection sources, the ML service, the host bridge and the
// face library.
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::avatar::emoji
