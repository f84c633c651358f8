#include "blueprint_nodes/event/user/user_nodes.h"

#include "blueprint_nodes/event/user/user_event_type.h"
#include "core/types/script_types.h"

namespace glimmora::blueprint {
namespace {

namespace bd = blueprint_defined;

// The event type read from input 1 once at Run (the bus keys numbers by value: a stored 2.0 and the
// host's 2 name the same event).
std::optional<BusKey> UserEventKey(BlueNode&, const value::Values& inputs) {
  return BusKey{value::Value(bd::Event::UserEventComponent), InputAt(inputs, 1)};
}

void ExtraBody(BlueNode&, const value::Values& args, value::Values& outputs) {
  outputs.resize(1);
  outputs[0] = InputAt(args, 1);
}

}  // namespace

NodeFolder EventUserNodes(runtime::Runtime& rt) {
  return {"event.user",
          {NodeDeclaration("user_event", "UserEvent")
               .OnBus(UserEventKey)
               .In("event", value::Value(UserEventComboType(rt)), "User Event Type", value::Int(0))
               .Out("extra", value::Value(core::types::ScriptTypes().FloatType), "extra")
               .ExecOut("OnEvent", "execute")
               .Run(ExtraBody)}};
}

}  // namespace glimmora::blueprint
