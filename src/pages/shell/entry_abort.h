#pragma once
// The end the test and demo entries share: their synchronous update leaves the framework (the method
// of the agent under which it was registered), then the application is asked to end (IApplication; on
// the desktop test host a recorded request that ends the run).
#include <string_view>

#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::pages::shell {

void AbortEntry(runtime::Runtime& runtime, const value::Value& agent, std::string_view updateMethod);

}  // namespace glimmora::pages::shell
