#pragma once
// HostEntries: what a feature module reaches of the camera entry `main` when it serves host entries:
// binding an entry of the host entry table, calling another, the state that main's entries and frame
// loop share, the entry's feature modules (to reach a neighbour by its capability) and the runtime.
// The camera entry implements it.
#include <functional>
#include <optional>
#include <string_view>

#include "feature/entry_state.h"
#include "feature/host_entry_table.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::feature {

class FeatureModules;

class HostEntries {
 public:
  using Handler = std::function<value::Values(const value::Values& args)>;

  // The handler serves the entry from now on (a null handler: as for an absent feature again).
  virtual void Bind(Entry entry, Handler handler) = 0;
  // A host entry by name; nothing, logged, for a name that is not one.
  virtual std::optional<value::Values> CallEntry(std::string_view name, const value::Values& args = {}) = 0;
  // A host entry by the table's enum: no name is looked up; nothing, logged, for an entry that does
  // not exist in this mode.
  virtual std::optional<value::Values> CallEntry(Entry entry, const value::Values& args = {}) = 0;
  virtual EntryState& State() = 0;
  virtual FeatureModules& Features() = 0;
  virtual runtime::Runtime& Runtime() const = 0;

 protected:
  ~HostEntries() = default;
};

}  // namespace glimmora::feature
