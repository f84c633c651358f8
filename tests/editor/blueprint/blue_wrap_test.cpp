/*
 * Checks the editor's blueprint wrapper at two levels. One fixture puts an empty blueprint on the
 * scene's cube and lets wrapper calls run the real commands, so their effect is read back from the
 * graph and the undo history. A second fixture builds on it and swaps the command modules for
 * spies, so what is checked there is which constructor a method picks, the arguments it hands over
 * and the answer it relays. Calls go by method name through the object model, and some tests enter
 * from script text instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/pin_records.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint_defined/bluedefined.h"
#include "blueprint_nodes/install.h"
#include "core/object_model.h"
#include "editor/blueprint/blue_wrap.h"
#include "editor/blueprint/install.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/editor_scene_fixture.h"
#include "editorscripts/script_modules.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/script_component.h"
#include "value/error.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::editor::blueprint {
namespace {

namespace bd = blueprint_defined;
namespace bp = ::glimmora::blueprint;
using value::Value;
using value::Values;

// Must agree with the node and component named in SetUp. The script texts further down spell the
// same path out, so a change here has to be made there too.
constexpr const char* kComponent = "scene/cube/BlueprintComponent";
// Ends in a dot because module names are appended directly.
constexpr const char* kPrefix = "window.editor.command.commands.blueprintcomponent.";
constexpr const char* kAdd = "bluecore.math.add";
constexpr const char* kMakeArray = "bluecore.bluenodes.array.make_array";

// The cube of the editor scene holds an empty blueprint, made through the editor's commands; the
// editor's blueprint tools are installed.
class BlueWrapTest : public editorscripts::EditorScene {
 protected:
  void SetUp() override {
    EditorScene::SetUp();
    runtime_->Install(blueprint_nodes::kLibrary);
    runtime_->Install(kLibrary);
    // The order matters: the blueprint class is added to the component this command creates. The
    // closing Graph() check stops a test from starting without a blueprint to edit.
    ASSERT_FALSE(
        Command("create_component_command", {Value("scene/cube"), Value("BlueprintComponent")}).raised);
    ASSERT_FALSE(
        Command("add_blueprint_class_command", {Value(kComponent), Value(bd::BlueprintScriptPath)}).raised);
    ASSERT_TRUE(Graph());
  }

  editorscripts::CommandOutcome Command(const std::string& name, const Values& args) {
    return editorscripts::RunCommand(*runtime_, editorscripts::CommandClass(*runtime_, name), args);
  }
  // Looks the blueprint up afresh through the scene on each call, so assertions see what the scene
  // holds now. Null when the component is not found or its instance is not a blueprint.
  std::shared_ptr<bp::BluePrint> Graph() {
    auto component = editorscripts::FindContent(*scenes().EditScene(), kComponent)
                         .asHandleOf<tamrixcore::BlueprintComponent>();
    return component ? std::dynamic_pointer_cast<bp::BluePrint>(
                           component->GetScript(bd::BlueprintInstanceKey).asTable())
                     : nullptr;
  }
  Value Wrap(const Value& label = {}) { return Value(MakeBlueWrap(*runtime_, Value(kComponent), label)); }
  // Answers the first result, or an absent value when the method returns nothing. An error raised
  // by the method passes through to the caller, which the last test relies on.
  static Value Call(const Value& wrap, const char* method, const Values& args = {}) {
    const Values out = core::CallMethod(wrap, method, args);
    return out.empty() ? Value() : out.front();
  }
  // Null when the answer is not a blueprint node, so callers assert on it before use.
  std::shared_ptr<bp::BlueNode> AddNode(const Value& wrap, const char* path) {
    return std::dynamic_pointer_cast<bp::BlueNode>(
        Call(wrap, "AddBluePrintNode", {Value(path), value::Num(0), value::Num(0)}).asTable());
  }
  // The uid of the pin stored under `place`, where 1 is the first; -1 stands for a missing list or
  // pin.
  static std::int64_t Pin(const value::TablePtr& list, std::int64_t place) {
    value::TablePtr pin = list ? list->rawget(place).asTable() : nullptr;
    return pin ? bp::IntField(*pin, "uid") : -1;
  }
};

// Every command module the wrapper builds from, replaced by a spy that records what each
// constructor was given and answers it from DoIt.
class SpiedBlueWrap : public BlueWrapTest {
 protected:
  // The spies are registered after the base set-up, so nothing done there can replace them.
  void SetUp() override {
    BlueWrapTest::SetUp();
    value::TablePtr exported = value::Table::Make();
    for (std::string_view name : bd::BluePrintExportFtnArray) exported->rawset(name, Spy(std::string(name)));
    host().RegisterModule(std::string(kPrefix) + "blue_command", Value(exported));
    // Two module shapes are imitated. The blue_command module is a table with one constructor per
    // name, such as LinkPinToPin, while each module listed here is itself the constructor, so its
    // spy is registered directly.
    for (const char* module :
         {"create_comp_ref_node", "create_scriptcomp_ins_ref_node", "create_camera_posteffect_ref_node",
          "create_blueprint_ref", "add_blue_print_node", "create_variable_ref_node", "append_source",
          "remove_source", "add_blue_print_node_ed"})
      host().RegisterModule(std::string(kPrefix) + module, Spy(module));
  }

  // A script constructor that hands its arguments to the recorder and builds a command whose DoIt
  // answers "done " + the name.
  Value Spy(const std::string& name) {
    // The script function is compiled on first use and kept for the later spies. It has to be
    // variadic: passing `...` on keeps the number of arguments, trailing nils included, which the
    // test of absent arguments counts.
    if (!maker_.isFunction())
      maker_ =
          Run("return function(record, name) return function(...) record(name, ...) "
              "return {DoIt = function() return 'done ' .. name end} end end");
    // The spies hold the address of the vector itself, so clearing it between cases leaves them
    // recording into the same place.
    auto* calls = &calls_;
    const Value record(value::MakeFunction("record", [calls](const Values& args) {
      // The first argument is the spy's own name, put there by the script function; the rest are
      // what the constructor received. A call LinkPinToPin(path, label, 4, 5) is stored as that
      // name with four arguments.
      calls->push_back({value::ToText(value::Arg(args, 0)), Values(args.begin() + 1, args.end())});
      return Values{};
    }));
    const std::optional<Values> spy = host().Invoke(maker_, {record, Value(name)});
    return spy && !spy->empty() ? spy->front() : Value();
  }

  Value maker_;
  struct Built {
    std::string ctor;
    Values args;
  };
  // In the order the commands were built.
  std::vector<Built> calls_;
};

TEST_F(SpiedBlueWrap, EachMethodBuildsItsCommandFromThePathTheLabelAndTheArgumentsAndAnswersDoIt) {
  const Value label("graph 1");
  const Value wrap = Wrap(label);
  // The two numbers differ so that swapped arguments are noticed.
  const Value path(kComponent), a = value::Int(4), b = value::Int(5);
  struct Case {
    const char* method;
    Values args;
    const char* ctor;
    Values built;  // what the constructor gets
  };
  // Rows differ in more than the constructor's name. The two source commands get the path without
  // the label, and CreateBlueprintRefNodeEd passes on three arguments: ("c", 4, 5, "dropped")
  // arrives as path, label, "c", 4, 5.
  const std::vector<Case> cases = {
      {"LinkPinToPin", {a, b}, "LinkPinToPin", {path, label, a, b}},
      {"DeleteBlueNode", {a}, "DeleteBlueNode", {path, label, a}},
      {"DeleteBlueLink", {a}, "DeleteBlueLink", {path, label, a}},
      {"AddNodePin", {a, Value(bd::MORE_INPUT)}, "AddNodePin", {path, label, a, Value(bd::MORE_INPUT)}},
      {"DeleteNodePin", {a, Value(bd::MORE_INPUT)}, "DeleteNodePin", {path, label, a, Value(bd::MORE_INPUT)}},
      {"SetInputPinLiteral", {a, value::Num(0.5)}, "SetInputPinLiteral", {path, label, a, value::Num(0.5)}},
      {"CreateVariable", {}, "CreateVariable", {path, label}},
      {"CreateCompRefNode", {Value("c"), a, b}, "create_comp_ref_node", {path, label, Value("c"), a, b}},
      {"CreateScriptCompInsRefNode",
       {Value("c"), Value("i"), a, b},
       "create_scriptcomp_ins_ref_node",
       {path, label, Value("c"), Value("i"), a, b}},
      {"CreateCameraPostEffectRefNode",
       {Value("c"), value::Int(2), Value("n"), a, b},
       "create_camera_posteffect_ref_node",
       {path, label, Value("c"), value::Int(2), Value("n"), a, b}},
      {"CreateBlueprintRefNodeEd",
       {Value("c"), a, b, Value("dropped")},
       "create_blueprint_ref",
       {path, label, Value("c"), a, b}},
      {"AddBluePrintNode",
       {Value(kAdd), a, b, Value("x")},
       "add_blue_print_node",
       {path, label, Value(kAdd), a, b, Value("x")}},
      {"CreateVarRefNode",
       {a, b, Value("c"), Value("v"), value::Bool(true), value::Bool(false)},
       "create_variable_ref_node",
       {path, label, a, b, Value("c"), Value("v"), value::Bool(true), value::Bool(false)}},
      {"AppendSource", {Value("tex.png")}, "append_source", {path, Value("tex.png")}},
      {"RemoveSource", {Value("tex.png")}, "remove_source", {path, Value("tex.png")}},
      {"AddBluePrintNodeEd", {Value(kAdd), a, b}, "add_blue_print_node_ed", {path, label, Value(kAdd), a, b}},
  };
  // Compares counts, so an operation added to the wrapper fails here until it is given a row.
  ASSERT_EQ(cases.size(), BlueWrapOperations().size()) << "every method is covered";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    calls_.clear();
    // The spy's answer carries its name, so equality shows both that DoIt was run and that its
    // result came back unchanged.
    EXPECT_EQ(Call(wrap, c.method, c.args), Value(std::string("done ") + c.ctor));
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].ctor, c.ctor);
    // Asserted, not merely expected, because the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(calls_[0].args.size(), c.built.size());
    for (std::size_t i = 0; i < c.built.size(); ++i)
      EXPECT_EQ(calls_[0].args[i], c.built[i]) << "argument " << i;
  }
}

TEST_F(SpiedBlueWrap, AnAbsentLabelAndAbsentArgumentsArePassedOnAsAbsentInTheirPlaces) {
  const Value wrap = Wrap();
  for (const std::string& method : BlueWrapOperations()) {
    SCOPED_TRACE(method);
    calls_.clear();
    // The same three arguments go to every method, even CreateVariable, which needs none. A
    // labelled method must build from {path, absent, absent, 1, absent}, a source method from
    // {path, absent, 1, absent}; dropping or closing up a nil would shift the 1.
    Call(wrap, method.c_str(), {Value(), value::Int(1), Value()});
    ASSERT_EQ(calls_.size(), 1u);
    const Values& got = calls_[0].args;
    const bool labelled = method != "AppendSource" && method != "RemoveSource";
    ASSERT_EQ(got.size(), labelled ? 5u : 4u) << "the path, the label when labelled, and three arguments";
    EXPECT_EQ(got[0], Value(kComponent));
    // Index of the caller's first argument: after path and label, or after the path alone.
    const std::size_t first = labelled ? 2 : 1;
    if (labelled) {
      EXPECT_TRUE(got[1].isAbsent()) << "the absent label";
    }
    EXPECT_TRUE(got[first].isAbsent());
    EXPECT_EQ(got[first + 1], value::Int(1));
    EXPECT_TRUE(got[first + 2].isAbsent());
  }
}

TEST_F(SpiedBlueWrap, ANewLabelReachesTheCommandsBuiltAfterItOnlyAndNeverTheSourceCommands) {
  const Value wrap = Wrap(Value("first"));
  EXPECT_EQ(Call(wrap, "GetwrapLabel"), Value("first"));
  Call(wrap, "DeleteBlueNode", {value::Int(1)});
  Call(wrap, "SetwrapLabel", {Value("second")});
  EXPECT_EQ(Call(wrap, "GetwrapLabel"), Value("second"));
  Call(wrap, "DeleteBlueNode", {value::Int(2)});
  Call(wrap, "AppendSource", {Value("a.png")});
  Call(wrap, "RemoveSource", {Value("a.png")});
  // Seven calls were made and four commands built, so reading or setting the label builds none.
  ASSERT_EQ(calls_.size(), 4u);
  EXPECT_EQ(calls_[0].args[1], Value("first")) << "the earlier command keeps its label";
  EXPECT_EQ(calls_[1].args[1], Value("second"));
  // The whole list is compared, so a label slipped in at any position would show.
  EXPECT_EQ(calls_[2].args, (Values{Value(kComponent), Value("a.png")}));
  EXPECT_EQ(calls_[3].args, (Values{Value(kComponent), Value("a.png")}));
  EXPECT_EQ(Call(wrap, "GetContentPath"), Value(kComponent));
}

TEST_F(BlueWrapTest, AWrapperWithoutContentPathIsRefusedAndScriptsMakeWrappersThroughTheModule) {
  try {
    MakeBlueWrap(*runtime_, Value());
    ADD_FAILURE() << "no content path raises";
  } catch (const value::Error& error) {
    // The match is exact, and the trailing space belongs to the message.
    EXPECT_EQ(std::string(error.what()), "BlueWrap:new cpath nil ");
  }
  // The module's value is itself the constructor, called here with no arguments. The error reaches
  // the script as the bare message, with no source position in front.
  EXPECT_EQ(Run("local ok, why = pcall(require('bluewrap')) return why"), Value("BlueWrap:new cpath nil "));
  // The label need not be text: the number 7 is kept and joined in as "7".
  EXPECT_EQ(Run("local w = require('bluewrap')('scene/cube/BlueprintComponent', 7) "
                "return w:GetContentPath() .. ',' .. w:GetwrapLabel()"),
            Value("scene/cube/BlueprintComponent,7"));
  const Value uid =
      Run("local w = require('bluewrap')('scene/cube/BlueprintComponent') "
          "return w:AddBluePrintNode('bluecore.math.add', 1, 2).uid");
  // Guards the dereferences below when the script failed or answered no uid.
  ASSERT_TRUE(uid.asInteger());
  ASSERT_TRUE(Graph()->NodeOf(*uid.asInteger())) << "the script's edit reached the blueprint";
  EXPECT_EQ(Value(Graph()->NodeOf(*uid.asInteger())->luaPath), Value(kAdd));
  EXPECT_TRUE(
      core::GetTypeName(Value(std::static_pointer_cast<value::Table>(BlueWrap::Class(*runtime_)))).isAbsent())
      << "the class has no registered name";
}

TEST_F(BlueWrapTest, EditsReachTheEditedBlueprintAsUndoableCommands) {
  const Value wrap = Wrap(Value("main"));
  const auto a = AddNode(wrap, kAdd), b = AddNode(wrap, kAdd);
  ASSERT_TRUE(a && b);
  // Compares pointers, so an equal copy of the node would not pass.
  EXPECT_EQ(Graph()->NodeOf(a->uid), a) << "the answer is the blueprint's own node";
  const std::int64_t out = Pin(a->outputs, 1), in = Pin(b->inputs, 1);

  const value::TablePtr forward = Call(wrap, "LinkPinToPin", {value::Int(out), value::Int(in)}).asTable();
  ASSERT_TRUE(forward);
  // The link's uid is also its key in the blueprint's link list, which is how the undo is
  // observed.
  const std::int64_t uid = bp::IntField(*forward, bd::LINK_UID);
  EXPECT_FALSE(Graph()->bluePrintLinkList->rawget(uid).isAbsent());
  ASSERT_TRUE(editorscripts::StepHistory(*runtime_, false).answer.truthy());
  EXPECT_TRUE(Graph()->bluePrintLinkList->rawget(uid).isAbsent()) << "undo takes the link back";

  // The pins are given in reverse, yet the link must still start at the output and end at the
  // input. The undo above has freed them for linking again.
  const value::TablePtr backward = Call(wrap, "LinkPinToPin", {value::Int(in), value::Int(out)}).asTable();
  ASSERT_TRUE(backward) << "the input first links the same pins";
  EXPECT_EQ(bp::IntField(*backward, bd::LINK_START), out);
  EXPECT_EQ(bp::IntField(*backward, bd::LINK_END), in);
  // The first link is out of the list by now, but its table is still held here and must have kept
  // its ends.
  EXPECT_EQ(bp::IntField(*forward, bd::LINK_START), out);
  EXPECT_EQ(bp::IntField(*forward, bd::LINK_END), in);

  // Both pins are outputs. The refusal is the value false, not an absent answer or a raised error.
  EXPECT_EQ(Call(wrap, "LinkPinToPin", {value::Int(out), value::Int(Pin(b->outputs, 1))}), value::Bool(false))
      << "a refused link answers the refusal";

  const auto array = AddNode(wrap, kMakeArray);
  ASSERT_TRUE(array);
  // AddNodePin takes the node's uid and answers the new pin, whereas DeleteNodePin takes the pin's
  // uid.
  const value::TablePtr grown =
      Call(wrap, "AddNodePin", {value::Int(array->uid), Value(bd::MORE_INPUT)}).asTable();
  ASSERT_TRUE(grown);
  const Value grownUid = grown->rawget("uid");
  EXPECT_EQ(Call(wrap, "DeleteNodePin", {grownUid, Value(bd::MORE_INPUT)}), value::Bool(true));
  EXPECT_EQ(Call(wrap, "DeleteNodePin", {grownUid, Value(bd::MORE_INPUT)}), value::Bool(false))
      << "the pin is gone already";

  const auto variable =
      std::dynamic_pointer_cast<bp::BlueVariableInfo>(Call(wrap, "CreateVariable").asTable());
  ASSERT_TRUE(variable);
  const Values spec = core::CallMethod(Value(variable), "GetSpecData");
  ASSERT_FALSE(spec.empty());
  ASSERT_TRUE(spec.front().tablePointer());
  // The variable's spec must carry the same name that the variable reports.
  EXPECT_EQ(spec.front().tablePointer()->rawget(bd::RefVarName), Value(variable->GetName()));
}

TEST_F(BlueWrapTest, ACommandThatRaisesRaisesToTheCallerAndNothingIsRecorded) {
  // Made outside the try block: a wrapper accepts a path that names nothing, and the error comes
  // once a command is run through it.
  const Value wrap(MakeBlueWrap(*runtime_, Value("scene/nothing/BlueprintComponent")));
  // Compared with the count afterwards instead of with zero, so commands already recorded by the
  // set-up do not matter.
  const Value before = Run("return require('window.editor.command.command_manager').UndoCount()");
  try {
    Call(wrap, "CreateVariable");
    ADD_FAILURE() << "a content path that names nothing raises";
  } catch (const value::Error& error) {
    EXPECT_NE(std::string(error.what()).find("nothing under 'scene/nothing/BlueprintComponent'"),
              std::string::npos)
        << error.what();
  }
  EXPECT_EQ(Run("return require('window.editor.command.command_manager').UndoCount()"), before);
}

}  // namespace
}  // namespace glimmora::editor::blueprint
