// Registered from the editor's blueprint tools' install: the operations are script bindings, so they
// reach their runtime through the one they were made for (held by pointer).
#include "editor/blueprint/blue_demo.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "blueprint/core/blue_single.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint/variable/variable_nodes.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::editor::blueprint {
namespace {

namespace bd = blueprint_defined;
namespace bp = ::glimmora::blueprint;
using value::Value;
using value::Values;

// Dotted script module path that Step7 hands to the setByKeys helper, which loads it with require
// and calls what it answers with the command's arguments.
constexpr const char* kSetValueCommand =
    "window.editor.command.commands.scriptcomponent.set_script_value_by_keys_command";

// The strings from here to kNoLess are node class paths that Add passes unchanged to the wrapper's
// AddBluePrintNode, so their spelling is part of the lookup and must not be tidied.
constexpr const char* kTick = "bluecore.bluenodes.event.tick";
constexpr const char* kGetTransform = "bluecore.bluenodes.tamrixengine.node.gettransformcomponent";
constexpr const char* kSetLocalPosition =
    "bluecore.bluenodes.tamrixengine.componet.transform.transformcomponent.setlocalposition";
constexpr const char* kRandom = "bluecore.bluenodes.mathfunction.random.randomscalar";
constexpr const char* kMake = "bluecore.bluenodes.mathfunction.vector3f.makevector3f";
constexpr const char* kPrint = "bluecore.bluenodes.utility.print";
constexpr const char* kIfElse = "bluecore.bluenodes.controlflow.ifelse";
constexpr const char* kMakeArray = "bluecore.bluenodes.array.make_array";
constexpr const char* kForLoop = "bluecore.bluenodes.controlflow.forloopbreak";
constexpr const char* kNoLess = "bluecore.bluenodes.mathfunction.equation.float.noless";

// The editor's scripts the self-test runs: a command module built from the arguments (the keys of a
// set-by-keys command made a script list) and run with the command manager's DoIt, and the component under a
// content path of the game scene (a base command pointed at that scene), each in protected mode: (true, the
// answer) or (false, the error).
constexpr const char* kHelpers = R"lua(
local function command(module, ...)
  local manager = require("window.editor.command.command_manager")
  return manager.DoIt(require(module)(...))
end
local function inGame(idOf, cpath)
  local scene = require("editsystem").GetGameScene()
  if scene == nil then return nil end
  local base = require("window.editor.command.command")
  local cmd = base.new(setmetatable({}, base))
  cmd:SetSceneID(idOf(scene))
  return cmd:GetContent(cpath)
end
-- (module, content path, script path, value, the keys...): the keys as the command's list.
local function setByKeys(module, cpath, script, value, ...)
  return command(module, cpath, script, {...}, value)
end
return {
  setByKeys = function(...) return pcall(setByKeys, ...) end,
  inGame = function(...) return pcall(inGame, ...) end,
}
)lua";

// How a step ends: the run goes on, ends (done), or stops (not done).
enum class Outcome { Next, End, Stop };

// Plays one step at a time on behalf of a BlueDemo. It holds references only: what one step leaves
// for a later one is stored in the demo's own table under a field name, so a new Scenario can
// carry on where the last one ended. A field name used in an Add or Link must therefore match the
// name that later steps read.
class Scenario {
 public:
  Scenario(runtime::Runtime& rt, BlueDemo& demo, Value& helpers) : rt_(rt), demo_(demo), helpers_(helpers) {}

  // Steps build on each other: step 3 links the rx made in step 1, step 17 deletes the links kept
  // in step 16. Running one by its number needs the earlier ones to have run on the same demo.
  Outcome Run(std::int64_t step);
  Value GameInstance();

