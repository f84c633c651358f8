#pragma once
// CameraEntry: the camera entry object `main`, the runtime's whole contract with a host app. Every
// host call goes through it by name (CallEntry, Exec); the engine's frame callbacks and the worker
// services' answers reach it the same way.
//
// Loading (the constructor) applies the host's settings and runs the load-time set-up once, in this
// order: the default scene name "glimmoraScene"; the random seed from the time (the six lowest
// decimal digits of the time in seconds, last digit first); the script-engine settings (the package
// scripts' Lua 5.4 has no just-in-time compiler and keeps its own collector settings, so these are
// log lines only: "turn off jit" on Android or with _PROFILER); the global `_NeedPause`; in editor
// mode `_Agent` becomes `main` itself and nothing of the callback registry exists, otherwise the
// globals `g_callbackhandle` and `gMain` name `main` and RegisterCallback, CallbackFunction and
// Exec are entries; last, the profiler scopes around the per-frame operations when
// _ENABLED_ORVEL_PROFILER is set.
//
// Feature modules bind the entries they serve (Bind); an entry nobody bound answers as the host entry
// table says for an absent feature (feature/host_entry_table.h). Entries that run effect code run between the
// debug hooks _COROUTINES_ON and _COROUTINES_OFF, paired on every way out, also when the body
// raises; the boundary catches what the body raises, logs it and answers nothing, as a script host
// would.
//
// The object lives on the script thread of its runtime; the runtime must outlive it.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "camera/entry_profiler.h"
#include "camera/host_settings.h"
#include "feature/entry_state.h"
#include "feature/feature_modules.h"
#include "feature/host_entries.h"
#include "feature/host_entry_table.h"
#include "runtime/runtime_fwd.h"
#include "value/function.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::camera {

class CameraEntry : public feature::HostEntries {
 public:
  using Handler = feature::HostEntries::Handler;
  using Entry = feature::Entry;
  struct DebugHooks {
    std::function<void()> on, off;
  };
  // Seconds of the frame clock (a steady clock unless replaced).
  using Clock = std::function<double()>;

  CameraEntry(runtime::Runtime& runtime, HostSettings settings);
  virtual ~CameraEntry();
  CameraEntry(const CameraEntry&) = delete;
  CameraEntry& operator=(const CameraEntry&) = delete;

  // Whether the name is a host entry here (the registry entries and Exec exist outside editor
  // mode only).
  bool HasEntry(std::string_view name) const;
  // Calls a host entry by name; nothing, with a logged error, for a name that is not one.
  std::optional<value::Values> CallEntry(std::string_view name, const value::Values& args = {}) override;
  // The same by the table's enum (Entry::SyncUpdate): no name is looked up.
  std::optional<value::Values> CallEntry(Entry id, const value::Values& args = {}) override;
  // One call written as text (feature/exec_command.h): the entry's answer, or false (logged) for a
  // malformed command, a name that is no host entry, or outside editor mode only.
  value::Values Exec(std::string_view command);

  // A feature module serves a host entry from now on (a null handler: none again).
  void Bind(Entry id, Handler handler) override;
  // Whether a module serves the entry (else it answers as for an absent feature).
  bool IsBound(Entry id) const;

  // The host's fields: `_Agent` (the handle under which engine and services address main) and the
  // `_NeedPause` operation (suspends a running load until the next host frame).
  void SetAgent(value::Value agent);
  const value::Value& Agent() const { return agent_; }
  void SetNeedPause(std::function<void()> needPause) { needPause_ = std::move(needPause); }
  // The global `_NeedPause`, also what the bundle readers call after each object outside editor mode:
  // calls the host's operation; without one, pauses the suspendable context it runs in (nothing
  // outside one).
  void NeedPause();

  // `main` as the dynamic layer sees it: an object whose fields are the host entries (methods
  // taking main first) and `_Agent`.
  const value::TablePtr& Object() const { return object_; }
  // The globals the entry set at load: `g_callbackhandle`, `gMain`, `_NeedPause`; absent otherwise.
  value::Value Global(std::string_view name) const;

  const HostSettings& Settings() const { return settings_; }
  EntryProfiler& Profiler() { return profiler_; }
  feature::EntryState& State() override { return state_; }
  // The feature modules the frame loop and the load chain drive (absent ones until built).
  feature::FeatureModules& Features() override { return features_; }
  // The main camera Initialize creates; null before.
  std::shared_ptr<render::CameraNode>& MainCamera() { return mainCamera_; }
  runtime::Runtime& Runtime() const override { return runtime_; }
  // The seed the load-time set-up gave the shared random generator.
  std::uint64_t Seed() const { return seed_; }

  void SetDebugHooks(DebugHooks hooks) { hooks_ = std::move(hooks); }
  // A step of the entry being run that waits until its closing debug hook has been called (the
  // makeup detection re-applied after an unload).
  void AfterClosingHook(std::function<void()> step);
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  double Now() const { return clock_(); }

  // Typed forms of the common entries.
  bool Initialize();
  bool Exit();
  void SyncUpdate();
  double Timespan();
  bool GlimmoraLoadResource(const std::string& configPath);
  bool GlimmoraUnloadResource();
  bool AttachRenderTarget(std::int64_t fbo, std::int64_t texture);
  bool SetVideoTexture(std::int64_t width, std::int64_t height, std::int64_t textureId,
                       std::int64_t pixelFormat);
  bool SetStrengthForFilter(double strength);
  bool OnRecordStart();
  bool OnRecordStop();
  bool UserCall(const value::Value& eventType, const value::Value& extraInfo);
  void PushResponse(std::int64_t requestType, std::int64_t requestId, const std::string& jsonData);

 private:
  void RunLoadSetup();
  void BindOwnEntries();
  // The entries the feature modules serve (those with the EntryServing capability).
  void BindFeatureModuleEntries();
  void BuildObject();
  value::Values Dispatch(Entry id, const value::Values& args);
  value::Values RunBetweenHooks(const feature::EntryInfo& entry, const Handler& handler,
                                const value::Values& args);
  bool HasEntry(Entry id) const;
  value::Values Unbuilt(const feature::EntryInfo& entry);

  runtime::Runtime& runtime_;
  HostSettings settings_;
  std::array<Handler, feature::kHostEntryCount> handlers_{};  // by the entry's place in the table
  std::set<std::string_view> warnedUnbuilt_;
  value::Value agent_;
  std::function<void()> needPause_;
  std::vector<std::function<void()>> afterClosingHook_;
  value::TablePtr object_;
  value::TablePtr globals_;
  DebugHooks hooks_;
  EntryProfiler profiler_;
  Clock clock_;
  feature::EntryState state_;
  feature::FeatureModules features_;
  std::shared_ptr<render::CameraNode> mainCamera_;
  std::uint64_t seed_ = 0;
};

}  // namespace glimmora::camera
