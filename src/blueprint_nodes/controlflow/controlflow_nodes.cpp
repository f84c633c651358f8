/*
 * Builds the table of declarations for folder "controlflow": for each node a key, a display name,
 * a class maker and its pins in order. No node runs here. The classes from the included headers do
 * the work and find their pins by number, counted from 1 within each kind, so pin order is the
 * contract between this table and them. MultiGate and For In Range, which can shuffle, share one
 * random source taken from the runtime, and the two array loops share a pin helper.
 */
#include "blueprint_nodes/controlflow/controlflow_nodes.h"

#include "blueprint_nodes/controlflow/branch_nodes.h"
#include "blueprint_nodes/controlflow/extensible_nodes.h"
#include "blueprint_nodes/controlflow/gate_nodes.h"
#include "blueprint_nodes/controlflow/loop_nodes.h"
#include "blueprint_nodes/controlflow/sequence_nodes.h"
#include "blueprint_nodes/controlflow/timed_nodes.h"
#include "core/helpers/shared_random.h"
#include "core/types/script_types.h"

namespace glimmora::blueprint {
namespace {

// Makes the class of a node that needs nothing beyond its C++ type. It is handed to Class as a
// function and not called here, so it takes no arguments. A node that also needs extra stored
// members, editor-added pins or a random source has its own Define.
template <class T>
BlueNodeClassPtr Plain() {
  return BlueNodeClass::Define<T>();
}

// The pins of the two array loops, which differ in the type of "Array Index" only.
NodeDeclaration ArrayLoop(NodeDeclaration loop, const value::Value& indexType) {
  const auto& types = core::types::ScriptTypes();
  // Both loops read the array as data input 1, take Exec and Break as exec inputs 1 and 2, and go
  // on through output 1 for the body and 2 when done, so these calls must keep their order. The
  // default is a new empty table for each declaration: its length is 0, so the body does not run
  // and the chain goes straight to Completed.
  return std::move(loop.In("Array", value::Value(types.AnyArrayType), "an array of any element type",
                           value::Value(value::Table::Make()))
                       .Grouped()
                       .Out("Array Element", value::Value(types.AnyType), "the element")
                       .Grouped()
                       .Out("Array Index", indexType, "an integer index")
                       .ExecIn("Exec", "Execute")
                       .ExecIn("Break", "Break", true)
                       .ExecOut("Loop Body", "Loop Body")
                       .ExecOut("Completed", "Completed"));
}

}  // namespace

// A pin's position here is the number its class tests. Gate declares exec, open, close and toggle
// in that order, and Gate::Update receives them as 1, 2, 3 and 4; a pin put in between would shift
// those behind it and send them to the wrong case.
NodeFolder ControlFlowNodes(runtime::Runtime& rt) {
  const auto& types = core::types::ScriptTypes();
  // Pin types are passed as values, so each script type is wrapped once and reused below. The
  // array loops differ here: "For Loop Break" declares its index as `real`, "For Loop Break New"
  // as `integer`.
  const value::Value real(types.FloatType), integer(types.IntType), boolean(types.BoolType),
      text(types.StringType);
  // The two lambdas below capture this object's address by value, not the local reference, so they
  // stay usable after this function returns. The object must outlive them and the classes they
  // make, whose shuffles draw from it.
  core::SharedRandom& random = rt.Get<core::SharedRandom>();
  constexpr bool kAbort = true;
  // Some defaults depend on how the classes read them. MultiGate's Start Index of -1 is not above
  // 0, so BuildOrder applies no shift and an unshuffled pass begins at output 1. For In Range's 1
  // to 1 gives 1 - 1 + 1 = 1 iteration. Go If Flip compares its first status with "initial", so
  // false against false does not go on. Both switches declare "Default" alone, as their case
  // outputs, from number 2, belong to the single node.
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
               .ExecOut("Out [2]", "Exec 2"),
           NodeDeclaration("ifelse", "If Else")
               .Class(IfElse::Define)
               .In("Condition", boolean, "the condition", value::Bool(true))
               .Out("Result", boolean, "the condition's value")
               .ExecIn("Exec", "Execute")
               .ExecOut("True", "condition true")
               .ExecOut("False", "condition false"),
           NodeDeclaration("running_mode", "If_SELVOREDITOR")
               .Class(Plain<IfSELVOREDITOR>)
               .ExecIn("Exec", "tell the running environments apart")
               .ExecOut("editor", "editor mode")
               .ExecOut("phone", "phone mode"),
           NodeDeclaration("switch_on_int", "SwitchOnInt")
               .Class(SwitchOnInt::Define)
               .In("Selection", integer, "an integer", value::Int(0))
               .ExecIn("exec", "Execute")
               .ExecOut("Default", "Default Execute"),
           NodeDeclaration("switch_on_string", "SwitchOnString")
               .Class(SwitchOnString::Define)
               .In("Selection", text, "a string", value::Value("None"))
               .ExecIn("exec", "Execute")
               .ExecOut("Default", "Default Execute"),
           NodeDeclaration("sequence", "Sequence")
               .Class(Sequence::Define)
               .ExecIn("exec", "Execute")
               .ExecOut("then [1]", "Execute [1]")
               .ExecOut("then [2]", "Execute [2]"),
           NodeDeclaration("sequence2", "Sequence2")
               .Class(Plain<FixedSequence>)
               .ExecIn("exec", "Execute")
               .ExecOut("exec", "Execute")
               .ExecOut("exec", "Execute"),
           NodeDeclaration("sequence5", "Sequence5")
               .Class(Plain<Sequence5>)
               .ExecIn("exec", "Execute")
               .ExecOut("exec", "Execute")
               .ExecOut("exec", "Execute")
               .ExecOut("exec", "Execute")
               .ExecOut("exec", "Execute")
               .ExecOut("exec", "Execute"),
           NodeDeclaration("for_in_range", "For In Range")
               .Class([shared = &random] { return ForInRange::Define(*shared); })
               .In("Start", integer, "start index", value::Int(1))
               .In("End", integer, "end index, loop range [start,end]", value::Int(1))
               .In("Random", boolean, "random order", value::Bool(false))
               .Out("Order Index", integer, "order index(random)")
               .Out("Exec Index", integer, "execute index(sequence)")
               .ExecIn("Exec", "Execute")
               .ExecIn("Break", "Break", kAbort)
               .ExecOut("Loop Body", "Loop Body")
               .ExecOut("Completed", "Completed"),
           ArrayLoop(NodeDeclaration("forloopbreak", "For Loop Break").Class(ForLoopBreak::Define), real),
           ArrayLoop(NodeDeclaration("for_loop_break", "For Loop Break New").Class(ForLoopBreak::DefineNew),
                     integer)}};
}

}  // namespace glimmora::blueprint
