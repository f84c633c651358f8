#pragma once
// BlueSingle: the blueprint system's lazily made helpers of one runtime and its one-time set-up.
//
// init() adjusts, on its first call in a runtime, how native type records answer the blueprint
// runtime (type_queries.h): they answer isArray with false, and a test of a native record against a
// script type answers false instead of raising. Every blueprint constructor and the editor's node
// catalogue call it first; later calls do nothing.
//
// The dumper (the module "bluedumper": dump, dumpVariable, dumpContext, dumpClassifyContext) writes
// a blueprint and its context's menus to the log, in every mode; the editor's blueprint tools install
// its loader (SetDumperLoader) and the first ask runs it; without them it answers nothing, said once.
// The editor's node catalogue manager, window system and
// edit system are the editor's own scripts: an editor host installs a loader for each (SetEditorLoaders)
// and the first ask in the editor mode runs it; outside the editor they answer nothing.
//
// One per runtime: runtime::Current().Get<BlueSingle>().
#include <functional>

#include "value/value.h"

namespace glimmora::blueprint {

class BlueSingle {
 public:
  using Loader = std::function<value::Value()>;
  struct EditorLoaders {
    Loader blueManager, windowManager, editorSystem;
  };

  BlueSingle();
  ~BlueSingle();

  void init();
  bool IsInitialised() const { return initialised_; }
  // Whether init() has run in the current runtime.
  static bool NativeTypesAdjusted();

  value::Value GetDumper();
  void SetDumperLoader(Loader loader) { dumperLoader_ = std::move(loader); }

  void SetEditorLoaders(EditorLoaders loaders);
  // The node catalogue's loader alone (the editor's blueprint tools install it).
  void SetBlueManagerLoader(Loader loader) { loaders_.blueManager = std::move(loader); }
  value::Value GetBlueManager();
  // Whether the editor host gave a node catalogue manager (asking for none logs an error).
  bool HasBlueManager() const { return !blueManager_.isAbsent() || static_cast<bool>(loaders_.blueManager); }
  value::Value GetWindowManager();
  value::Value GetEditorSystem();

 private:
  value::Value LoadOnce(value::Value& slot, const Loader& loader, const char* what);

  bool initialised_ = false;
  Loader dumperLoader_;
  value::Value dumper_;
  bool dumperMissingSaid_ = false;
  EditorLoaders loaders_;
  value::Value blueManager_, windowManager_, editorSystem_;
};

}  // namespace glimmora::blueprint
