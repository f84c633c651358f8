#pragma once
// ScriptComponent and BlueprintComponent: the hosts of behaviour and blueprint instances. Instances
// maps a script path to the instance loaded from it (a value of the dynamic layer); the engine layer
// above drives the instances, the component only holds them.
#include <memory>

#include "platform/tamrixcore/component.h"
#include "value/table.h"

namespace glimmora::tamrixcore {

class ScriptComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit ScriptComponent(const std::shared_ptr<Node>& host, ComponentType kind = CT_SCRIPT)
      : IComponent(kind, host), instances_(value::Table::Make()) {}

  const value::TablePtr& Instances() const { return instances_; }
  void SetInstances(value::TablePtr instances) {
    instances_ = instances ? std::move(instances) : value::Table::Make();
  }
  void AddInstance(std::string_view path, value::Value instance) {
    instances_->rawset(path, std::move(instance));
  }
  // The bundle reader's form: the instance first, then its key. A script instance takes the
  // component's node as its `Node`, the host it wakes on.
  void InsertInstance(value::Value instance, std::string_view key);

  void Release() override;

 private:
  value::TablePtr instances_;
};

class BlueprintComponent : public ScriptComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit BlueprintComponent(const std::shared_ptr<Node>& host) : ScriptComponent(host, CT_BLUEPRINT) {}
};

}  // namespace glimmora::tamrixcore
