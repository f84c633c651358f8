#pragma once
// DebugBracket: the debug hooks _COROUTINES_ON and _COROUTINES_OFF of orveldebug around one
// host-called operation of an entry, paired on every way out (feature/debug_bracket.h; the page
// operations flagged as effect code get it from their binding).
#include "feature/debug_bracket.h"

namespace glimmora::pages::shell {

using feature::DebugBracket;

}  // namespace glimmora::pages::shell
