/*
 * Runs a frame and passes its events to registered callbacks. Frame starts the log's new frame,
 * dispatches the two update kinds, draws all scenes on the current device, then dispatches
 * AfterRender. Callbacks pair an agent with a method name; Dispatch reaches the method through a
 * resolved function or, failing that, through the installed caller. Removal during a dispatch only
 * marks an entry, and the list is compacted once no dispatch is running.
 */
#include "platform/tamrixcore/framework.h"

#include <algorithm>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/frame_drawer.h"
#include "platform/tamrixcore/resource_system.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::tamrixcore {

// Starting with a NullRenderDevice means Draw has a device to call before SetDevice is used.
Framework::Framework(SceneManager& scenes, IResourceSystem& resources, corelib::ILogSystem& log)
    : scenes_(scenes), resources_(resources), log_(log), device_(std::make_shared<NullRenderDevice>()) {}

Framework::Framework(runtime::Runtime& runtime)
    : Framework(runtime.Get<Engine>().GetSceneManager(), runtime.Get<Engine>().GetResourceSystem(),
                runtime.Get<corelib::ILogSystem>()) {}

bool Framework::SetResolution(maths::vector2 size) {
  // Written as a negated test so that NaN is refused too, as is 0.5 x 100; a refused size leaves
  // the earlier resolution and viewport in place.
  if (!(size.x >= 1.0f && size.y >= 1.0f)) {
    corelib::LogError("Framework: a resolution of " + std::to_string(size.x) + " x " +
                      std::to_string(size.y) + " is refused");
    return false;
  }
  resolution_ = size;
  viewport_ = maths::vector4(0.0f, 0.0f, size.x, size.y);
  resources_.Resizeview(size);
  return true;
}

// Gives nil once a weakly held table is gone, which Dispatch takes as a sign to skip the entry.
value::Value Framework::Callback::Agent() const {
  if (!weak) return agent;
  auto table = weakAgent.lock();
  return table ? value::Value(table) : value::Value();
}

bool Framework::AddCallback(CallbackKind kind, const value::Value& agent, std::string method) {
  if (agent.isNil() || method.empty()) {
    corelib::LogError("Framework: a callback needs an agent and a method name");
    return false;
  }
  // Registering the same kind, agent and method again succeeds without a second entry. Entries
  // marked as removed do not count, so a callback can be removed and added again within one
  // dispatch.
  for (const auto& c : callbacks_)
    if (!c.removed && c.kind == kind && c.method == method && c.Agent() == agent) return true;
  Callback c{kind, {}, {}, false, std::move(method), false, {}, -1};
  // Tables are held weakly, so a registration does not keep a script object alive; other agents
  // are held by value.
  if (agent.isTable()) {
    c.weak = true;
    c.weakAgent = agent.asTable();
  } else {
    c.agent = agent;
  }
  callbacks_.push_back(std::move(c));
  return true;
}

bool Framework::RemoveCallback(CallbackKind kind, const value::Value& agent, std::string_view method) {
  bool removed = false;
  for (Callback& c : callbacks_)
    if (!c.removed && c.kind == kind && c.method == method && c.Agent() == agent) c.removed = removed = true;
  EraseGone();
  return removed;
}

void Framework::EraseGone() {
  // Erasing during a dispatch would shift the positions that its loop walks by, so entries wait
  // until the outermost dispatch has ended.
  if (dispatching_ == 0) std::erase_if(callbacks_, [this](const Callback& c) { return !Live(c); });
}

std::size_t Framework::CallbackCount(CallbackKind kind) const {
  return static_cast<std::size_t>(
      std::count_if(callbacks_.begin(), callbacks_.end(),
                    [this, kind](const Callback& c) { return c.kind == kind && Live(c); }));
}

void Framework::Dispatch(CallbackKind kind, const value::Values& args) {
  EraseGone();
  if (!caller_ && !resolver_) {
    for (const Callback& c : callbacks_)
      if (c.kind == kind)
        corelib::LogError("Framework: no method caller is installed; callback " + c.method +
                          " is not called");
    return;
  }
  // The callbacks present at the start are called, those removed meanwhile too (a callback may
  // register and remove others); the list is walked by position and only grows while any dispatch
  // runs, so nothing is copied.
  ++dispatching_;
  // Resolved functions are cached per callback and looked up again when this number changes.
  // Entries start at -1, so the fallback 0 still causes a first lookup.
  const int version = resolver_ && resolverVersion_ ? resolverVersion_() : 0;
  value::Values call;
  // The count is taken once, so callbacks added during this dispatch wait for the next one.
  const std::size_t count = callbacks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (callbacks_[i].kind != kind) continue;
    // For a table agent this local value is a strong reference, which keeps it alive through the
    // call.
    value::Value agent = callbacks_[i].Agent();
    if (agent.isNil()) continue;
    value::Value function;
    if (resolver_) {
      Callback& c = callbacks_[i];
      if (c.resolvedAt != version || c.function.isAbsent()) {
        c.function = resolver_(agent, c.method);
        c.resolvedAt = version;
      }
      function = c.function;
    }
    try {
      if (function.isFunction()) {
        // The agent goes first, as a method's self: an update with 0.02 is called as (agent,
        // 0.02). The argument list is rebuilt for each callback.
        call.assign(1, agent);
        call.insert(call.end(), args.begin(), args.end());
        value::Call(function, call);
      } else if (caller_) {
        caller_(agent, callbacks_[i].method, args);
      }
    } catch (const std::exception& e) {  // script errors and native ones alike: the others still run
      corelib::LogError("Framework: callback " + callbacks_[i].method + ": " + e.what());
    }
  }
  --dispatching_;
  EraseGone();
}

void Framework::DispatchTouch(const std::shared_ptr<TouchInfo>& touches) {
  if (touches) Dispatch(CallbackKind::Touch, {value::Value(touches)});
}

void Framework::Frame(double timespan) {
  log_.NextFrame();  // the log's bounds are per frame
  // Both updates run before Draw, so changes they make to the scenes show in this same frame.
  Dispatch(CallbackKind::SyncUpdate, {value::Num(timespan)});
  Dispatch(CallbackKind::AsynchronousUpdate, {value::Num(timespan)});
  Draw();
  Dispatch(CallbackKind::AfterRender, {});
}

void Framework::Draw() {
  DrawFrame(scenes_, *device_);
}

void Framework::SetDevice(std::shared_ptr<IRenderDevice> device) {
  // A null device is replaced by a NullRenderDevice, since Draw dereferences device_ without a
  // check.
  device_ = device ? std::move(device) : std::make_shared<NullRenderDevice>();
}

}  // namespace glimmora::tamrixcore