 private:
  // One edit through the wrapper: its answer, or absent when it raised (logged).
  Value Wrap(const char* op, const Values& args = {}) {
    // A value::Error from the edit ends here as a log line and an absent answer, so the scenario
    // goes on after a failed edit. Steps that care must test the answer, as Step10 and Step11 do.
    try {
      const Values out = core::CallMethod(demo_.rawget("wrap"), op, args);
      // A wrapper method that answers nothing and one that raised look the same to the caller:
      // both give an absent value.
      return out.empty() ? Value() : out.front();
    } catch (const value::Error& error) {
      core::ERROR(std::string("BlueDemo: ") + op + ": " + error.what());
      return {};
    }
  }
  // Stores the wrapper's answer under the field, which is how later steps find the node again.
  // After a failed edit the field gets an absent value, and PinOf then gives absent uids for it.
  void Add(const char* field, const Value& cls, double x, double y) {
    demo_.rawset(field, Wrap("AddBluePrintNode", {cls, value::Num(x), value::Num(y)}));
  }
  // Takes a class path, where the overload above takes any class value; Step7 needs that one
  // because its class is a record and has no path constant.
  void Add(const char* field, const char* path, double x, double y) { Add(field, Value(path), x, y); }
  // The uid of the k-th pin of a node's list ("inputs", "outputs", "execInputs", "execOutputs").
  Value PinOf(const char* node, const char* list, std::int64_t k) const {
    // Each stage may be missing: the node, its pin list or the k-th pin. Any gap leads to an
    // absent uid, which is passed on to the wrapper as it is. Positions are counted from 1, so
    // In("make", 3) is the third data input.
    const value::Table* n = demo_.rawget(node).tablePointer();
    const Value pins = n ? n->get(list) : Value();
    const value::Table* pin = pins.tablePointer() ? pins.tablePointer()->rawget(k).tablePointer() : nullptr;
    return pin ? pin->rawget("uid") : Value();
  }
  Value In(const char* node, std::int64_t k) const { return PinOf(node, "inputs", k); }
  Value Out(const char* node, std::int64_t k) const { return PinOf(node, "outputs", k); }
  Value ExecIn(const char* node, std::int64_t k) const { return PinOf(node, "execInputs", k); }
  Value ExecOut(const char* node, std::int64_t k) const { return PinOf(node, "execOutputs", k); }
  // The uid of a pin held in a field.
  Value Held(const char* field) const {
    // Serves pins that were stored on their own, such as makeArrayInput2, where the position in
    // the node's list shifts as pins are deleted and added.
    const value::Table* pin = demo_.rawget(field).tablePointer();
    return pin ? pin->rawget("uid") : Value();
  }
  Value Link(const Value& a, const Value& b) { return Wrap("LinkPinToPin", {a, b}); }
  // Keeps the link record under a field so that DeleteLink can name it later. The two-argument
  // form is for links that no later step cuts by name.
  void Link(const char* field, const Value& a, const Value& b) { demo_.rawset(field, Link(a, b)); }
  void DeleteNode(const char* field) {
    // Deletes by uid and leaves the field as it was, so the demo still holds the record of the
    // deleted node. Recreated nodes get new field names for this reason: make is followed by
    // make2, ou1 by ou11.
    const value::Table* node = demo_.rawget(field).tablePointer();
    Wrap("DeleteBlueNode", {node ? node->get("uid") : Value()});
  }
  void DeleteLink(const char* field) {
    // Looks up the uid under the LINK_UID key of the link record, unlike nodes and pins, whose key
    // is "uid".
    const value::Table* link = demo_.rawget(field).tablePointer();
    Wrap("DeleteBlueLink", {link ? link->rawget(bd::LINK_UID) : Value()});
  }
  void Literal(const Value& pin, const Value& literal) { Wrap("SetInputPinLiteral", {pin, literal}); }
  std::shared_ptr<bp::BluePrint> Graph() const {
    // Null when the graph field holds something other than a BluePrint; the callers test for that
    // before using it.
    return std::dynamic_pointer_cast<bp::BluePrint>(demo_.rawget("graph").asTable());
  }
  void Dump(const Value& blueprint) {
    // The dumper is a table of functions obtained from BlueSingle. When it is not a table the dump
    // is skipped without a message and the step continues.
    const Value dumper = rt_.Get<bp::BlueSingle>().GetDumper();
    if (const value::Table* functions = dumper.tablePointer())
      value::Call(functions->rawget("dump"), {blueprint});
  }
  std::shared_ptr<bp::BlueNode> ArrayNode() const {
    return std::dynamic_pointer_cast<bp::BlueNode>(demo_.rawget("makeArrayNode").asTable());
  }
  Value Helper(const char* name);
  // The growth of the array node's inputs, when it has one.
  const bp::ExtensiblePins* Growth() const {
    // Null covers three cases: no array node, a class that does not allow more inputs, and a class
    // without a method for it. Step10 treats them alike, while Step9 checks the second one
    // separately to log a different message.
    const auto node = ArrayNode();
    return node && node->cls().CanCreateMore(bd::MORE_INPUT) ? node->cls().GetMoreMethod(bd::MORE_INPUT)
                                                             : nullptr;
  }
  Outcome CannotGrow() {
    // Answers End and not Stop, so the run closes as done although the remaining steps were not
    // played.
    core::ERROR("[TDD] fail make_array:CanCreateMoreInput ");
    Dump(demo_.rawget("graph"));
    return Outcome::End;
  }

