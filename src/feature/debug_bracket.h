#pragma once
// DebugBracket: the debug hooks _COROUTINES_ON and _COROUTINES_OFF of orveldebug around one
// host-called operation of an entry, paired on every way out (also when the body raises).
#include "core/debug/orvel_debug.h"
#include "core/global_flags.h"

namespace glimmora::feature {

class DebugBracket {
 public:
  DebugBracket()
      : debug_(core::OrvelDebug::Load(
            {core::Flags().On(core::Platform::Windows), core::Flags().On(core::Platform::MacOS)})) {
    debug_.CoroutinesOn();
  }
  ~DebugBracket() { debug_.CoroutinesOff(); }
  DebugBracket(const DebugBracket&) = delete;
  DebugBracket& operator=(const DebugBracket&) = delete;

 private:
  core::OrvelDebug& debug_;
};

}  // namespace glimmora::feature
