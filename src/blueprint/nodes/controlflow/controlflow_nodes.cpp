/*
 * Declares the "controlflow" folder as one table of nodes. Each entry gives a path name, a display
 * name, a way to make the class, and the pins with their types, hints and defaults. Nothing is
 * executed here: the behaviour lies in the classes the entries name, so pins and class have to be
 * changed together.
 */
#include "blueprint/nodes/controlflow/controlflow_nodes.h"

#include "blueprint/nodes/controlflow/extensible_nodes.h"
#include "blueprint/nodes/controlflow/gate_nodes.h"
#include "blueprint/nodes/controlflow/timed_nodes.h"
#include "core/helpers/shared_random.h"
#include "core/types/script_types.h"

namespace glimmora::blueprint {
namespace {

// Class maker for nodes that need no set-up beyond the default definition. The entries pass it
// uncalled, as a function, so the class is made when the declaration asks for it.
template <class T>
BlueNodeClassPtr Plain() {
  return BlueNodeClass::Define<T>();
}

}  // namespace

// Takes the runtime only to reach the shared random source; the script types come from the global
// catalogue.
NodeFolder ControlFlowNodes(runtime::Runtime& rt) {
  const auto& types = core::types::ScriptTypes();
  // The pin types are wrapped once and shared by the entries: real for seconds, integer for counts
  // and indexes, boolean for switches.
  const value::Value real(types.FloatType), integer(types.IntType), boolean(types.BoolType);
  // The multigate entry keeps the address of this object in its class maker, so the object has to
  // outlive every later call of that maker. It must stay a reference: a local copy would be gone
  // once this function returns.
  core::SharedRandom& random = rt.Get<core::SharedRandom>();
  // Names the third argument of ExecIn, which would otherwise be a bare true in the table. It is
  // set on secondary exec inputs such as the gate's "open", "close" and "toggle"; the first exec
  // input of each entry goes without it, and so do the extra inputs of "delay" and "do_n".
  constexpr bool kAbort = true;
  // Defaults decide how an unconfigured node starts: "delay" waits 0.2 seconds, "do_n" has N at 2,
  // and "gate" and "do_once" are not closed at the start. The go_if_all_trigger and multigate
  // entries use their class's own Define in place of Plain, and multigate wraps it in a lambda
  // because that Define also needs the random source.
  return {"controlflow",
          {NodeDeclaration("delay", "Delay")
               .Class(Plain<Delay>)
               .Delayed()
               .In("Duration", real, "delay time (seconds)", value::Num(0.2))
               .ExecIn("Start", "start or resume the countdown")
               .ExecIn("Suspend", "pause the countdown")
               .ExecIn("Replay", "restart the countdown")
               .ExecIn("Reset", "restart the countdown and pause it")
               .ExecOut("Completed", "Completed"),
           NodeDeclaration("do_n", "Do N")
               .Class(Plain<DoN>)
               .In("N", integer, "loop number", value::Int(2))
               .Out("Counter", integer, "current index(start from 1)")
               .ExecIn("Exec", "Enter")
               .ExecIn("Reset", "Reset(NOT Exit)")
               .ExecOut("Loop", "Exit"),
           NodeDeclaration("do_once", "Do Once")
               .Class(Plain<DoOnce>)
               .In("Start Closed", boolean, "closed at the start", value::Bool(false))
               .ExecIn("Exec", "Exec")
               .ExecIn("Reset", "Reset", kAbort)
               .ExecOut("Completed", "Completed"),
           NodeDeclaration("flip_flop", "Flip Flop")
               .Class(Plain<FlipFlop>)
               .Out("IsA", boolean, "Output A will be called?")
               .ExecIn("exec", "Execute")
               .ExecOut("A", "execute A")
               .ExecOut("B", "execute B"),
           NodeDeclaration("gate", "Gate")
               .Class(Plain<Gate>)
               .In("Start Closed", boolean, "Start Closed", value::Bool(false))
               .ExecIn("exec", "Execute")
               .ExecIn("open", "open", kAbort)
               .ExecIn("close", "close", kAbort)
               .ExecIn("toggle", "toggle", kAbort)
               .ExecOut("Exit", "Exit"),
           NodeDeclaration("go_if_all_trigger", "Go If All Trigger")
               .Class(GoIfAllTrigger::Define)
               .In("Edge", boolean, "Trigger when 0->1", value::Bool(true))
               .ExecIn("Exec In [1]", "Execute")
               .ExecIn("Exec In [2]", "Execute", kAbort)
               .ExecOut("trigger", "onTrigger"),
           NodeDeclaration("go_if_flip", "Go If Flip")
               .Class(Plain<GoIfFlip>)
               .In("status", boolean, "current state", value::Bool(false))
               .In("initial", boolean, "state before the first execution", value::Bool(false))
               .ExecIn("exec", "Execute")
               .ExecOut("Yes", "Yes")
               .ExecOut("No", "No"),
           NodeDeclaration("multigate", "MultiGate")
               .Class([shared = &random] { return MultiGate::Define(*shared); })
               .In("Random", boolean, "is Random", value::Bool(false))
               .In("Loop", boolean, "is Loop", value::Bool(false))
               .In("Start Index", integer, "start index", value::Int(-1))
               .Out("Order Index", integer, "order index(random)")
               .Out("Exec Index", integer, "execute index(sequence)")
               .ExecIn("exec", "Execute")
               .ExecIn("Reset", "Reset", kAbort)
               .ExecOut("Out [1]", "Exec 1")
               .ExecOut("Out [2]", "Exec 2")}};
}

}  // namespace glimmora::blueprint