  Outcome Step1();
  Outcome Step7();
  Outcome Step9();
  Outcome Step10();
  Outcome Step11();
  Outcome Step23();

  runtime::Runtime& rt_;
  BlueDemo& demo_;
  Value& helpers_;
};

Value Scenario::Helper(const char* name) {
  // Compiled once and kept through the reference to Shared, so later steps and other demos of the
  // same runtime reuse the table. After a failure helpers_ is still no table, and the next call
  // tries again.
  if (!helpers_.isTable()) {
    script::ScriptHost& host = rt_.Get<script::ScriptHost>();
    const script::CompileResult compiled = host.CompileText("=bluedemo", kHelpers);
    // These errors are thrown outside Wrap, so they leave the step and reach whoever called the
    // operation instead of becoming a log line.
    if (!compiled.ok()) throw value::Error("BlueDemo: the editor helpers do not compile: " + compiled.error);
    // A chunk that fails while running gives no value; value_or turns that into an absent one,
    // which the next check reports.
    helpers_ = host.Run(compiled.chunk).value_or(Value());
    if (!helpers_.isTable()) throw value::Error("BlueDemo: the editor helpers could not run");
  }
  return helpers_.tablePointer()->rawget(name);
}

Value Scenario::GameInstance() {
  // The script side needs the scene's id but holds only a native handle, so this small function is
  // passed along to read it. A null object gives an absent id.
  const Value idOf(value::MakeFunction("staticId", value::Unpacked([](const Value& handle) {
                                         const value::NativePtr object = handle.asHandle();
                                         return object ? Value(object->GetStaticID()) : Value();
                                       })));
  const Value wrap = demo_.rawget("wrap");
  const Values path = core::CallMethod(wrap, "GetContentPath");
  const Value inGame = Helper("inGame");
  // The helper runs under pcall, so its answer is (true, content) or (false, error). Content is
  // taken from the second place only when the first is truthy; a script error therefore ends in
  // the same "not found" message as a missing object.
  const std::optional<Values> out =
      rt_.Get<script::ScriptHost>().Invoke(inGame, {idOf, path.empty() ? Value() : path.front()});
  const Value content = out && out->size() > 1 && out->front().truthy() ? (*out)[1] : Value();
  // The content path may lead to the blueprint component itself or to the node that carries it.
  // For a node, its CT_BLUEPRINT component replaces the result of the first cast.
  auto component = content.asHandleOf<tamrixcore::BlueprintComponent>();
  if (auto node = content.asHandleOf<tamrixcore::Node>())
    component = node->GetComponentAs<tamrixcore::BlueprintComponent>(tamrixcore::CT_BLUEPRINT);
  const Value instance = component ? component->GetScript(bd::BlueprintInstanceKey) : Value();
  if (instance.isAbsent()) core::ERROR("[_GetGameInstance] blueprint in game not found ");
  return instance;
}

