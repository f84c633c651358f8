#pragma once
// PageEntry: an entry of a test, demo or tool page, which a test host loads by name in place of the
// camera entry (HostOptions::page, `glimmora render --entry NAME`). Its contract with the host: the
// host sets its agent `_Agent` (the handle under which the framework calls it back; Object() serves),
// calls Initialize once, then every frame the framework's synchronous update (and touch) callbacks
// that the entry registered for its agent, and at the end the entry's Abort when it has one. The
// entry's operations are reached by name (CallEntry: the host's calls, Exec, a host file's `F: CALL`).
// A name the entry lacks answers nothing, logged once per name.
//
// PageEntries: the entries a runtime can serve, by name (a service of the runtime). A library that
// holds entries registers each in its Install:
//
//   runtime.Get<feature::PageEntries>().Register("facemorph_main", MakeFaceMorphMain);
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "value/table.h"
#include "value/value.h"

namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::feature {

class PageEntry {
 public:
  using Operation = std::function<value::Values(const value::Values& args)>;

  explicit PageEntry(std::string name);
  virtual ~PageEntry() = default;
  PageEntry(const PageEntry&) = delete;
  PageEntry& operator=(const PageEntry&) = delete;

  const std::string& Name() const { return name_; }
  void SetAgent(value::Value agent) { agent_ = std::move(agent); }
  const value::Value& Agent() const { return agent_; }
  // The entry as the dynamic layer sees it: its operations as methods (taking the entry first), what
  // a host hands as `_Agent`.
  const value::TablePtr& Object() const { return object_; }

  bool HasEntry(std::string_view name) const { return operations_.contains(std::string(name)); }
  // An operation by name; nothing, logged with the entry's name, for a name it has not.
  std::optional<value::Values> CallEntry(std::string_view name, const value::Values& args = {});
  // One call written as text, in the command grammar with the word nil for an absent argument
  // (feature/exec_command.h): the operation's answer, or false for a malformed text or a name the
  // entry lacks. The text is parsed, never evaluated.
  value::Values Exec(std::string_view command);

 protected:
  // The entry offers `name` from now on.
  void Bind(const std::string& name, Operation operation);

 private:
  std::string name_;
  value::Value agent_;
  value::TablePtr object_ = value::Table::Make();
  std::unordered_map<std::string, Operation> operations_;
  std::set<std::string, std::less<>> missing_;  // names asked for that the entry lacks (logged once)
};

class PageEntries {
 public:
  using Maker = std::function<std::unique_ptr<PageEntry>(runtime::Runtime&)>;

  // Throws std::logic_error for an empty name or one already registered.
  void Register(const std::string& name, Maker maker);
  bool Has(std::string_view name) const { return makers_.contains(std::string(name)); }
  // A new entry of that name, or null when none is registered under it.
  std::unique_ptr<PageEntry> Make(std::string_view name, runtime::Runtime& runtime) const;
  // The registered names, sorted.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Maker> makers_;
};

}  // namespace glimmora::feature
