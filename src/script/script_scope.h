#pragma once
// A script scope: what one package's scripts hold in the host. Scripts run in a scope see the shared
// globals and write their own globals into the scope; the scope also pins script values that must live
// as long as the package does (listeners the runtime holds weakly, objects the package's loader keeps).
// Closing the scope (or destroying it) drops all of that; the next collection frees what nothing else
// holds. The scope also has copies of the library tables, a package table, module cache, require and
// load of its own: what its scripts change there, and the modules they require, stay the scope's.
#include <memory>
#include <string>

#include "value/value.h"

namespace glimmora::script {

namespace lua {
class HostState;
}

class ScriptScope {
 public:
  ScriptScope() = default;
  ScriptScope(ScriptScope&& other) noexcept;
  ScriptScope& operator=(ScriptScope&& other) noexcept;
  ScriptScope(const ScriptScope&) = delete;
  ScriptScope& operator=(const ScriptScope&) = delete;
  ~ScriptScope();

  bool isOpen() const { return envRef_ >= 0; }
  const std::string& name() const { return name_; }
  // Keeps a value alive for the scope's life (a script value stays reachable from the script side).
  void Pin(const value::Value& value);
  // A global the scope's scripts wrote (absent when they wrote none of that name).
  value::Value Global(std::string_view name) const;
  void Close();

 private:
  friend class ScriptHost;
  ScriptScope(std::weak_ptr<lua::HostState> host, std::string name, int envRef, int pinsRef);
  std::weak_ptr<lua::HostState> host_;
  std::string name_;
  int envRef_ = -1;
  int pinsRef_ = -1;
};

}  // namespace glimmora::script