// Builds the base graph of eight nodes and eight links that the following steps take apart and
// rebuild. The nodes come first because a link needs the uids of pins that exist.
Outcome Scenario::Step1() {
  core::WARNING("");
  core::WARNING("");
  core::WARNING("Begin Demo");
  core::WARNING("Add BlueNode And Link ");
  Add("tick", kTick, -815, -448);
  Add("getTransformComponent", kGetTransform, -600, -84);
  Add("setLocalPosition", kSetLocalPosition, -306, 28);
  Add("rx", kRandom, -884, -20);
  Add("ry", kRandom, -884, 76);
  Add("rz", kRandom, 14, 100);
  Add("make", kMake, -672, 20);
  Add("print_result", kPrint, -38, 28);
  // Kept by name because step 8 cuts it to put an if-else between the tick and setLocalPosition.
  Link("execlink", ExecOut("tick", 1), ExecIn("setLocalPosition", 1));
  Link(Out("getTransformComponent", 1), In("setLocalPosition", 1));
  Link(Out("rx", 1), In("make", 1));
  Link(Out("ry", 1), In("make", 2));
  Link(Out("rz", 1), In("make", 3));
  // Input 2 of setLocalPosition takes the vector, and input 1 the transform linked above. Steps 3
  // to 5 relink this same input from make2.
  Link(Out("make", 1), In("setLocalPosition", 2));
  Link(ExecOut("setLocalPosition", 1), ExecIn("print_result", 1));
  Link(Out("setLocalPosition", 1), In("print_result", 1));
  core::LOG("Edit:");
  Dump(demo_.rawget("graph"));
  core::LOG("Game:");
  const Value game = GameInstance();
  // Without the counterpart in the game scene there is nothing to compare with, so the run stops
  // and is not marked done. The nodes and links added above stay in the edited blueprint.
  if (game.isAbsent()) return Outcome::Stop;
  Dump(game);
  core::LOG("End Stage 1");
  return Outcome::Next;
}

// Creates a variable, adds a get node made for it, then sets the variable's type and name through
// the script command. A missing variable, spec or class becomes an absent value on the way, and
// the step still answers Next.
Outcome Scenario::Step7() {
  core::WARNING("Create Variable and Add Get Node");
  const Value var = Wrap("CreateVariable");
  demo_.rawset("var", var);
  const auto variable = std::dynamic_pointer_cast<bp::BlueVariableInfo>(var.asTable());
  // The spec data is the variable's description from which the get-node template below produces a
  // node class.
  const value::TablePtr spec = variable ? variable->GetSpecData() : nullptr;
  demo_.rawset("spec_data_tbl", spec ? Value(spec) : Value());
  const std::shared_ptr<bp::BluePrint> graph = Graph();
  // There is no fixed path for reading one particular variable, so the context is asked for the
  // class that the kGetVariableTemplate template gives for this spec.
  const bp::BlueNodeClassPtr cls =
      graph && spec ? graph->GetContext()->GetNodeClass(bp::kGetVariableTemplate, *spec) : nullptr;
  // The wrapper takes script values, hence the class's record as a table. It is also kept in the
  // cls field.
  const Value record = cls ? Value(std::static_pointer_cast<value::Table>(cls->record())) : Value();
  demo_.rawset("cls", record);
  Add("pause_get_node", record, -832, -308);
  const Values path = core::CallMethod(demo_.rawget("wrap"), "GetContentPath");
  const Value cpath = path.empty() ? Value() : path.front();
  const Value script(std::string(bd::BlueprintScriptPath));
  // Two commands, first the type and then the name. The keys walk down from the script instance,
  // so the first pass sets bluePrintVariableList, 1, base_rtti_name to "BoolType". The key 1
  // addresses the first variable in the list, so the step expects the new variable to be that one.
  for (const auto& [last, to] : {std::pair{"base_rtti_name", "BoolType"}, std::pair{"name", "mTDDVarBool"}}) {
    const std::optional<Values> out = rt_.Get<script::ScriptHost>().Invoke(
        Helper("setByKeys"), {Value(kSetValueCommand), cpath, script, Value(to),
                              Value("bluePrintVariableList"), value::Int(1), Value(last)});
    // Covers a call that failed outright as well as a pcall answer of (false, error). The failure
    // is logged with the error text where there is one, and the loop goes on to the next key.
    if (!out || out->empty() || !out->front().truthy())
      core::ERROR("BlueDemo: set_script_value_by_keys_command " + std::string(last) + ": " +
                  value::ToText(out && out->size() > 1 ? (*out)[1] : Value()));
  }
  return Outcome::Next;
}

