#include "platform/tamrixcore/framework.h"

#include <algorithm>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/frame_drawer.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::tamrixcore {

Framework::Framework() : device_(std::make_shared<NullRenderDevice>()) {}

bool Framework::SetResolution(maths::vector2 size) {
  if (!(size.x >= 1.0f && size.y >= 1.0f)) {
    corelib::LogError("Framework: a resolution of " + std::to_string(size.x) + " x " +
                      std::to_string(size.y) + " is refused");
    return false;
  }
  resolution_ = size;
  viewport_ = maths::vector4(0.0f, 0.0f, size.x, size.y);
  runtime::Current().Get<Engine>().GetResourceSystem().Resizeview(size);
  return true;
}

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
  for (const auto& c : callbacks_)
    if (c.kind == kind && c.method == method && c.Agent() == agent) return true;
  Callback c{kind, {}, {}, false, std::move(method)};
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
  const auto before = callbacks_.size();
  std::erase_if(callbacks_, [&](const Callback& c) {
    return c.kind == kind && c.method == method && c.Agent() == agent;
  });
  return callbacks_.size() != before;
}

std::size_t Framework::CallbackCount(CallbackKind kind) const {
  return static_cast<std::size_t>(
      std::count_if(callbacks_.begin(), callbacks_.end(),
                    [kind](const Callback& c) { return c.kind == kind && !c.Agent().isNil(); }));
}

void Framework::Dispatch(CallbackKind kind, const value::Values& args) {
  std::erase_if(callbacks_, [](const Callback& c) { return c.Agent().isNil(); });
  if (!caller_) {
    for (const Callback& c : callbacks_)
      if (c.kind == kind)
        corelib::LogError("Framework: no method caller is installed; callback " + c.method +
                          " is not called");
    return;
  }
  const std::vector<Callback> list = callbacks_;  // callbacks may register and remove others
  for (const Callback& c : list) {
    if (c.kind != kind) continue;
    value::Value agent = c.Agent();
    if (agent.isNil()) continue;
    try {
      caller_(agent, c.method, args);
    } catch (const std::exception& e) {  // script errors and native ones alike: the others still run
      corelib::LogError("Framework: callback " + c.method + ": " + e.what());
    }
  }
}

void Framework::DispatchTouch(const std::shared_ptr<TouchInfo>& touches) {
  if (touches) Dispatch(CallbackKind::Touch, {value::Value(touches)});
}

void Framework::Frame(double timespan) {
  runtime::Current().Get<corelib::ILogSystem>().NextFrame();  // the log's bounds are per frame
  Dispatch(CallbackKind::SyncUpdate, {value::Num(timespan)});
  Draw();
}

void Framework::Draw() {
  DrawFrame(runtime::Current().Get<Engine>().GetSceneManager(), *device_);
}

void Framework::SetDevice(std::shared_ptr<IRenderDevice> device) {
  device_ = device ? std::move(device) : std::make_shared<NullRenderDevice>();
}

}  // namespace glimmora::tamrixcore
