/*
 * Carries a host call from its entry name to the handler bound for it and back with the answer.
 * The constructor applies the host settings before it binds handlers, so binders meet the services
 * chosen for the final mode and platform, and the load set-up comes last. Both CallEntry forms
 * enter the runtime's scope, refuse entries hidden in editor mode and go on to Dispatch, which
 * picks the handler or the absent-feature answer. Handlers run inside the debug hooks and the
 * profiler, and steps they queue wait until the hooks have closed.
 */
#include "camera/camera_entry.h"

#include <chrono>
#include <exception>
#include <memory>

#include "bundle_loading/editor_bundle.h"
#include "bundle_loading/need_pause.h"
#include "camera/entry_modules.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "detection_sources/videodecet.h"
#include "feature/capabilities.h"
#include "feature/feature_catalogue.h"
#include "platform/corelib/suspendable_context.h"
#include "runtime/runtime.h"
#include "value/error.h"

namespace glimmora::camera {
namespace {

// Counts from the steady clock's own epoch, so only the difference of two readings means anything;
// the clock never runs backwards, so that difference is never negative.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Calls `off` once on every way out of the scope it guards.
class HookPair {
 public:
  HookPair(const CameraEntry::DebugHooks& hooks, bool active) : hooks_(hooks), active_(active) {
    if (active_ && hooks_.on) hooks_.on();
  }
  ~HookPair() {
    if (active_ && hooks_.off) hooks_.off();
  }
  // A copy would call `off` a second time for one `on`.
  HookPair(const HookPair&) = delete;
  HookPair& operator=(const HookPair&) = delete;

