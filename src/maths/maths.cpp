#include "maths/maths.h"

// The module is header-only so far; this unit keeps the library target non-empty.
namespace glimmora::maths {}