Outcome Scenario::Step9() {
  core::WARNING("Create Array And Add More Pin");
  Add("makeArrayNode", kMakeArray, 408, -208);
  const auto node = ArrayNode();
  // Asks the class first whether inputs may grow, then below whether it also supplies an add
  // operation; each lack has its own message.
  if (!node || !node->cls().CanCreateMore(bd::MORE_INPUT)) return CannotGrow();
  const bp::ExtensiblePins* growth = Growth();
  if (!growth || !growth->add.onAdd) {
    core::ERROR("[TDD] fail make_array not support add ");
    Dump(demo_.rawget("graph"));
    return Outcome::End;
  }
  core::LOG("operator " + growth->add.opname);
  const Value uid = node->get("uid"), more(std::string(bd::MORE_INPUT));
  // Three added pins join the first input the node has already, which steps 13, 16 and 18 address
  // as In("makeArrayNode", 1). That makes the four elements of the array.
  for (const char* field : {"makeArrayInput2", "makeArrayInput3", "makeArrayInput4"})
    demo_.rawset(field, Wrap("AddNodePin", {uid, more}));
  return Outcome::Next;
}

// Deletes the second and fourth inputs, then tries the fourth again to check that a repeated
// delete is refused. Stop from a failed delete takes precedence over the End set when the second
// pin is found not deletable.
Outcome Scenario::Step10() {
  core::WARNING("[TDD] remove array pin2 and pin4 ");
  const bp::ExtensiblePins* growth = Growth();
  if (!growth) return CannotGrow();
  Outcome outcome = Outcome::Next;
  // The uids are read before anything is deleted. The third pin is left alone, and Step11 relies
  // on it being there.
  const Value second = Held("makeArrayInput2"), fourth = Held("makeArrayInput4");
  const std::shared_ptr<bp::BluePrint> graph = Graph();
  // The order of the tests matters: the uid must be an integer before it is dereferenced, and the
  // graph must still know it before CanDelete is asked.
  const bool deletable = graph && second.asInteger() && !graph->_Get(*second.asInteger()).isAbsent() &&
                         graph->CanDelete(*second.asInteger());
  // The run will end after this step, but the deletes below are still attempted, so their messages
  // appear as well.
  if (!deletable) {
    core::ERROR("[TDD] array pin can not delete ");
    Dump(demo_.rawget("graph"));
    outcome = Outcome::End;
  }
  // A class without a delete operation is no failure here: the step returns with the pins
  // untouched.
  if (!growth->del.onDel) return outcome;
  const Value more(std::string(bd::MORE_INPUT));
  if (!Wrap("DeleteNodePin", {second, more}).truthy()) {
    core::ERROR("[TDD] fail to DeleteNodePin 1 ");
    return Outcome::Stop;
  }
  if (!Wrap("DeleteNodePin", {fourth, more}).truthy()) {
    core::ERROR("[TDD] fail to DeleteNodePin 3 ");
    return Outcome::Stop;
  }
  // The refusal is expected, so a truthy answer is the failure. An edit that raises counts as
  // refused too, since Wrap turns it into an absent value.
  if (Wrap("DeleteNodePin", {fourth, more}).truthy()) {
    core::ERROR("[TDD] duplicate to DeleteNodePin 3 should be not allowed");
    return Outcome::Stop;
  }
  return outcome;
}

Outcome Scenario::Step11() {
  core::WARNING("[TDD] add array pin2 and pin4  ");
  // Of the added pins only the third is left, and it takes over the name makeArrayInput2. This has
  // to happen before makeArrayInput3 is overwritten below, or the surviving pin would lose its
  // field.
  demo_.rawset("makeArrayInput2", demo_.rawget("makeArrayInput3"));
  const auto node = ArrayNode();
  const Value uid = node ? node->get("uid") : Value(), more(std::string(bd::MORE_INPUT));
  demo_.rawset("makeArrayInput3", Wrap("AddNodePin", {uid, more}));
  demo_.rawset("makeArrayInput4", Wrap("AddNodePin", {uid, more}));
  // Wrap answers an absent value for a failed edit, so a field that is no table means the pin was
  // not added. The moved pin is not tested again.
  if (!demo_.rawget("makeArrayInput3").isTable() || !demo_.rawget("makeArrayInput4").isTable()) {
    core::ERROR("[TDD] fail to re add pin fail");
    return Outcome::End;
  }
  return Outcome::Next;
}

