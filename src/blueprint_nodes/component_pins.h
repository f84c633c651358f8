#pragma once
// The engine component a node's pin stands for. A pin of a component class takes a component of that
// class, or a scene node (the host, which its BlueSelf default is handed as on a device): then that
// scene node's component of the pin's class is meant. Anything else (no component of the class, a
// released handle, another class) logs one error naming the node and the pin and answers null, and
// the node's chain goes on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "blueprint/graph/blue_node.h"
#include "blueprint_nodes/node_declaration.h"
#include "core/logging.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/node.h"
#include "value/value.h"

namespace glimmora::blueprint {

void LogMissingComponent(const BlueNode& node, std::string_view pin, std::string_view className);

template <class T>
std::shared_ptr<T> ComponentOnPin(const BlueNode& node, const value::Value& value, std::string_view pin,
                                  tamrixcore::ComponentType type, std::string_view className) {
  std::shared_ptr<T> component = value.isNil() ? nullptr : value.asHandleOf<T>();
  if (!component && !value.isNil())
    if (auto host = value.asHandleOf<tamrixcore::Node>()) component = host->GetComponentAs<T>(type);
  if (!component) LogMissingComponent(node, pin, className);
  return component;
}

// A body that makes one call on the component of input 1 ("target") with the pulled inputs and
// writes no outputs; without such a component it logs as above and calls nothing.
template <class T>
NodeBody OnTargetComponent(tamrixcore::ComponentType type, std::string className,
                           std::function<void(T&, const value::Values&)> call) {
  return [type, className = std::move(className), call = std::move(call)](
             BlueNode& node, const value::Values& args, value::Values& outputs) {
    outputs.clear();
    if (auto component = ComponentOnPin<T>(node, InputAt(args, 1), "target", type, className))
      call(*component, args);
  };
}

}  // namespace glimmora::blueprint
