/*
 * Keeps the set-up flag of a runtime and fills its helper slots on demand. A getter runs the
 * installed loader while its slot is absent and then answers the slot, so a loader that gives
 * nothing is tried again at the next request.
 */
#include "blueprint/core/blue_single.h"

#include <string>

#include "blueprint/core/editor_mode.h"
#include "core/logging.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

BlueSingle::BlueSingle() = default;
BlueSingle::~BlueSingle() = default;

void BlueSingle::init() {
  if (initialised_) return;
  core::LOG("BlueSingleInstance.init begin");
  initialised_ = true;
  // The adjustment itself is the flag: type_queries.h reads it for every native record.
  core::LOG("BlueSingleInstance.init done");
}

// Answers false when there is no current runtime or it holds no BlueSingle yet, so it can be asked
// before any set-up.
bool BlueSingle::NativeTypesAdjusted() {
  runtime::Runtime* rt = runtime::CurrentOrNull();
  const BlueSingle* single = rt ? rt->Find<BlueSingle>() : nullptr;
  return single && single->initialised_;
}

value::Value BlueSingle::GetDumper() {
  if (dumper_.isAbsent() && dumperLoader_) dumper_ = dumperLoader_();
  // The flag silences only the repeated message; a loader installed later is still run by the next
  // call.
  if (dumper_.isAbsent() && !dumperMissingSaid_) {
    dumperMissingSaid_ = true;
    core::ERROR("the blueprint dumper is not installed (the editor's blueprint tools give it)");
  }
  return dumper_;
}

// Replaces all three loaders, including one given through SetBlueManagerLoader. Slots already
// filled keep their values.
void BlueSingle::SetEditorLoaders(EditorLoaders loaders) {
  loaders_ = std::move(loaders);
}

value::Value BlueSingle::LoadOnce(value::Value& slot, const Loader& loader, const char* what) {
  // The mode is tested before the slot, so even a helper that is already loaded is withheld
  // outside the editor.
  if (!IsEditorMode()) {
    core::ERROR(std::string(what) + " exists only in the editor");
    return {};
  }
  if (slot.isAbsent() && loader) slot = loader();
  if (slot.isAbsent()) core::ERROR(std::string(what) + " is not installed by the editor");
  return slot;
}

value::Value BlueSingle::GetBlueManager() {
  return LoadOnce(blueManager_, loaders_.blueManager, "the node catalogue manager");
}
value::Value BlueSingle::GetWindowManager() {
  return LoadOnce(windowManager_, loaders_.windowManager, "the editor window system");
}
value::Value BlueSingle::GetEditorSystem() {
  return LoadOnce(editorSystem_, loaders_.editorSystem, "the editor edit system");
}

}  // namespace glimmora::blueprint
