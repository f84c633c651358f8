/*
 * Moves a feature between unloaded, loading and loaded by two flags of the entry's state, which
 * the record names by member pointer, so the same two functions serve different features. The Bind
 * functions turn these moves into named entries. A show entry only reads the loaded flag, while a
 * strength entry loads the feature on demand.
 */
#include "feature/loadable_feature.h"

#include "core/logging.h"
#include "feature/entry_steps.h"
#include "render/queue/render_queue.h"
#include "value/class_builder.h"
#include "value/function.h"

namespace glimmora::feature {
namespace {

void LogIfAny(std::string_view line) {
  if (!line.empty()) core::LOG(std::string(line));
}

}  // namespace

value::Values LoadFeature(HostEntries& entry, const LoadableFeature& feature) {
  LogIfAny(feature.loadCallLog);
  EntryState& state = entry.State();
  // Tested before the loaded flag: a load that arrives while create is still running gets false
  // and does not start a second creation.
  if (state.*feature.loading) return Answer(false);
  if (state.*feature.loaded) return Answer(true);
  LogIfAny(feature.startLog);
  state.*feature.loading = true;
  // Clears the flag on every way out. If create throws, the loaded flag is still false too, so a
  // later call can try again.
  FlagReset loading{state.*feature.loading};
  ActivateLayer(entry, feature.layer);
  feature.create(entry);
  state.*feature.loaded = true;
  LogIfAny(feature.endLog);
  return Answer(true);
}

value::Values UnloadFeature(HostEntries& entry, const LoadableFeature& feature) {
  LogIfAny(feature.unloadCallLog);
  EntryState& state = entry.State();
  if (state.*feature.loading) return Answer(false);
  if (state.*feature.loaded) {
    feature.destroy(entry);
    Queue(entry).Deactivate(feature.layer);
    CollectGarbage(entry);
    state.*feature.loaded = false;
  }
  // A feature that was not loaded also answers true, so unloading twice does no harm.
  return Answer(true);
}

void BindLoadEntries(HostEntries& entry, const LoadableFeature& feature, Entry loadName, Entry unloadName) {
  // Each closure copies the record, but its string views still point at the caller's text and the
  // entry is held by reference, so both must outlive the binding.
  entry.Bind(loadName, [&entry, feature](const value::Values&) { return LoadFeature(entry, feature); });
  entry.Bind(unloadName, [&entry, feature](const value::Values&) { return UnloadFeature(entry, feature); });
}

void BindShowEntry(HostEntries& entry, Entry name, bool EntryState::*loaded,
                   std::function<void(HostEntries&, bool)> show) {
  entry.Bind(name, value::Unpacked([&entry, loaded, show](value::Truthy on) {
               if (!(entry.State().*loaded)) return Answer(false);
               show(entry, on.on);
               return Answer(true);
             }));
}

void BindStrengthEntry(HostEntries& entry, Entry name, Entry loadName,
                       std::function<bool(HostEntries&, const value::Values&)> set) {
  entry.Bind(name, [&entry, loadName, set](const value::Values& args) {
    // Goes through the load entry by name on every call; once the feature is loaded that answers
    // true without creating anything.
    if (!AnsweredTrue(entry.CallEntry(loadName))) return Answer(false);
    return Answer(set(entry, args));
  });
}

}  // namespace glimmora::feature