// Wires the loop body: print the element, print the index, then test whether to break. The noless
// node compares the index on input 1 with the literal 3 that step 22 put on input 2, so indexes 1
// and 2 go on and index 3 leads to the break.
Outcome Scenario::Step23() {
  core::WARNING("[TDD] link For-Loop-Break all pins");
  Add("ifelse2", kIfElse, 776, 692);
  Link(ExecOut("forloop", 1), ExecIn("printElement", 1));
  Link(ExecOut("printElement", 1), ExecIn("printIndex", 1));
  Link(ExecOut("printIndex", 1), ExecIn("ifelse2", 1));
  // Execution leads back into the loop node here: its second exec input is the break, and its
  // first, linked at the end of this step, is the start.
  Link(ExecOut("ifelse2", 1), ExecIn("forloop", 2));
  Link(ExecOut("forloop", 2), ExecIn("printComplete", 1));
  // The one link of this step kept by name, because step 24 cuts it and step 26 makes it again.
  Link("element_link", Out("forloop", 1), In("printElement", 1));
  Link(Out("forloop", 2), In("printIndex", 1));
  // The index output feeds two inputs, the print above and this comparison.
  Link(Out("forloop", 2), In("noless", 1));
  Link(Out("noless", 1), In("ifelse2", 1));
  // Output 1 of the if-else from step 8 was free until now, while output 2 leads to
  // setLocalPosition. The boolean variable thus chooses between the loop and the movement.
  Link(ExecOut("ifelse", 1), ExecIn("forloop", 1));
  return Outcome::Next;
}

