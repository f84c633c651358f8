#pragma once
// Static ids: the opaque identity of stored objects (scenes, nodes, components, behaviours). An id is
// text of 32 hex digits: a random prefix of the runtime and a counter. It never repeats within a
// runtime, and runtimes of one process draw prefixes of their own.
#include <cstdint>
#include <string>

namespace glimmora::corelib {

// The ids of one runtime (a service of runtime::Runtime).
class StaticIds {
 public:
  StaticIds();
  std::string Next();

 private:
  std::uint64_t prefix_;
  char prefixText_[16];
  std::uint64_t counter_ = 0;
};

// A fresh id of the current runtime.
std::string GenerateStaticID();

}  // namespace glimmora::corelib
