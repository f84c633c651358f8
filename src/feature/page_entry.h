#pragma once
// PageEntry: an entry of a test, demo or tool page, which a test host loads by name in place of the
// camera entry (HostOptions::page, `glimmora render --entry NAME`). Its contract with the host: the
// host sets its agent `_Agent` (the handle under which the framework calls it back; Object() serves),
// calls Initialize once, then every frame the framework's synchronous update (and touch) callbacks
// that the entry registered for its agent, and at the end the entry's Abort when it has one. The
// entry's operations are reached by name (CallEntry: the host's calls, Exec, a host file's `F: CALL`).
// A name the entry lacks answers nothing, logged once per name.
//
// Operations are bound typed: each argument converted by the parameter types of the callable, as the
// camera entry's host entries take theirs (value::Unpacked: a missing or ill-typed argument leaves its
// parameter at its type's default, an optional empty), or by the page's own enum of the host entry
// table (feature/host_entry_table.h), whose flags bracket the operation by the debug hooks or leave it
// out in editor mode. In editor mode (_SELVOREDITOR) the entry is its own agent.
//
// PageEntries: the entries a runtime can serve, by name (a service of the runtime). A library that
// holds entries registers each in its Install:
//
//   runtime.Get<feature::PageEntries>().Register("facemorph_main", MakeFaceMorphMain);
//
// or, for an entry made from the runtime alone, under each of its names in turn:
//
//   entries.Register<SpineDemo>({kSpine, kSpineShort});
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "feature/debug_bracket.h"
#include "feature/host_entry_table.h"
#include "runtime/runtime_fwd.h"
#include "value/class_builder.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::feature {

class PageEntry {
 public:
  using Operation = std::function<value::Values(const value::Values& args)>;

  enum class Mode : std::uint8_t {
    Host,   // run by a host app: the host sets `_Agent`
    Editor  // run by the editor (_SELVOREDITOR): the entry is its own agent
  };

  explicit PageEntry(std::string name);
  PageEntry(std::string name, Mode mode);
  // The object may hold itself (`_Agent`); its fields and the globals go with the entry.
  virtual ~PageEntry();
  PageEntry(const PageEntry&) = delete;
  PageEntry& operator=(const PageEntry&) = delete;

  const std::string& Name() const { return name_; }
  bool EditorMode() const { return mode_ == Mode::Editor; }
  // The host's `_Agent` (also the object's field `_Agent`); in editor mode the entry keeps itself.
  void SetAgent(value::Value agent);
  const value::Value& Agent() const { return agent_; }
  // The host's `_NeedPause` operation; NeedPause calls it, or without one pauses the suspendable
  // context it runs in (nothing outside one).
  void SetNeedPause(std::function<void()> needPause) { needPause_ = std::move(needPause); }
  void NeedPause();
  // The globals the page set when it loaded (`_NeedPause`, `g_callbackhandle`, `gMain`, as its page
  // names them); absent otherwise.
  value::Value Global(std::string_view name) const { return globals_->rawget(name); }
  // The entry as the dynamic layer sees it: its operations as methods (taking the entry first), what
  // a host hands as `_Agent`.
  const value::TablePtr& Object() const { return object_; }

  bool HasEntry(std::string_view name) const { return operations_.contains(std::string(name)); }
  // Whether the page's cameras without a target draw into the main window (the device's output), the
  // host's frame buffer then: a page that takes no host target (no AttachRenderTarget), or one whose
  // AttachRenderTarget keeps none.
  virtual bool DrawsIntoMainWindow() const { return !HasEntry("AttachRenderTarget"); }
  // An operation by name; nothing, logged with the entry's name, for a name it has not (a page may
  // also answer nothing for a call it refuses).
  virtual std::optional<value::Values> CallEntry(std::string_view name, const value::Values& args = {});
  // One call written as text, in the command grammar with the word nil for an absent argument
  // (feature/exec_command.h): the operation's answer, or false for a malformed text or a name the
  // entry lacks. The text is parsed, never evaluated.
  value::Values Exec(std::string_view command);

 protected:
  // The entry offers `name` from now on.
  void Bind(const std::string& name, Operation operation);
  // The same, typed: a callable whose parameters take the arguments converted (value::Unpacked); its
  // result is the answer (nothing for void).
  template <class F>
  requires(!std::is_convertible_v<F, Operation>) void Bind(const std::string& name, F f) {
    Bind(name, Operation(value::Unpacked(std::move(f))));
  }
  // An operation of the page's own enum, with its flags: an effect-code operation runs between the
  // debug hooks; one present outside editor mode only is not bound in editor mode.
  template <PageOperation E, class F>
  void Bind(E operation, F f) {
    const PageOperationInfo& info = OperationInfoOf(operation);
    if (EditorMode() && (info.flags & entry_flags::kOutsideEditor) != 0) return;
    Operation body;
    if constexpr (std::is_convertible_v<F, Operation>)
      body = Operation(std::move(f));
    else
      body = Operation(value::Unpacked(std::move(f)));
    if ((info.flags & entry_flags::kEffectCode) != 0)
      body = [body = std::move(body)](const value::Values& args) {
        DebugBracket hooks;
        return body(args);
      };
    Bind(std::string(info.name), std::move(body));
  }
  void SetGlobal(std::string_view name, value::Value v) { globals_->rawset(name, std::move(v)); }

 private:
  std::string name_;
  Mode mode_ = Mode::Host;
  value::Value agent_;
  std::function<void()> needPause_;
  value::TablePtr globals_ = value::Table::Make();
  value::TablePtr object_ = value::Table::Make();
  std::unordered_map<std::string, Operation> operations_;
  std::set<std::string, std::less<>> missing_;  // names asked for that the entry lacks (logged once)
};

class PageEntries {
 public:
  using Maker = std::function<std::unique_ptr<PageEntry>(runtime::Runtime&)>;

  // Throws std::logic_error for an empty name or one already registered.
  void Register(const std::string& name, Maker maker);
  // An entry made as T(runtime), under each of the names in turn.
  template <class T>
  void Register(std::initializer_list<const char*> names) {
    for (const char* name : names)
      Register(name, [](runtime::Runtime& runtime) { return std::make_unique<T>(runtime); });
  }
  bool Has(std::string_view name) const { return makers_.contains(std::string(name)); }
  // A new entry of that name, or null when none is registered under it.
  std::unique_ptr<PageEntry> Make(std::string_view name, runtime::Runtime& runtime) const;
  // The registered names, sorted.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Maker> makers_;
};

}  // namespace glimmora::feature
