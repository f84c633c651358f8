#include "bundle_loading/need_pause.h"

#include <utility>

#include "bundle_loading/loading_names.h"
#include "platform/corelib/suspendable_context.h"
#include "runtime/runtime.h"

namespace glimmora::bundle_loading {
namespace {

PauseHook& Hook() {
  static const char key = 0;
  return runtime::Current().Local<PauseHook>(&key, [] { return PauseHook{}; });
}

}  // namespace

void SetNeedPause(PauseHook hook) {
  Hook() = std::move(hook);
}

void _NeedPause() {
  // The hook is looked up at every call, so one set while a load is under way takes effect at once.
  if (const PauseHook& hook = Hook()) {
    hook();
    return;
  }
  corelib::SuspendableContext::Pause();
}

}  // namespace glimmora::bundle_loading
