#pragma once
// ScriptComponent and BlueprintComponent: the hosts of behaviour and blueprint instances. Instances
// maps a script path to the instance loaded from it (a value of the dynamic layer); the engine layer
// above drives the instances, the component only holds them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tamrixcore/component.h"
#include "value/table.h"

namespace glimmora::tamrixcore {

class Engine;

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
  // The instance held under a script path; absent when there is none.
  value::Value GetScript(std::string_view path) const { return instances_->rawget(path); }
  // The bundle reader's form: the instance first, then its key. A script instance takes the
  // component's node as its `Node`, the host it wakes on.
  void InsertInstance(value::Value instance, std::string_view key);

  void Release() override;

 private:
  value::TablePtr instances_;
};

// A blueprint component also keeps its sources: the resource files its blueprints' literals name (a
// texture or file chosen for an input). A path is listed once per use, so dropping one use keeps the
// others.
class BlueprintComponent : public ScriptComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit BlueprintComponent(const std::shared_ptr<Node>& host) : ScriptComponent(host, CT_BLUEPRINT) {}

  const std::vector<std::string>& Sources() const { return sources_; }
  void AppendSource(std::string_view path) { sources_.emplace_back(path); }
  // Drops one use of the path (its first entry); false when the path is not listed.
  bool RemoveSource(std::string_view path);
  // The user-event names of the effect (Engine::UserEvents), position from 1 = the host's event type.
  static std::vector<std::string> GetUserEvents(const Engine& engine);

 private:
  std::vector<std::string> sources_;
};

}  // namespace glimmora::tamrixcore
