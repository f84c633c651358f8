#include "blueprint_nodes/event/event_nodes.h"

#include "core/types/script_types.h"

namespace glimmora::blueprint {
namespace {

namespace bd = blueprint_defined;

// The value the start node answers whatever the frame time: the frame time is not known at start.
constexpr double kStartDeltaTime = 0.03;

void StartBody(BlueNode&, const value::Values&, value::Values& outputs) {
  outputs.assign(1, value::Num(kStartDeltaTime));
}

// The entry's argument (the frame time) as output 1.
void ArgumentBody(BlueNode&, const value::Values& args, value::Values& outputs) {
  outputs.resize(1);
  outputs[0] = InputAt(args, 1);
}

}  // namespace

NodeFolder EventNodes() {
  const value::Value real(core::types::ScriptTypes().FloatType);
  return {"event",
          {NodeDeclaration("start", "_OnBeginPlay")
               .Event()
               .NoCopy()
               .Out("deltaTime(n/a)", real, "not available")
               .ExecOut("Start", "start")
               .Run(StartBody),
           NodeDeclaration("tick", "_OnTick")
               .Event()
               .NoCopy()
               .Out("deltaTime", real, "the time interval")
               .ExecOut("Update", "execute")
               .Run(ArgumentBody)}};
}

}  // namespace glimmora::blueprint
