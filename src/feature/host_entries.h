#pragma once
// HostEntries: what a feature module reaches of the camera entry `main` when it serves host entries:
// binding an entry, calling another by name, the state that main's entries and frame loop share, and
// the runtime. The camera entry implements it.
#include <functional>
#include <optional>
#include <string_view>

#include "feature/entry_state.h"
#include "value/value.h"

namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::feature {

class HostEntries {
 public:
  using Handler = std::function<value::Values(const value::Values& args)>;

  // The entry serves `name` from now on; false (logged) for a name that is no host entry.
  virtual bool Bind(std::string_view name, Handler handler) = 0;
  // A host entry by name; nothing, logged, for a name that is not one.
  virtual std::optional<value::Values> CallEntry(std::string_view name, const value::Values& args = {}) = 0;
  virtual EntryState& State() = 0;
  virtual runtime::Runtime& Runtime() const = 0;

 protected:
  ~HostEntries() = default;
};

}  // namespace glimmora::feature