Outcome Scenario::Run(std::int64_t step) {
  switch (step) {
    case 1:
      return Step1();
    case 2:
      core::WARNING("Delete BlueNode ");
      DeleteNode("make");
      return Outcome::Next;
    case 3:
      core::WARNING("Create BlueNode ");
      Add("make2", kMake, -672, 20);
      // The new node starts without links, so its three inputs and its output are all linked
      // again. The output link is kept as lnk for step 4.
      Link(Out("rx", 1), In("make2", 1));
      Link(Out("ry", 1), In("make2", 2));
      Link(Out("rz", 1), In("make2", 3));
      Link("lnk", Out("make2", 1), In("setLocalPosition", 2));
      return Outcome::Next;
    case 4:
      core::WARNING("Delete BlueLink ");
      DeleteLink("lnk");
      return Outcome::Next;
    case 5:
      core::WARNING("Create BlueLink ");
      Link(Out("make2", 1), In("setLocalPosition", 2));
      return Outcome::Next;
    case 6:
      core::WARNING("\n\n\nDelete Node, And Use Constant/Default Value\n");
      DeleteNode("rz");
      // With rz gone, input 3 has no producer; the literal 0.5 supplies the value instead.
      Literal(In("make2", 3), value::Num(0.5));
      return Outcome::Next;
    case 7:
      return Step7();
    case 8:
      core::WARNING("Create If-else Logic Node");
      Add("ifelse", kIfElse, -408, -352);
      Link(Out("pause_get_node", 1), In("ifelse", 1));
      // The direct link is removed before the new route from tick through ifelse to
      // setLocalPosition is made, so that setLocalPosition runs on one branch only.
      DeleteLink("execlink");
      Link(ExecOut("tick", 1), ExecIn("ifelse", 1));
      Link(ExecOut("ifelse", 2), ExecIn("setLocalPosition", 1));
      return Outcome::Next;
    case 9:
      return Step9();
    case 10:
      return Step10();
    case 11:
      return Step11();
    case 12:
      core::WARNING("[TDD] link array pin to node ");
      Add("ou1", kRandom, 108, -372);
      Add("ou2", kRandom, 108, -292);
      Add("ou3", kRandom, 108, -202);
      Add("ou4", kRandom, 108, -132);
      // One link is made in this step and the other three in the next, so the array node can be
      // looked at with a single typed input.
      Link(Out("ou1", 1), Held("makeArrayInput4"));
      return Outcome::Next;
    case 13:
      core::WARNING("[TDD] link array pin to node ");
      Link(Out("ou2", 1), Held("makeArrayInput2"));
      Link(Out("ou3", 1), Held("makeArrayInput3"));
      Link(Out("ou4", 1), In("makeArrayNode", 1));
      return Outcome::Next;
    case 14:
      core::WARNING("[TDD] delete one node linked to array ");
      DeleteNode("ou1");
      return Outcome::Next;
    case 15:
      core::WARNING("[TDD] delete all nodes linked to array ");
      DeleteNode("ou2");
      DeleteNode("ou3");
      DeleteNode("ou4");
      return Outcome::Next;
    case 16:
      core::WARNING("[TDD] recreate all nodes linked to array");
      Add("ou11", kRandom, 108, -372);
      Add("ou21", kRandom, 108, -292);
      Add("ou31", kRandom, 108, -202);
      Add("ou41", kRandom, 108, -132);
      // These four links are kept by name because step 17 removes them one by one, leaving the
      // nodes in place.
      Link("ln1", Out("ou11", 1), Held("makeArrayInput2"));
      Link("ln2", Out("ou21", 1), Held("makeArrayInput3"));
      Link("ln3", Out("ou31", 1), Held("makeArrayInput4"));
      Link("ln4", Out("ou41", 1), In("makeArrayNode", 1));
      return Outcome::Next;
    case 17:
      core::WARNING("[TDD] remove all links linked to array");
      for (const char* link : {"ln1", "ln2", "ln3", "ln4"}) DeleteLink(link);
      return Outcome::Next;
    case 18:
      core::WARNING("[TDD] relink all links linked to array");
      Link(Out("ou11", 1), Held("makeArrayInput2"));
      // Compared with step 16, ou21 and ou31 change places: ou21 now feeds the fourth pin and ou31
      // the third.
      Link(Out("ou21", 1), Held("makeArrayInput4"));
      Link(Out("ou31", 1), Held("makeArrayInput3"));
      Link(Out("ou41", 1), In("makeArrayNode", 1));
      return Outcome::Next;
    case 19:
      core::WARNING("[TDD] create For-Loop-Break logic");
      Add("forloop", kForLoop, 418, 204);
      // The input is given first and the output second, the reverse of the other links, so the
      // wrapper is tried with both orders.
      Link("for_array_lnk", In("forloop", 1), Out("makeArrayNode", 1));
      return Outcome::Next;
    case 20:
      core::WARNING("[TDD] unlink For-Loop-Break input");
      DeleteLink("for_array_lnk");
      return Outcome::Next;
    case 21:
      core::WARNING("[TDD] link For-Loop-Break input");
      // Stored as for_array_link, a different field from the for_array_lnk of step 19; step 25
      // deletes by this name.
      Link("for_array_link", In("forloop", 1), Out("makeArrayNode", 1));
      return Outcome::Next;
    case 22:
      core::WARNING("[TDD] create noless node");
      Add("noless", kNoLess, 719, 416);
      Literal(In("noless", 2), value::Int(3));
      Add("printElement", kPrint, 1096, 160);
      Add("printIndex", kPrint, 1032, 396);
      Add("printComplete", kPrint, 824, 220);
      Literal(In("printComplete", 1), Value("Complete"));
      return Outcome::Next;
    case 23:
      return Step23();
    case 24:
      core::WARNING("[TDD] unlink For-Loop-Break output element pin");
      DeleteLink("element_link");
      return Outcome::Next;
    case 25:
      core::WARNING("[TDD] unlink For-Loop-Break input array pin");
      DeleteLink("for_array_link");
      return Outcome::Next;
    case 26:
      core::WARNING("[TDD] link For-Loop-Break output to print ");
      Link(Out("forloop", 1), In("printElement", 1));
      return Outcome::Next;
    case 27:
      core::WARNING("[TDD] link For-Loop-Break input from Make-Array ");
      Link(In("forloop", 1), Out("makeArrayNode", 1));
      break;
    default:
      break;
  }
  // Reached after step 27 and for any number outside 1 to 27, so a run past the last step just
  // logs the end again.
  core::WARNING("");
  core::WARNING("");
  core::WARNING("End Demo");
  return Outcome::End;
}

// The per-runtime state of the class: the helpers' table, compiled on first use.
struct Shared {
  // A plain pointer that the bound operations use on each call, so the runtime must outlive the
  // class.
  runtime::Runtime* rt;
  Value helpers;
};

Outcome RunStep(Shared& shared, BlueDemo& demo, std::int64_t step) {
  // Built anew for each step. The helpers are passed by reference, so a table compiled in one step
  // is found by the next.
  Scenario scenario(*shared.rt, demo, shared.helpers);
  return scenario.Run(step);
}

