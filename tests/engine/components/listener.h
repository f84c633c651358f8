#pragma once
// Test support for the component wrappers: a listener that registers on the event bus for pairs
// (content path, event type) and records every record it is called with, in call order.
#include <string>
#include <vector>

#include "blueprint/events/event_dispatcher.h"
#include "core/value/function.h"
#include "core/value/table.h"
#include "engine/components/component_wrappers.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::engine::components::testing {

struct Heard {
  core::Value type;
  core::Value params;
};

class Listener {
 public:
  Listener() : owner_(core::Table::Make()) {}
  ~Listener() { blueprint::EventDispatcher::Instance().DeregisterCallback(core::Value(owner_)); }

  void Listen(const std::string& path, const core::Value& type) {
    auto f = core::MakeFunction("listener", [this, type](const core::Values& args) -> core::Values {
      heard.push_back({type, core::Arg(args, 1)});
      return {};
    });
    funcs_.push_back(f);
    blueprint::EventDispatcher::Instance().RegisterCallback(core::Value(path), type, f, core::Value(owner_));
  }
  void Forget() {
    blueprint::EventDispatcher::Instance().DeregisterCallback(core::Value(owner_));
    funcs_.clear();
  }

  // The records heard of one type.
  std::vector<core::Value> Of(const core::Value& type) const {
    std::vector<core::Value> out;
    for (const auto& h : heard)
      if (h.type == type) out.push_back(h.params);
    return out;
  }
  std::vector<core::Value> Types() const {
    std::vector<core::Value> out;
    for (const auto& h : heard) out.push_back(h.type);
    return out;
  }

  std::vector<Heard> heard;

 private:
  core::TablePtr owner_;
  std::vector<core::FunctionPtr> funcs_;
};

// A field of a params record.
inline core::Value Field(const core::Value& record, const char* name) {
  const core::Table* t = record.tablePointer();
  return t ? t->rawget(name) : core::Value();
}
inline bool Flag(const core::Value& record, const char* name) {
  return Field(record, name).truthy();
}

// A scene with one node, the wrappers installed and the bus empty.
struct World {
  World() {
    InstallComponentWrappers();
    blueprint::EventDispatcher::Instance().ClearCallbacks();
    scene = Scene::Make("components");
    node = scene->CreateNode(CT_NODE);
  }
  ~World() {
    blueprint::EventDispatcher::Instance().ClearCallbacks();
    scene->Release();
  }
  template <class C>
  std::shared_ptr<C> Make(ComponentType type, const NodePtr& on = nullptr) {
    return std::dynamic_pointer_cast<C>((on ? on : node)->CreateComponent(type));
  }
  void Frame(double dt = 1.0 / 30.0) { HookRegistry::Instance().Update(scene, dt); }

  ScenePtr scene;
  NodePtr node;
};

}  // namespace glimmora::engine::components::testing
