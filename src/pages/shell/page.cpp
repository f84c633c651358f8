/*
 * Builds a page in a fixed order: the mode is read, the operations the setup allows are bound, the
 * globals are set, and the load effects run last. Bound operations and the pause hook call back
 * into the page through its own pointer, so the object must stay where it was built. Code that
 * reads host flags or touches the pause hook first enters a RuntimeScope for the page's runtime.
 * The destructor undoes the pause hook if this page installed it.
 */
#include "pages/shell/page.h"

#include <optional>
#include <utility>

#include "bundle_loading/need_pause.h"
#include "core/debug/orvel_debug.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "feature/script_garbage.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::pages::shell {
namespace {

// A free function because it runs while the base class is being initialised, before runtime_ is
// set; it must use the runtime passed in.
feature::PageEntry::Mode ModeOf(runtime::Runtime& runtime) {
  runtime::RuntimeScope scope(runtime);
  return core::Flags().editor ? feature::PageEntry::Mode::Editor : feature::PageEntry::Mode::Host;
}

}  // namespace

Page::Page(runtime::Runtime& runtime, std::string name, PageSetup setup)
    : PageEntry(std::move(name), ModeOf(runtime)), runtime_(runtime), callbacks_(runtime, setup.emptyIndex) {
  using feature::PageShellEntry;
  if (setup.registry) {
    Bind(PageShellEntry::RegisterCallback, [this](const value::FunctionPtr& function) {
      // A null function is refused here and answers no values at all, so the caller gets neither
      // agent nor index and the registry is not touched.
      if (!function) {
        core::ERROR(Name() + ": RegisterCallback: the callback is not a function; nothing is registered");
        return value::Values{};
      }
      return callbacks_.RegisterCallback(Agent(), function);
    });
    Bind(PageShellEntry::CallbackFunction,
         [this](const value::Values& args) { return callbacks_.CallbackFunction(args); });
  }
  if (setup.execOperation)
    Bind(PageShellEntry::Exec, [this](const std::optional<std::string>& command) {
      if (!command) {
        core::ERROR(Name() + ": Exec: the command is not a text");
        return value::Values{value::Bool(false)};
      }
      return Exec(*command);
    });
  SetGlobals(setup.globals);
  // Last on purpose of order: a full collection then runs with the page's operations and globals
  // already in place.
  RunLoadEffects(setup.load);
}

void Page::RunLoadEffects(const PageLoadEffects& load) {
  runtime::RuntimeScope scope(runtime_);
  if (load.jitLine) {
    const core::HostFlags& flags = core::Flags();
    const core::OrvelDebug& debug =
        core::OrvelDebug::Load({flags.On(core::Platform::Windows), flags.On(core::Platform::MacOS)});
    // The platform test comes first, so on Android the line is logged whatever the profiler switch
    // says.
    if (flags.On(core::Platform::Android) || debug.ProfilerSwitch()) core::LOG("turn off jit");
  }
  if (load.fullCollection) runtime_.Get<feature::ScriptGarbage>().Collect();
}

Page::~Page() {
  // A page that installed no hook leaves here, so its end does not clear one that another page
  // set.
  if (!pauseHook_) return;
  runtime::RuntimeScope scope(runtime_);
  bundle_loading::SetNeedPause({});  // the readers no longer pause through this page
}

bool Page::SetsIn(SetIn when) const {
  // With OutsideEditor this is true in Host mode and false in Editor mode; Never is false in both.
  return when == SetIn::EveryMode || (when == SetIn::OutsideEditor && !EditorMode());
}

void Page::SetGlobals(const PageGlobals& globals) {
  if (SetsIn(globals.needPause)) {
    SetGlobal("_NeedPause", value::Value(value::MakeFunction("_NeedPause", [this](const value::Values&) {
                NeedPause();
                return value::Values{};
              })));
    if (!EditorMode()) {
      runtime::RuntimeScope scope(runtime_);
      // The hook holds a bare pointer to this page. The flag set next makes the destructor clear
      // the hook, which must happen before the page's memory goes.
      bundle_loading::SetNeedPause([this] { NeedPause(); });
      pauseHook_ = true;
    }
  }
  if (SetsIn(globals.callbackHandle)) SetGlobal("g_callbackhandle", value::Value(Object()));
  if (SetsIn(globals.main)) SetGlobal("gMain", value::Value(Object()));
}

void Page::AddFrameCallbacks(std::span<const FrameCallback> callbacks) {
  // The shell:: prefix is required: inside the class the member of the same name hides the free
  // function, and an unqualified call would not compile with three arguments.
  shell::AddFrameCallbacks(runtime_.Get<tamrixcore::Engine>().GetFramework(), Agent(), callbacks);
}

void Page::RemoveFrameCallbacks(std::span<const FrameCallback> callbacks) {
  shell::RemoveFrameCallbacks(runtime_.Get<tamrixcore::Engine>().GetFramework(), Agent(), callbacks);
}

}  // namespace glimmora::pages::shell
