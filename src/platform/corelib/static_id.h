#pragma once
// Static ids: the opaque identity of stored objects (scenes, nodes, components, behaviours). An id is
// text; it never repeats within a process (a random process prefix and a counter).
#include <string>

namespace glimmora::corelib {

std::string GenerateStaticID();

}  // namespace glimmora::corelib