// Continues from the stored step, so it can finish a run begun with Step. The index rises only
// after a Next: step 27 answers End, the index stays 27 and that is the total logged. After a Stop
// the index remains at the step that stopped.
void TDD(Shared& shared, BlueDemo& demo) {
  Outcome outcome;
  while ((outcome = RunStep(shared, demo, demo.StepIndex())) == Outcome::Next)
    demo.rawset("stepIndex", value::Int(demo.StepIndex() + 1));
  if (outcome == Outcome::Stop) return;
  demo.SetTestDone();
  core::WARNING("demo tdd end with total step " + std::to_string(demo.StepIndex()));
}

void Step(Shared& shared, BlueDemo& demo) {
  // Stays set between calls while the stepping run is under way, and is cleared once a step
  // answers End or Stop.
  demo.SetTestStep(true);
  const Outcome outcome = RunStep(shared, demo, demo.StepIndex());
  // Advances before the outcome is looked at, unlike TDD, so after step 27 the logged total is 28
  // and a stopped step is passed over by the next call.
  demo.rawset("stepIndex", value::Int(demo.StepIndex() + 1));
  if (outcome == Outcome::Next) return;
  demo.SetTestStep(false);
  if (outcome == Outcome::Stop) return;
  demo.SetTestDone();
  core::WARNING("demo step end with total step " + std::to_string(demo.StepIndex()));
}

// Builds the script class: a constructor that fills the fields in, and the operations bound to the
// functions above.
value::ClassPtr MakeClass(runtime::Runtime& runtime) {
  value::ClassPtr cls =
      core::DefineClass<BlueDemo>(core::ObjectClass(), std::nullopt, [](BlueDemo& self, const Values& args) {
        Value wrap, com, graph;
        value::Unpack(args, wrap, com, graph);
        self.rawset("wrap", wrap);
        self.rawset("com", com);
        self.rawset("graph", graph);
        self.rawset("isTestDone", value::Bool(false));
        self.rawset("isTestStep", value::Bool(false));
        self.rawset("stepIndex", value::Int(1));
      });
  // Each bound operation that needs the runtime captures this pointer by value, so the state lives
  // as long as one of them does and is common to the demos of the class.
  auto shared = std::make_shared<Shared>(Shared{&runtime, {}});
  value::ClassBuilder<BlueDemo>(runtime.Get<value::ClassTable>(), *cls)
      .Method("TDD", [shared](BlueDemo& self) { TDD(*shared, self); })
      .Method("Step", [shared](BlueDemo& self) { Step(*shared, self); })
      .Method("IsTestDone", [](const BlueDemo& self) { return self.IsTestDone(); })
      .Method("SetTestDone", [](BlueDemo& self) { self.SetTestDone(); })
      .Method("IsTestStep", [](const BlueDemo& self) { return self.IsTestStep(); })
      .Method("SetTestStep", [](BlueDemo& self, value::Truthy flag) { self.SetTestStep(flag.on); })
      .Method("_TDD", [shared](BlueDemo& self,
                               std::int64_t step) { return RunStep(*shared, self, step) == Outcome::Next; })
      .Method("_GetGameInstance", [shared](BlueDemo& self) {
        // Makes the lookup available without playing a step; nothing in the step index or flags
        // changes.
        Scenario scenario(*shared->rt, self, shared->helpers);
        return scenario.GameInstance();
      });
  return cls;
}

}  // namespace

const value::ClassPtr& BlueDemo::Class(runtime::Runtime& runtime) {
  return runtime.Get<value::ClassTable>().ScriptClass<BlueDemo>();
}

void DescribeBlueDemoClass(runtime::Runtime& runtime) {
  runtime::Runtime* rt = &runtime;
  // The factory is handed over together with the class's registration, and the runtime is captured
  // by pointer for it.
  const value::ClassPtr& cls =
      runtime.Get<value::ClassTable>().DescribeScriptClass<BlueDemo>([rt] { return MakeClass(*rt); });
  // The module's value is the class itself, so calling what require answers constructs a demo from
  // (wrap, component, blueprint).
  runtime.Get<script::ScriptHost>().RegisterModule(std::string(kBlueDemoModule),
                                                   Value(std::static_pointer_cast<value::Table>(cls)));
}

value::TablePtr MakeBlueDemo(runtime::Runtime& runtime, const Value& wrap, const Value& component,
                             const Value& graph) {
  // The order must match the constructor's unpacking: wrap, com, graph.
  return core::Construct(BlueDemo::Class(runtime), {wrap, component, graph});
}

}  // namespace glimmora::editor::blueprint
