#pragma once

// The core library's classes, declared for headers that only pass them by reference or pointer.
namespace glimmora::core {
class CallbackRegistry;
class OrvelDebug;
class OrvelJson;
class SharedRandom;
}  // namespace glimmora::core
