#pragma once
// BlueDemo: the blueprint edit self-test. It plays a fixed scenario of 27 edits on a blueprint open in
// the editor, every edit through the edit wrapper (blue_wrap.h) and so an undoable command: a tick
// sets a transform's local position from a random vector and prints it; a boolean variable chooses
// between that branch and a loop over a four-element array that prints each element and its index
// and breaks after the third. On the way it deletes and recreates nodes and links, puts a literal in
// place of a deleted producer, adds a variable and its get node, grows and shrinks the array node's
// inputs and specialises any-type pins by links and back. After step 1 it dumps the edited blueprint
// and its copy in the game scene.
//
//   local demo = require("bluedemo")(wrap, component, blueprint)
//   demo:TDD()     -- every remaining step; "demo tdd end with total step 27" once complete
//   demo:Step()    -- the next step; "demo step end with total step 28" after the last
//
// Fields: wrap, com, graph, isTestDone (false), isTestStep (false), stepIndex (1), and what the steps
// make (the nodes tick, make, rx, ..., the links execlink, lnk, ..., var, spec_data_tbl, cls and the
// array node's extra inputs makeArrayInput2 to makeArrayInput4). Operations: TDD, Step, IsTestDone,
// SetTestDone, IsTestStep, SetTestStep(flag), _TDD(n) (runs step n; true when the run may go on) and
// _GetGameInstance (the blueprint of the same component in the editor's game scene; none: the error
// "[_GetGameInstance] blueprint in game not found " and the run stops, not done).
//
// The class is made without a registered name; the module "bluedemo" answers it (editor mode only).
#include <string_view>

#include "runtime/runtime_fwd.h"
#include "value/class_record.h"
#include "value/value.h"

namespace glimmora::editor::blueprint {

inline constexpr std::string_view kBlueDemoModule = "bluedemo";
// The number of steps of the scenario.
inline constexpr int kDemoSteps = 27;

class BlueDemo : public value::Object {
 public:
  static const value::ClassPtr& Class(runtime::Runtime& runtime);

  bool IsTestDone() const { return rawget("isTestDone").truthy(); }
  void SetTestDone() { rawset("isTestDone", value::Bool(true)); }
  bool IsTestStep() const { return rawget("isTestStep").truthy(); }
  void SetTestStep(bool flag) { rawset("isTestStep", value::Bool(flag)); }
  std::int64_t StepIndex() const { return rawget("stepIndex").asInteger().value_or(1); }
};

// Describes the class in the runtime's class table and registers the module "bluedemo".
void DescribeBlueDemoClass(runtime::Runtime& runtime);

// A new self-test over (the edit wrapper, the blueprint component, the edited blueprint).
value::TablePtr MakeBlueDemo(runtime::Runtime& runtime, const value::Value& wrap,
                             const value::Value& component, const value::Value& graph);

}  // namespace glimmora::editor::blueprint
