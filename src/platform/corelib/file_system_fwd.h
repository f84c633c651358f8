#pragma once

// The file system interface, declared for headers that only pass it by reference or pointer.
namespace glimmora::corelib {
class IFileSystem;
}  // namespace glimmora::corelib
