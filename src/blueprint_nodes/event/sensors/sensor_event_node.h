#pragma once
// The sensor event nodes' common part: at Run a node registers its entry on the bus keys of its class
// and adds the host's blueprint component as a client of its sensor; at every stop of its blueprint
// it removes that client again (also when it never registered: the action system then ignores it).
// The bus registrations themselves go with the blueprint's stop.
#include <cstdint>
#include <string>
#include <vector>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/node_class.h"
#include "blueprint_nodes/node_declaration.h"
#include "platform/tamrixcore/action_system.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"

namespace glimmora::blueprint {

struct SensorUse {
  int sensor = 0;     // SensorsTrackingComponent::SensorKind
  int frequency = 0;  // SensorsTrackingComponent::SamplingRate
};

class SensorNodeClass : public BlueNodeClass {
 public:
  SensorNodeClass(value::ClassPtr record, tamrixcore::IActionSystem& actions, SensorUse use,
                  std::vector<BusKey> keys, std::string label)
      : BlueNodeClass(std::move(record)),
        actions(actions),
        use(use),
        keys(std::move(keys)),
        label(std::move(label)) {}

  // A class of nodes T.
  template <class T>
  static BlueNodeClassPtr Make(tamrixcore::IActionSystem& actions, SensorUse use, std::vector<BusKey> keys,
                               std::string label = {}) {
    return std::make_shared<SensorNodeClass>(core::DefineClass<T>(BaseRecord(), std::nullopt), actions, use,
                                             std::move(keys), std::move(label));
  }

  tamrixcore::IActionSystem& actions;
  SensorUse use;
  std::vector<BusKey> keys;  // registered in this order
  std::string label;         // the prefix of the class's error lines
};

// The BlueprintComponent of a blueprint's host scene node; null when the host is no scene node or
// has none.
const tamrixcore::IComponent* HostBlueprintComponent(const BluePrint& graph);

class SensorEventNode : public BlueNode {
 public:
  bool RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) override;
  void _OnStop() override;
  Branch _OnNextBranch() override { return nextExecIdx; }

  std::int64_t nextExecIdx = 0;  // the exec output the last entering chose; 0: none

 protected:
  const SensorNodeClass& Sensor() const { return static_cast<const SensorNodeClass&>(cls()); }
  // Called at Run before the registrations.
  virtual void _OnRegister() {}
};

// Follows the pointer "PointerId" held at Run: an event of that pointer runs "exec" with its point
// as "coord"; any other runs nothing and leaves "coord" empty.
class TouchNode : public SensorEventNode {
 public:
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;

  value::Value touchId = value::Int(0);

 protected:
  void _OnRegister() override;
};

// A gesture record's phase picks "begin" (outputs 0, 0, 0), "keep" (z, x, y) or "stop" (0, 0, 0).
class GestureNode : public SensorEventNode {
 public:
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
};

// Runs the output of a screen rotation that differs from the one it remembers (90 at first; kept
// through stops, resets and runs of its blueprint). Output 1 is always the remembered rotation.
class ScreenRotationNode : public SensorEventNode {
 public:
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;

  value::Value rotation = value::Int(90);
};

}  // namespace glimmora::blueprint