 private:
  // A reference, not a copy: if the body replaces the hooks through SetDebugHooks, the closing
  // call already uses the new `off`.
  const CameraEntry::DebugHooks& hooks_;
  bool active_;
};

// The services read the host's flags as the runtime installs; an entry whose settings change the
// editor mode or the platform after that has the services that chose by them choose again.
void ApplyHostSettings(runtime::Runtime& runtime, const HostSettings& settings) {
  // Taken as a copy, so it still holds the old flags once Apply has changed them.
  const core::HostFlags before = core::Flags();
  settings.Apply();
  const core::HostFlags& now = core::Flags();
  if (before.editor == now.editor && before.platform == now.platform) return;
  // A change of platform alone keeps the bundle service; the detection source is chosen again in
  // both cases, after any new bundle service is in place.
  if (before.editor != now.editor) runtime.Provide(std::make_shared<bundle_loading::EditorBundle>(runtime));
  runtime.Get<detection_sources::videodecet>().ChooseSource(runtime);
}

}  // namespace

CameraEntry::CameraEntry(runtime::Runtime& runtime, HostSettings settings)
    : runtime_(runtime), settings_(settings), clock_(SteadySeconds), features_(runtime) {
  runtime::RuntimeScope scope(runtime_);
  ApplyHostSettings(runtime_, settings_);
  BindOwnEntries();
  BindFeatureModuleEntries();
  RunLoadSetup();
}

CameraEntry::~CameraEntry() {
  if (!settings_.editor) {
    runtime::RuntimeScope scope(runtime_);
    bundle_loading::SetNeedPause({});  // the readers no longer pause through this entry
  }
  // `main` may hold itself (`_Agent` in editor mode); the fields go with the entry.
  if (object_) object_->clear();
  // Outside editor mode the globals name `main` too, so clearing both tables breaks such cycles,
  // which shared pointers alone would never free.
  if (globals_) globals_->clear();
}

bool CameraEntry::HasEntry(std::string_view name) const {
  const std::optional<Entry> id = feature::FindHostEntry(name);
  return id && HasEntry(*id);
}

// In editor mode an entry flagged kOutsideEditor counts as absent even when a handler is bound to
// it.
bool CameraEntry::HasEntry(Entry id) const {
  return !(settings_.editor && (feature::InfoOf(id).flags & feature::entry_flags::kOutsideEditor));
}

void CameraEntry::Bind(Entry id, Handler handler) {
  handlers_[feature::IndexOf(id)] = std::move(handler);
}

bool CameraEntry::IsBound(Entry id) const {
  return handlers_[feature::IndexOf(id)] != nullptr;
}

// No value means there is no such entry here; an empty list means the entry was reached but
// answered nothing, or its body raised.
std::optional<value::Values> CameraEntry::CallEntry(std::string_view name, const value::Values& args) {
  runtime::RuntimeScope scope(runtime_);
  const std::optional<Entry> id = feature::FindHostEntry(name);
  if (!id || !HasEntry(*id)) {
    core::ERROR("main: no host entry " + std::string(name));
    return std::nullopt;
  }
  return Dispatch(*id, args);
}

std::optional<value::Values> CameraEntry::CallEntry(Entry id, const value::Values& args) {
  runtime::RuntimeScope scope(runtime_);
  if (!HasEntry(id)) {
    core::ERROR("main: no host entry " + std::string(feature::InfoOf(id).name));
    return std::nullopt;
  }
  return Dispatch(id, args);
}

value::Values CameraEntry::Dispatch(Entry id, const value::Values& args) {
  const feature::EntryInfo& entry = feature::InfoOf(id);
  const Handler& handler = handlers_[feature::IndexOf(id)];
  if (!handler) return Unbuilt(entry);
  // With two steps already waiting from an outer entry, mark is 2; a step this body adds sits at
  // index 2 and is the only one taken out below, leaving the outer two in place.
  const std::size_t mark =
      afterClosingHook_.size();  // an entry called from inside another keeps its caller's
  value::Values answer = RunBetweenHooks(entry, handler, args);
  // Steps the body left for after its closing hook run now, outside the hooks (and in their order).
  std::vector<std::function<void()>> after(std::make_move_iterator(afterClosingHook_.begin() + mark),
                                           std::make_move_iterator(afterClosingHook_.end()));
  // The list is cut back before the steps run, so a step may itself call an entry or queue more
  // without disturbing the loop.
  afterClosingHook_.resize(mark);
  for (const std::function<void()>& step : after) step();
  return answer;
}

value::Values CameraEntry::RunBetweenHooks(const feature::EntryInfo& entry, const Handler& handler,
                                           const value::Values& args) {
  // Declared outside the try, so `off` is called after a raised error has been caught and logged.
  HookPair hooks(hooks_, (entry.flags & feature::entry_flags::kEffectCode) != 0);
  try {
    return profiler_.Run(entry.name, [&] { return handler(args); });
  } catch (const value::Error& error) {
    core::ERROR("main:" + std::string(entry.name) + ": " + error.what());
  } catch (const std::exception& error) {
    core::ERROR("main:" + std::string(entry.name) + ": " + error.what());
  }
  return {};
}

void CameraEntry::AfterClosingHook(std::function<void()> step) {
  afterClosingHook_.push_back(std::move(step));
}

value::Values CameraEntry::Unbuilt(const feature::EntryInfo& entry) {
  // The set makes the warning appear once per entry, not on every frame; it stores views, so the
  // names must outlive it.
  if (warnedUnbuilt_.insert(entry.name).second)
    core::WARNING("main: the feature of " + std::string(entry.name) + " is not built in this runtime");
  switch (entry.unbuilt) {
    case feature::Unbuilt::True:
      return {value::Bool(true)};
    case feature::Unbuilt::False:
      return {value::Bool(false)};
    case feature::Unbuilt::EmptyText:
      return {value::Value("")};
    case feature::Unbuilt::Zero:
      return {value::Int(0)};
    case feature::Unbuilt::Nothing:
      break;
  }
  return {};
}

void CameraEntry::SetAgent(value::Value agent) {
  agent_ = std::move(agent);
  // Reads agent_, since the parameter has been moved from; before the object exists the handle is
  // only kept in the field.
  if (object_) object_->rawset("_Agent", agent_);
}

void CameraEntry::BindFeatureModuleEntries() {
  features_.ForEach<feature::EntryServing>(
      [this](feature::EntryServing& serving) { serving.BindEntries(*this); });
}

// Bind overwrites the slot, so when an entry is bound twice the later binder wins: first these
// groups, then the catalogue's binders, and last the feature modules bound by
// BindFeatureModuleEntries.
void CameraEntry::BindOwnEntries() {
  BindRegistryEntries(*this);
  BindFrameEntries(*this);
  BindRecordEntries(*this);
  BindDetectionEntries(*this);
  BindLoadChainEntries(*this);
  BindFeatureEntries(*this);
  for (feature::FeatureCatalogue::EntryBinder bind : runtime_.Get<feature::FeatureCatalogue>().EntryBinders())
    bind(*this);
}

void CameraEntry::NeedPause() {
  if (needPause_)
    needPause_();
  else
    corelib::SuspendableContext::Pause();  // what a host that supplies none would do
}

// Gives an empty value, not an error, while there is no globals table.
value::Value CameraEntry::Global(std::string_view name) const {
  return globals_ ? globals_->rawget(name) : value::Value();
}

}  // namespace glimmora::camera
