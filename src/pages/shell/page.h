#pragma once
// Page: a page entry of the shell, what the pages below src/pages derive from. Beside the page entry's
// contract (feature/page_entry.h) it offers, outside editor mode, its callback registry and the
// command entry as operations (each unless the page's setup leaves it out):
//   RegisterCallback(function)      answers `_Agent` and the function's index (PageCallbacks);
//   CallbackFunction(index, ...)    the function's answer, or true for an empty index;
//   Exec(command)                   one literal call of the page's operations, or false.
// When the page loads (its construction) it sets the globals its page names (PageGlobals): the
// function `_NeedPause` (the host's `_NeedPause` of the entry; outside editor mode also the bundle
// readers' pause hook, until the page goes), and `g_callbackhandle` and `gMain`, both the entry; and
// it runs its load effects (PageLoadEffects).
// The mode is the host's flag _SELVOREDITOR when the page is made; in editor mode the entry is its own
// `_Agent`.
#include <cstdint>
#include <span>
#include <string>

#include "feature/page_entry.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/shell/page_callbacks.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::shell {

// Which globals a page sets at load, in which mode.
enum class SetIn : std::uint8_t { Never, OutsideEditor, EveryMode };
struct PageGlobals {
  SetIn needPause = SetIn::EveryMode;
  SetIn callbackHandle = SetIn::OutsideEditor;  // g_callbackhandle
  SetIn main = SetIn::OutsideEditor;            // gMain
};

// What a page does as it loads besides its globals: the line "turn off jit" on Android or with the
// debug module's profiler switch (_PROFILER) set (the script host has no just-in-time compiler: the
// line is all that happens), and a full collection of the runtime's script state (ScriptGarbage).
struct PageLoadEffects {
  bool jitLine = true;
  bool fullCollection = false;
};

struct PageSetup {
  PageGlobals globals{};
  PageCallbacks::EmptyIndex emptyIndex = PageCallbacks::EmptyIndex::True;
  PageLoadEffects load{};
  // Whether the page offers Exec as an operation (a page that takes no commands leaves it out).
  bool execOperation = true;
  // Whether the page offers its callback registry (RegisterCallback, CallbackFunction) as operations.
  bool registry = true;
};

class Page : public feature::PageEntry {
 public:
  Page(runtime::Runtime& runtime, std::string name, PageSetup setup = {});
  ~Page() override;

  PageCallbacks& Callbacks() { return callbacks_; }
  runtime::Runtime& Runtime() const { return runtime_; }

 protected:
  // The list's framework callbacks for the page's agent (frame_callbacks.h): added when the page
  // starts, removed with the same list when it ends.
  void AddFrameCallbacks(std::span<const FrameCallback> callbacks);
  void RemoveFrameCallbacks(std::span<const FrameCallback> callbacks);

 private:
  void SetGlobals(const PageGlobals& globals);
  void RunLoadEffects(const PageLoadEffects& load);
  bool SetsIn(SetIn when) const;

  runtime::Runtime& runtime_;
  PageCallbacks callbacks_;
  bool pauseHook_ = false;  // the bundle readers pause through this page
};

}  // namespace glimmora::pages::shell
