#pragma once
// The load, unload and show entries that skin smoothing, face beauty and the face reshape share: a
// feature is loaded at most once, its driver made on its layer between the loading flag's set and
// clear; an entry arriving while the flag is set gets false from load and unload.
#include <functional>
#include <string_view>

#include "feature/entry_state.h"
#include "feature/entry_steps.h"
#include "feature/host_entries.h"

namespace glimmora::feature {

struct LoadableFeature {
  std::string_view layer;
  bool EntryState::*loaded;
  bool EntryState::*loading;
  std::function<void(HostEntries&)> create, destroy;
  // Log lines, each left out when empty: at every load call, before the creation, after it, and at
  // every unload call.
  std::string_view loadCallLog = {}, startLog = {}, endLog = {}, unloadCallLog = {};
};

value::Values LoadFeature(HostEntries& entry, const LoadableFeature& feature);
value::Values UnloadFeature(HostEntries& entry, const LoadableFeature& feature);
// Binds the load and unload entries of the feature.
void BindLoadEntries(HostEntries& entry, const LoadableFeature& feature, Entry loadName, Entry unloadName);
// Binds an entry that answers false while the feature is not loaded, else hands the flag to `show`
// and answers true.
void BindShowEntry(HostEntries& entry, Entry name, bool EntryState::*loaded,
                   std::function<void(HostEntries&, bool)> show);
// Binds a strength entry: the feature is loaded first (its load entry), false when that fails,
// else the driver's answer to `set`.
void BindStrengthEntry(HostEntries& entry, Entry name, Entry loadName,
                       std::function<bool(HostEntries&, const value::Values&)> set);

}  // namespace glimmora::feature
