#pragma once

// The runtime, declared for headers that only pass it by reference or pointer.
namespace glimmora::runtime {
class Runtime;
}  // namespace glimmora::runtime
