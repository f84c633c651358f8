/*
 * Carries the sensor nodes from Run to stop and turns each bus event into an exec output and
 * output values. Registration uses the keys and sensor held by the node's class, and stopping
 * removes the client under the same sensor and host component. In between, each update sets
 * nextExecIdx, which _OnNextBranch then answers; 0 runs nothing. Updates must therefore set it on
 * every path, or the choice of the previous event would be repeated.
 */
#include "blueprint_nodes/event/sensors/sensor_event_node.h"

#include <array>

#include "blueprint/graph/blueprint.h"
#include "core/logging.h"
#include "platform/tamrixcore/node.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using Sensors = tamrixcore::SensorsTrackingComponent;

// A missing number matches no phase.
bool IsPhase(const std::optional<double>& number, Sensors::GesturePhase phase) {
  return number && *number == static_cast<double>(phase);
}

// Compares by numeric value, and two values that are not numbers do not count as the same.
bool SameNumber(const value::Value& a, const value::Value& b) {
  const std::optional<double> x = a.asNumber(), y = b.asNumber();
  return x && y && *x == *y;
}

// A record that is no table gives an absent value, so callers need no check of their own.
value::Value Field(const value::Value& record, std::string_view key) {
  const value::TablePtr table = record.asTable();
  return table ? table->rawget(key) : value::Value();
}

// The exec output of a clockwise screen angle; 0 for any other value.
std::int64_t RotationOutput(double degrees) {
  // The order must match the exec outputs of the declaration: 180 is at position 2 and gives
  // output 3.
  constexpr std::array<double, 4> kAngles = {0.0, 90.0, 180.0, 270.0};
  for (std::size_t i = 0; i < kAngles.size(); ++i)
    if (degrees == kAngles[i]) return static_cast<std::int64_t>(i) + 1;
  return 0;
}

}  // namespace

// The pointer is borrowed; the caller must not delete it.
const tamrixcore::IComponent* HostBlueprintComponent(const BluePrint& graph) {
  const auto host = graph.rawget(blueprint_defined::THIS).asHandleOf<tamrixcore::Node>();
  return host ? host->GetComponent(tamrixcore::CT_BLUEPRINT).get() : nullptr;
}

// _OnRegister comes first so that the node's state is ready before an event can reach the entry.
bool SensorEventNode::RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) {
  _OnRegister();
  for (const BusKey& key : Sensor().keys) RegisterOnBus(key, entry, owner);
  Sensor().actions.AddClient(Sensor().use.sensor, HostBlueprintComponent(owner), Sensor().use.frequency);
  return true;
}

// The graph may already be gone, in which case a null client is passed.
void SensorEventNode::_OnStop() {
  const std::shared_ptr<BluePrint> graph = GetGraph();
  Sensor().actions.RemoveClient(Sensor().use.sensor, graph ? HostBlueprintComponent(*graph) : nullptr);
}

// Copies the input once, so a pointer id changed later counts from the next registration.
void TouchNode::_OnRegister() {
  touchId = InputAt(_GetInput(), 1);
}

void TouchNode::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  const value::Value& event = InputAt(args, 1);
  if (!event.isAbsent() && SameNumber(Field(event, "index"), touchId)) {
    nextExecIdx = 1;
    outputs.assign(1, Field(event, "point"));
    return;
  }
  nextExecIdx = 0;
  outputs.clear();
}

// The phase is read from the record's "value" field, as one entry serves all three gesture keys.
void GestureNode::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  const value::Value& record = InputAt(args, 1);
  const value::Value phase = Field(record, "value");
  const std::optional<double> number = phase.asNumber();
  if (IsPhase(number, Sensors::VALUE_GESTURE_KEEP)) {
    nextExecIdx = 2;
    // The order follows the output pins: degree or scale first, then the centre.
    outputs = {Field(record, "z"), Field(record, "x"), Field(record, "y")};
    return;
  }
  const bool begin = IsPhase(number, Sensors::VALUE_GESTURE_BEGIN);
  const bool end = IsPhase(number, Sensors::VALUE_GESTURE_END);
  if (begin || end) {
    nextExecIdx = begin ? 1 : 3;
    outputs.assign(3, value::Num(0.0));
    return;
  }
  // An absent phase passes silently; a present but unknown one is logged.
  if (!phase.isAbsent()) core::ERROR(Sensor().label + " unknown event " + value::ToText(phase));
  nextExecIdx = 0;
  outputs.clear();
}

// With 90 remembered, 180 runs output 3 and is remembered, and a second 180 runs nothing.
void ScreenRotationNode::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  const value::Value& degrees = InputAt(args, 1);
  core::ERROR("output = " + value::ToText(degrees));
  nextExecIdx = 0;
  if (!degrees.isAbsent() && !SameNumber(degrees, rotation)) {
    const std::optional<double> number = degrees.asNumber();
    nextExecIdx = number ? RotationOutput(*number) : 0;
    if (nextExecIdx == 0) {
      core::ERROR("error direction " + value::ToText(degrees));
      // An unknown angle such as 45 runs nothing and puts the memory back to 90, so a following 90
      // counts as no change.
      rotation = value::Int(90);
    } else {
      rotation = degrees;
    }
  }
  core::ERROR("self.rotation = " + value::ToText(rotation) + "," + std::to_string(nextExecIdx));
  outputs.assign(1, rotation);
}

}  // namespace glimmora::blueprint
