#pragma once
// Test support for the component wrappers: a listener that registers on the event bus for pairs
// (content path, event type) and records every record it is called with, in call order.
#include <string>
#include <vector>

#include "blueprint_events/event_dispatcher.h"
#include "engine/components/component_wrappers.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::engine::components::testing {

struct Heard {
  value::Value type;
  value::Value params;
};

class Listener {
 public:
  Listener() : owner_(value::Table::Make()) {}
  ~Listener() {
    runtime::Current().Get<blueprint_events::EventDispatcher>().DeregisterCallback(value::Value(owner_));
  }

  void Listen(const std::string& path, const value::Value& type) {
    auto f = value::MakeFunction("listener", [this, type](const value::Values& args) -> value::Values {
      heard.push_back({type, value::Arg(args, 1)});
      return {};
    });
    funcs_.push_back(f);
    runtime::Current().Get<blueprint_events::EventDispatcher>().RegisterCallback(value::Value(path), type, f,
                                                                                 value::Value(owner_));
  }
  void Forget() {
    runtime::Current().Get<blueprint_events::EventDispatcher>().DeregisterCallback(value::Value(owner_));
    funcs_.clear();
  }

  // The records heard of one type.
  std::vector<value::Value> Of(const value::Value& type) const {
    std::vector<value::Value> out;
    for (const auto& h : heard)
      if (h.type == type) out.push_back(h.params);
    return out;
  }
  std::vector<value::Value> Types() const {
    std::vector<value::Value> out;
    for (const auto& h : heard) out.push_back(h.type);
    return out;
  }

  std::vector<Heard> heard;

 private:
  value::TablePtr owner_;
  std::vector<value::FunctionPtr> funcs_;
};

// A field of a params record.
inline value::Value Field(const value::Value& record, const char* name) {
  const value::Table* t = record.tablePointer();
  return t ? t->rawget(name) : value::Value();
}
inline bool Flag(const value::Value& record, const char* name) {
  return Field(record, name).truthy();
}

// A scene with one node, the wrappers installed and the bus empty.
struct World {
  World() {
    InstallComponentWrappers(runtime::Current());
    scene = Scene::Make("components");
    node = scene->CreateNode(CT_NODE);
  }
  ~World() { scene->Release(); }
  template <class C>
  std::shared_ptr<C> Make(ComponentType type, const NodePtr& on = nullptr) {
    return std::dynamic_pointer_cast<C>((on ? on : node)->CreateComponent(type));
  }
  void Frame(double dt = 1.0 / 30.0) { runtime::Current().Get<HookRegistry>().Update(scene, dt); }

  ScenePtr scene;
  NodePtr node;
};

}  // namespace glimmora::engine::components::testing
