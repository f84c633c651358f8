/*
 * Runs graph-editing commands by name against the edit scene and checks the answer, the length of
 * the undo history and the serialized scene after them. The fixture gives the cube a component and
 * then a blueprint through commands, so two history entries exist before a test body starts. Edits
 * go through Blue or Do, Undo and Redo step the history those commands share, and Bundle compared
 * before and after shows whether the scene came back exactly. The random walk instead mirrors the
 * history in its own lists and replays the edits in force on a new graph. Order matters there,
 * since nodes, pins and links are addressed by uids the graph hands out as it is edited.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/pin_records.h"
#include "blueprint/members/blue_scene.h"
#include "blueprint_defined/bluedefined.h"
#include "blueprint_nodes/install.h"
#include "core/bundle/bundle_system.h"
#include "editor_scene_fixture.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/script_modules.h"
#include "platform/tamrixcore/script_component.h"
#include "value/text_form.h"

namespace glimmora::editorscripts {
namespace {

namespace bd = blueprint_defined;
using blueprint::BlueNode;
using blueprint::BlueNodePtr;
using value::Value;
using value::Values;

// The path goes through node names, so renaming the cube makes it lead nowhere until the old name
// is set back.
constexpr const char* kComponent = "scene/cube/BlueprintComponent";
constexpr const char* kLabel = "main";
// The tests count on this node having two inputs and an output, and on AddNodePin refusing it.
constexpr const char* kAdd = "bluecore.math.add";
// This node starts with one input and accepts more, which makes it the subject of the pin
// commands.
constexpr const char* kMakeArray = "bluecore.bluenodes.array.make_array";

// The cube holds a blueprint made through the commands: the component, then the blueprint class.
class BlueCommands : public EditorScene {
 protected:
  // Both commands stay in the history, so a test that undoes more than its own edits removes the
  // blueprint first and the component next. A fatal failure here keeps the test body from running,
  // which is why tests can use Graph() at once.
  void SetUp() override {
    EditorScene::SetUp();
    runtime_->Install(blueprint_nodes::kLibrary);
    const CommandOutcome component =
        Do("create_component_command", {Value("scene/cube"), Value("BlueprintComponent")});
    ASSERT_FALSE(component.raised) << value::ToText(component.answer);
    const CommandOutcome made =
        Do("add_blueprint_class_command", {Value(kComponent), Value(bd::BlueprintScriptPath)});
    ASSERT_FALSE(made.raised) << value::ToText(made.answer);
    ASSERT_TRUE(Graph());
  }

  // A name that resolves to no class is reported with EXPECT, because ASSERT cannot be used in a
  // function that returns a value. The scene is the runtime's edit scene, and the arguments are
  // passed on unchanged.
  CommandOutcome Do(const std::string& name, const Values& args) {
    const Value cls = CommandClass(*runtime_, name);
    EXPECT_FALSE(cls.isAbsent()) << name;
    return RunCommand(*runtime_, cls, args);
  }
  // A graph command: the content path and the wrap label before the operation's arguments.
  CommandOutcome Blue(const std::string& name, Values args) {
    // The list is taken by value, so the prefix goes into a copy. Case tables and Edit records
    // keep only the operation's own arguments, which ApplyDirectly relies on when it counts them
    // from 0.
    args.insert(args.begin(), {Value(kComponent), Value(kLabel)});
    return Do(name, args);
  }
  // Only a plain true counts as a step taken; another answer, such as an error text, gives false
  // and fails the caller's ASSERT.
  bool Undo() { return StepHistory(*runtime_, false).answer == value::Bool(true); }
  bool Redo() { return StepHistory(*runtime_, true).answer == value::Bool(true); }
  // Asks the script side's command manager for the count, with -1 standing for an answer that is
  // no integer.
  std::int64_t UndoCount() {
    return Run("return require('window.editor.command.command_manager').UndoCount()")
        .asInteger()
        .value_or(-1);
  }

  // Looked up again on each call and not cached, because tests delete the component, make it again
  // and rename the node above it.
  std::shared_ptr<tamrixcore::BlueprintComponent> Component() {
    return FindContent(*scenes().EditScene(), kComponent).asHandleOf<tamrixcore::BlueprintComponent>();
  }
  // Null both when the component is gone and when it holds no blueprint, which is how tests see
  // the class command undone. After the blueprint has been made again this is a different object,
  // so a kept pointer is current only while the blueprint stays in place.
  std::shared_ptr<blueprint::BluePrint> Graph() {
    auto component = Component();
    return component ? std::dynamic_pointer_cast<blueprint::BluePrint>(
                           component->GetScript(bd::BlueprintInstanceKey).asTable())
                     : nullptr;
  }
  // Each successful call is a recorded edit of its own. The result is null when the answer is not
  // a BlueNode, hence the ASSERT_TRUE on the nodes after each group of calls.
  BlueNodePtr AddNode(const char* classPath) {
    const CommandOutcome out =
        Blue("add_blue_print_node", {Value(classPath), value::Num(10), value::Num(20)});
    EXPECT_FALSE(out.raised) << value::ToText(out.answer);
    return std::dynamic_pointer_cast<BlueNode>(out.answer.asTable());
  }
  // Places count from 1, as in a Lua list. A missing list or pin gives -1, so argument tables can
  // be built without a null check at each use.
  static std::int64_t Pin(const value::TablePtr& list, std::int64_t place) {
    value::TablePtr pin = list ? list->rawget(place).asTable() : nullptr;
    return pin ? blueprint::IntField(*pin, "uid") : -1;
  }
  // Reads an integer field from a record that a command answered, such as the link record of
  // LinkPinToPin. An answer that is no table gives -1, which fails a check like "greater than 0"
  // and does not crash the test.
  static std::int64_t Uid(const Value& record, std::string_view key) {
    value::TablePtr table = record.asTable();
    return table ? blueprint::IntField(*table, key) : -1;
  }
};

// A small graph: a's output feeds b's first input, b's second input holds the literal 3, c stands
// apart, and the array maker has one input.
struct SmallGraph {
  BlueNodePtr a, b, c, array;
  // Stays 0 until the first link command has answered; the test then requires a uid above 0.
  std::int64_t link = 0;
};

TEST_F(BlueCommands, EachGraphCommandAnswersItsOperationAndItsUndoRestoresTheGraphExactly) {
  // Braced initializers are evaluated left to right, so the nodes are made, and take their uids,
  // in the order a, b, c, array.
  SmallGraph g{AddNode(kAdd), AddNode(kAdd), AddNode(kAdd), AddNode(kMakeArray)};
  ASSERT_TRUE(g.a && g.b && g.c && g.array);
  const CommandOutcome linked =
      Blue("blue_command.LinkPinToPin", {value::Int(Pin(g.a->outputs, 1)), value::Int(Pin(g.b->inputs, 1))});
  ASSERT_FALSE(linked.raised) << value::ToText(linked.answer);
  g.link = Uid(linked.answer, bd::LINK_UID);
  ASSERT_GT(g.link, 0) << "the link record is answered";
  // Two later cases lean on these edits: the 3 is what the literal case gets back as the previous
  // value, and the second array input is the one the pin-deleting case removes.
  ASSERT_FALSE(
      Blue("blue_command.SetInputPinLiteral", {value::Int(Pin(g.b->inputs, 2)), value::Num(3)}).raised);
  ASSERT_FALSE(Blue("blue_command.AddNodePin", {value::Int(g.array->uid), Value(bd::MORE_INPUT)}).raised);
  ASSERT_EQ(g.array->inputs->length(), 2);

  struct Case {
    const char* what;
    const char* command;
    // Called when the case runs and not when the table is built, so uids are read from the nodes
    // as the earlier cases left them.
    std::function<Values()> args;
    std::function<void(const Value& answer)> check;  // of the answer, after DoIt
  };
  const Case cases[] = {
      {"a new link from an output that feeds another", "blue_command.LinkPinToPin",
       [&] {
         // The output already feeds b. An output may have several links, so this one is added
         // beside the first and its start is still a's output.
         return Values{value::Int(Pin(g.a->outputs, 1)), value::Int(Pin(g.c->inputs, 1))};
       },
       [&](const Value& answer) { EXPECT_EQ(Uid(answer, bd::LINK_START), Pin(g.a->outputs, 1)); }},
      {"a link that replaces the one entering the input", "blue_command.LinkPinToPin",
       [&] {
         // The input is named first and the output second; the command accepts both orders. b's
         // input already holds the link from a and can hold just one, so g.link has to leave the
         // link list.
         return Values{value::Int(Pin(g.b->inputs, 1)), value::Int(Pin(g.c->outputs, 1))};
       },
       [&](const Value&) { EXPECT_TRUE(Graph()->bluePrintLinkList->rawget(g.link).isAbsent()); }},
      {"a link deleted", "blue_command.DeleteBlueLink", [&] { return Values{value::Int(g.link)}; },
       [&](const Value& answer) { EXPECT_EQ(answer, value::Bool(true)); }},
      {"a linked node deleted", "blue_command.DeleteBlueNode", [&] { return Values{value::Int(g.a->uid)}; },
       [&](const Value&) { EXPECT_FALSE(Graph()->NodeOf(g.a->uid)); }},
      {"a literal set", "blue_command.SetInputPinLiteral",
       [&] {
         // Input 2 is used because input 1 is linked, and setting a literal on a linked input
         // raises. The value goes from 3 to 7 and the answer is the 3.
         return Values{value::Int(Pin(g.b->inputs, 2)), value::Num(7)};
       },
       [&](const Value& answer) { EXPECT_EQ(answer.asNumber(), 3.0) << "the previous literal"; }},
      {"a pin added", "blue_command.AddNodePin",
       [&] {
         return Values{value::Int(g.array->uid), Value(bd::MORE_INPUT)};
       },
       [&](const Value& answer) { EXPECT_GT(Uid(answer, "uid"), 0) << "the new pin"; }},
      {"a pin deleted", "blue_command.DeleteNodePin",
       [&] {
         return Values{value::Int(Pin(g.array->inputs, 2)), Value(bd::MORE_INPUT)};
       },
       [&](const Value& answer) { EXPECT_EQ(answer, value::Bool(true)); }},
      {"a variable made", "blue_command.CreateVariable", [] { return Values{}; },
       [&](const Value& answer) { EXPECT_TRUE(answer.asTable()) << "the variable"; }},
  };
  // The cases share one graph and each ends with an undo, so each starts from the state the set-up
  // above left. A case that failed to restore it would disturb those after it.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string before = Bundle();
    // Both numbers must be read before the edit. A counter left advanced after an undo would give
    // the next new pin or link a different uid from the one the first run handed out.
    const std::int64_t counter = Graph()->_UID, history = UndoCount();
    const CommandOutcome out = Blue(k.command, k.args());
    ASSERT_FALSE(out.raised) << value::ToText(out.answer);
    // A refused operation answers false without raising, so checking raised alone would let a
    // refusal pass as an edit.
    ASSERT_NE(out.answer, value::Bool(false));
    k.check(out.answer);
    const std::string done = Bundle();
    EXPECT_NE(done, before) << "the edit reaches the scene's bundle";
    EXPECT_EQ(UndoCount(), history + 1);

    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Bundle() == before) << "the undo gives the graph back: links, literals, pins and uids";
    EXPECT_EQ(Graph()->_UID, counter) << "the uid counter is set back";
    ASSERT_TRUE(Redo());
    EXPECT_TRUE(Bundle() == done) << "the redo makes the same uids again";
    // A second undo shows that an edit can be taken back after a redo as well as after its first
    // run, and hands the next case the starting graph.
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(Bundle() == before);
  }
}

TEST_F(BlueCommands, ADeletedNodeComesBackWithItsUidItsPinsAndItsLinks) {
  BlueNodePtr a = AddNode(kAdd), b = AddNode(kAdd), c = AddNode(kAdd);
  ASSERT_TRUE(a && b && c);
  // Kept as a number, because the pin is looked up by it both while the node is out of the graph
  // and after it has returned.
  const std::int64_t out = Pin(a->outputs, 1);
  ASSERT_FALSE(Blue("blue_command.LinkPinToPin", {value::Int(out), value::Int(Pin(b->inputs, 1))}).raised);
  ASSERT_FALSE(Blue("blue_command.LinkPinToPin", {value::Int(out), value::Int(Pin(c->inputs, 2))}).raised);
  const std::int64_t uid = a->uid;
  ASSERT_FALSE(Blue("blue_command.DeleteBlueNode", {value::Int(uid)}).raised);
  EXPECT_TRUE(Graph()->_Get(out).isAbsent()) << "its pins leave the lookup map";
  // An input that loses its link goes back to using its literal. The undo has to turn this flag
  // off again together with restoring the link, which the last line of the test checks.
  EXPECT_EQ(b->inputs->rawget(1).asTable()->rawget("useLiteral"), value::Bool(true));

  ASSERT_TRUE(Undo());
  // Compares pointers: the same node object must return, not a new one with an equal uid, so that
  // holders of the old pointer still see the node in the graph.
  EXPECT_EQ(Graph()->NodeOf(uid), a);
  EXPECT_TRUE(Graph()->_Get(out).asTable()) << "its pins are found by uid again";
  value::TablePtr ends = a->outputs->rawget(1).asTable()->rawget("links").asTable();
  ASSERT_TRUE(ends);
  ASSERT_EQ(ends->length(), 2);
  // The link to b was made first and the one to c second, so place 1 must lead to b and place 2 to
  // c. Restoring the links in another order would swap the two and still give a length of 2.
  EXPECT_EQ(blueprint::IntField(*ends->rawget(1).asTable(), "nodeUid"), b->uid) << "the links in their order";
  EXPECT_EQ(blueprint::IntField(*ends->rawget(2).asTable(), "nodeUid"), c->uid);
  EXPECT_EQ(b->inputs->rawget(1).asTable()->rawget("useLiteral"), value::Bool(false));
}

TEST_F(BlueCommands, ARefusedOperationAnswersFalseAndIsNotRecorded) {
  BlueNodePtr a = AddNode(kAdd), b = AddNode(kAdd);
  ASSERT_TRUE(a && b);
  ASSERT_FALSE(
      Blue("blue_command.LinkPinToPin", {value::Int(Pin(a->outputs, 1)), value::Int(Pin(b->inputs, 1))})
          .raised);
  struct Case {
    const char* what;
    const char* command;
    // Plain values suffice here, unlike in the test of successful edits, because no case may
    // change the graph and the uids read once remain right.
    Values args;
  };
  // The number 999 has to be a uid that nothing in this graph carries, so a much larger set-up
  // would need a larger number.
  const Case cases[] = {
      {"two inputs",
       "blue_command.LinkPinToPin",
       {value::Int(Pin(a->inputs, 1)), value::Int(Pin(b->inputs, 2))}},
      {"a link that is not there", "blue_command.DeleteBlueLink", {value::Int(999)}},
      {"a node that is not there", "blue_command.DeleteBlueNode", {value::Int(999)}},
      {"a pin that is not there", "blue_command.DeleteNodePin", {value::Int(999), Value(bd::MORE_INPUT)}},
      {"an output's literal",
       "blue_command.SetInputPinLiteral",
       {value::Int(Pin(a->outputs, 1)), value::Num(1)}},
      {"a node that cannot grow", "blue_command.AddNodePin", {value::Int(a->uid), Value(bd::MORE_INPUT)}},
      {"a class that no path names",
       "add_blue_print_node",
       {Value("bluecore.no.such_node"), value::Num(0), value::Num(0)}},
  };
  // Taken once for the whole loop: a refused case that altered the scene or the history would fail
  // its own checks and those of the cases after it.
  const std::string before = Bundle();
  const std::int64_t history = UndoCount();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const CommandOutcome out = Blue(k.command, k.args);
    EXPECT_FALSE(out.raised) << value::ToText(out.answer);
    // A refusal is an ordinary answer of false. Raising is kept for calls that cannot be carried
    // out at all, such as a path that leads nowhere, which the next test covers.
    EXPECT_EQ(out.answer, value::Bool(false));
    EXPECT_EQ(UndoCount(), history) << "nothing recorded";
    EXPECT_TRUE(Bundle() == before);
  }
}

TEST_F(BlueCommands, ACommandWithoutABlueprintOrWithBadArgumentsRaisesAndIsNotRecorded) {
  BlueNodePtr a = AddNode(kAdd), b = AddNode(kAdd);
  ASSERT_TRUE(a && b);
  // This input is linked just below, which the last case needs: on an unlinked input the same call
  // would set the literal and not raise.
  const std::int64_t input = Pin(b->inputs, 1);
  ASSERT_FALSE(Blue("blue_command.LinkPinToPin", {value::Int(Pin(a->outputs, 1)), value::Int(input)}).raised);
  const std::int64_t history = UndoCount();
  const std::string before = Bundle();
  struct Case {
    const char* what;
    const char* command;
    Values args;
    // A part of the expected message, searched for within the text, so wording around it may vary.
    const char* error;
  };
  const Case cases[] = {
      {"nothing under the path",
       "blue_command.DeleteBlueNode",
       {Value("scene/nothing"), Value(kLabel), value::Int(1)},
       "nothing under"},
      {"a node without a blueprint component",
       "blue_command.DeleteBlueNode",
       {Value("scene/lamp"), Value(kLabel), value::Int(1)},
       "no blueprint component"},
      {"a uid that is no number",
       "blue_command.DeleteBlueNode",
       {Value(kComponent), Value(kLabel), Value("one")},
       "could not run"},
      {"a literal for an input that is linked",
       "blue_command.SetInputPinLiteral",
       {Value(kComponent), Value(kLabel), value::Int(input), value::Num(1)},
       "data pin found more than 1 input: 1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Do and not Blue, because these cases supply their own path and label, some of them wrong on
    // purpose.
    const CommandOutcome out = Do(k.command, k.args);
    EXPECT_TRUE(out.raised);
    // When a command raises, its answer is the error message, so a missing string here means the
    // failure was reported in another form.
    const std::string* message = out.answer.asString();
    ASSERT_TRUE(message);
    EXPECT_NE(message->find(k.error), std::string::npos) << *message;
    EXPECT_EQ(UndoCount(), history);
    EXPECT_TRUE(Bundle() == before);
  }
}

TEST_F(BlueCommands, NodeAndReferenceCommandsAnswerTheirNodeAndAreUndoneByDeletingIt) {
  tamrixcore::NodePtr lamp = FindContent(*scenes().EditScene(), "scene/lamp").asHandleOf<tamrixcore::Node>();
  const Value lampTransform = FindContent(*scenes().EditScene(), "scene/lamp/TransformComponent");
  ASSERT_TRUE(lamp && lampTransform.asHandle());
  const Value component = FindContent(*scenes().EditScene(), kComponent);
  // The scene's lamp gets a camera for the post-effect case. This adds a history entry below those
  // of the cases, and it stays because each case undoes just its own step.
  ASSERT_FALSE(Do("create_component_command", {Value("scene/lamp"), Value("CameraComponent")}).raised);
  const Value camera = FindContent(*scenes().EditScene(), "scene/lamp/CameraComponent");
  ASSERT_TRUE(camera.asHandle());
  struct Case {
    const char* command;
    Values args;
    const char* classPath;
  };
  // One command can make different classes: create_comp_ref_node gives blue_node_ref for a node
  // but blue_comp_ref for a component, and the first flag of create_variable_ref_node picks
  // setvariable_ref when true and getvariable_ref when false. That command is named once by its
  // full module path and once by its short name, so both forms must resolve. Its numbers come
  // before the component, unlike in the other reference commands.
  const Case cases[] = {
      {"add_blue_print_node", {Value(kAdd), value::Num(1), value::Num(2)}, kAdd},
      {"add_blue_print_node_ed", {Value(kAdd), value::Num(1), value::Num(2)}, kAdd},
      {"create_comp_ref_node",
       {Value(lamp), value::Num(1), value::Num(2)},
       "bluecore.reference.blue_node_ref"},
      {"create_comp_ref_node",
       {lampTransform, value::Num(1), value::Num(2)},
       "bluecore.reference.blue_comp_ref"},
      {"create_blueprint_ref", {component, value::Num(1), value::Num(2)}, "bluecore.reference.blueprint_ref"},
      {"create_scriptcomp_ins_ref_node",
       {component, Value(Graph()), value::Num(1), value::Num(2)},
       "bluecore.reference.blue_scriptcomp_ins_ref"},
      {"create_camera_posteffect_ref_node",
       {camera, value::Int(1), Value("Bloom"), value::Num(1), value::Num(2)},
       "bluecore.reference.blue_camera_posteffect_ref"},
      {"window.editor.command.commands.blueprintcomponent.create_variable_ref_node",
       {value::Num(1), value::Num(2), component, Value("BPVar_1"), value::Bool(true), value::Bool(false)},
       "bluecore.variable.setvariable_ref"},
      {"create_variable_ref_node",
       {value::Num(1), value::Num(2), component, Value("BPVar_1"), value::Bool(false), value::Bool(false)},
       "bluecore.variable.getvariable_ref"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.command) + " " + k.classPath);
    const std::string before = Bundle();
    const CommandOutcome out = Blue(k.command, k.args);
    ASSERT_FALSE(out.raised) << value::ToText(out.answer);
    const BlueNodePtr node = std::dynamic_pointer_cast<BlueNode>(out.answer.asTable());
    ASSERT_TRUE(node) << value::ToText(out.answer);
    EXPECT_EQ(node->luaPath, Value(k.classPath));
    EXPECT_EQ(Graph()->NodeOf(node->uid), node);
    ASSERT_TRUE(Undo());
    // The local pointer keeps the node alive after the undo, so its uid can still be read to show
    // that the graph no longer finds it.
    EXPECT_FALSE(Graph()->NodeOf(node->uid));
    EXPECT_TRUE(Bundle() == before);
  }
}

TEST_F(BlueCommands, SourcesAreAppendedAndRemovedUndoably) {
  // One pointer serves the whole test, since none of the steps here deletes the component.
  auto component = Component();
  const std::vector<std::string> none;
  ASSERT_FALSE(Do("append_source", {Value(kComponent), Value("proj:a.png")}).raised);
  // The path names the node and not the component; the source must still land on the node's
  // blueprint component, after proj:a.png.
  ASSERT_FALSE(Do("append_source", {Value("scene/cube"), Value("proj:b.png")}).raised)
      << "the node's component";
  EXPECT_EQ(component->Sources(), (std::vector<std::string>{"proj:a.png", "proj:b.png"}));
  const CommandOutcome removed = Do("remove_source", {Value(kComponent), Value("proj:a.png")});
  EXPECT_EQ(removed.answer, value::Bool(true));
  EXPECT_EQ(component->Sources(), (std::vector<std::string>{"proj:b.png"}));
  // Removing a source that is not listed is refused and leaves no history entry, which the undo
  // below depends on.
  EXPECT_EQ(Do("remove_source", {Value(kComponent), Value("proj:none.png")}).answer, value::Bool(false));
  // Takes back the removal of proj:a.png, the last recorded step. The source must return ahead of
  // proj:b.png and not at the end; the two undos after that take back the appends.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(component->Sources(), (std::vector<std::string>{"proj:a.png", "proj:b.png"})) << "in its place";
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(component->Sources(), none);
}

TEST_F(BlueCommands, TheBlueprintClassCommandMakesTheBlueprintOfItsClass) {
  const std::string before = Bundle();
  // Refused with false, as the fixture has already put a blueprint there. Neither this call nor
  // the unknown class below may be recorded, or the Undo further down would not reach the
  // fixture's class command.
  EXPECT_EQ(Do("add_blueprint_class_command", {Value(kComponent), Value(bd::BlueprintScriptPath)}).answer,
            value::Bool(false))
      << "the component holds one already";
  const CommandOutcome unknown =
      Do("add_blueprint_class_command", {Value(kComponent), Value("comm:script/x")});
  EXPECT_TRUE(unknown.raised);
  EXPECT_TRUE(Bundle() == before);

  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Graph()) << "undone: the component holds no blueprint";
  // With the first blueprint undone the component is free again. This class is kept under a key of
  // its own, SceneInstanceKey, and not the one Graph() reads.
  const CommandOutcome scene = Do("add_blueprint_class_command", {Value(kComponent), Value(bd::ScenePath)});
  ASSERT_FALSE(scene.raised) << value::ToText(scene.answer);
  const auto made = std::dynamic_pointer_cast<blueprint::BlueScene>(scene.answer.asTable());
  ASSERT_TRUE(made);
  EXPECT_EQ(Component()->GetScript(bd::SceneInstanceKey), scene.answer);
  // It knows its host, and declares its class under an id, so the scene stores it readably.
  const auto cube = FindContent(*scenes().EditScene(), "scene/cube").asHandleOf<tamrixcore::Node>();
  EXPECT_EQ(made->rawget("Node").asHandleOf<tamrixcore::Node>(), cube);
  EXPECT_FALSE(made->GetClassId().isAbsent());
  EXPECT_TRUE(scenes().Open(dir_.Write("again.scene", Bundle()))) << "read back";
}

// A blueprint command a script builds answers the command base's operations; SetSceneID points its
// edit at the game copy, whose blueprint it then changes while the edit scene's stays as it was.
TEST_F(BlueCommands, AScriptBuiltBlueprintCommandSearchesTheSceneItsSceneIdNames) {
  // The command is built first and pointed at another scene afterwards, so the content is searched
  // for when DoIt runs and not in the constructor. This game copy has the cube but not the
  // component that SetUp added later, so GetContent finds the node while DoIt fails. The pcall
  // turns the error into values the test can read.
  const value::Value answer = Run(R"lua(
    local manager = require("window.editor.command.command_manager")
    local blue = require("window.editor.command.commands.blueprintcomponent.blue_command")
    local editsystem = require("editsystem")
    local path = "scene/cube/BlueprintComponent"
    local out = {}
    local early = blue.CreateVariable(path, "main")
    early:SetSceneID(editsystem.GetGameScene():GetStaticID())
    out.earlyOk, out.earlyWhy = pcall(manager.DoIt, early)
    out.found = early:GetContent("scene/cube") ~= nil
    return out)lua");
  const value::Table* t = answer.tablePointer();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->get("earlyOk"), value::Bool(false)) << "the game copy was made before the component";
  ASSERT_TRUE(t->get("earlyWhy").asString());
  EXPECT_NE(t->get("earlyWhy").asString()->find("blue_command.CreateVariable: nothing under"),
            std::string::npos)
      << *t->get("earlyWhy").asString();
  EXPECT_EQ(t->get("found"), value::Bool(true));
  // The failed DoIt left no entry behind.
  EXPECT_EQ(UndoCount(), 2) << "the component and the blueprint class only";

  // A new copy of the edit scene now includes the component and its blueprint, so the same command
  // can succeed on the game side.
  ASSERT_TRUE(scenes().MakeGameCopy());
  const Value made = Run(R"lua(
    local manager = require("window.editor.command.command_manager")
    local blue = require("window.editor.command.commands.blueprintcomponent.blue_command")
    local cmd = blue.CreateVariable("scene/cube/BlueprintComponent", "main")
    cmd:SetSceneID(require("editsystem").GetGameScene():GetStaticID())
    return manager.DoIt(cmd))lua");
  ASSERT_TRUE(made.asTable());
  // Looked up only after the new copy exists, because the copy has its own component and its own
  // blueprint object.
  auto game = FindContent(*scenes().GameScene(), kComponent).asHandleOf<tamrixcore::BlueprintComponent>();
  ASSERT_TRUE(game);
  auto gameGraph =
      std::dynamic_pointer_cast<blueprint::BluePrint>(game->GetScript(bd::BlueprintInstanceKey).asTable());
  ASSERT_TRUE(gameGraph);
  // Walks the entries, so the count does not depend on which keys the list uses.
  auto count = [](const value::Table& list) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : list) ++n;
    return n;
  };
  EXPECT_EQ(count(*gameGraph->bluePrintVariableList), 1u) << "the game copy's blueprint has the variable";
  EXPECT_EQ(count(*Graph()->bluePrintVariableList), 0u) << "the edit scene's has none";
  // The undo names no scene, yet the variable leaves the game copy: the history entry acts on the
  // scene its command was pointed at.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(count(*gameGraph->bluePrintVariableList), 0u);
}

// One edit of the history walk: the command and the same graph operation called directly.
struct Edit {
  std::string command;
  // Holds the operation's own arguments only; Blue adds the path and the label when the edit is
  // run as a command.
  Values args;
};

std::string Describe(const Edit& edit) {
  std::string text = edit.command;
  for (const Value& arg : edit.args) text += " " + value::ToText(arg);
  return text;
}

// Calls the graph operation of an edit on a graph directly.
void ApplyDirectly(blueprint::BluePrint& graph, const Edit& edit) {
  // Reads argument i as a uid, with 0 for one that is no integer.
  auto uid = [&](std::size_t i) { return edit.args[i].asInteger().value_or(0); };
  // The branches must cover each command someEdit can produce, so a new kind of edit needs one
  // here as well. Answers are not checked: edits reach the replay only after the command accepted
  // them, and a different outcome shows up in the byte comparison.
  if (edit.command == "add_blue_print_node")
    graph.AddBluePrintNode(edit.args[0], *edit.args[1].asNumber(), *edit.args[2].asNumber());
  else if (edit.command == "blue_command.LinkPinToPin")
    graph.LinkPinToPin(uid(0), uid(1));
  else if (edit.command == "blue_command.DeleteBlueLink")
    graph.DeleteBlueLink(uid(0));
  else if (edit.command == "blue_command.DeleteBlueNode")
    graph.DeleteBlueNode(uid(0));
  else if (edit.command == "blue_command.SetInputPinLiteral")
    graph.SetInputPinLiteral(uid(0), edit.args[1]);
  else if (edit.command == "blue_command.AddNodePin")
    graph.AddNodePin(uid(0), bd::MORE_INPUT);
  else if (edit.command == "blue_command.DeleteNodePin")
    graph.DeleteNodePin(uid(0), bd::MORE_INPUT);
  else
    ADD_FAILURE() << "no direct form for " << edit.command;
}

// What a failed comparison shows: the link and node lists in their order, each pin's links.
std::string Outline(const blueprint::BluePrint& graph) {
  std::string text = "_UID " + std::to_string(graph._UID) + "; links";
  for (const auto& [key, link] : *graph.bluePrintLinkList) text += " " + value::ToText(key);
  for (const auto& [key, entry] : *graph.bluePrintNodeList) {
    const auto node = std::dynamic_pointer_cast<BlueNode>(entry.asTable());
    if (!node) continue;
    text += "\nnode " + value::ToText(key);
    // A node may lack one of the four lists; the test of list in the inner loop's condition then
    // ends that loop at once.
    for (const value::TablePtr& list : {node->inputs, node->outputs, node->execInputs, node->execOutputs})
      for (std::int64_t i = 1; list && i <= list->length(); ++i) {
        const value::TablePtr pin = list->rawget(i).asTable();
        if (!pin) continue;
        text += " [";
        // Fields that hold tables are left out to keep a pin on one line. Its links are one of
        // them and are printed after the colon by link uid, in their order.
        for (const auto& [field, v] : *pin)
          if (!v.asTable()) text += value::ToText(field) + "=" + value::ToText(v) + " ";
        text += ":";
        if (const value::TablePtr ends = pin->rawget("links").asTable())
          for (std::int64_t e = 1; e <= ends->length(); ++e)
            text += " " + value::ToText(ends->rawget(e).asTable()->rawget("linkUid"));
        text += "]";
      }
  }
  return text;
}

// Random edits of a graph of data and exec nodes (links, unlinks, deletes of linked nodes,
// literals, pins added and deleted) mixed with undos and redos: after every step the graph is the
// one the edits still in the history make when replayed directly on a new graph, to the byte.
TEST_F(BlueCommands, RandomEditsUndosAndRedosLeaveTheGraphOfTheirHistory) {
  // The add class stands twice, so it is drawn two times in five.
  const char* classes[] = {kAdd, kAdd, kMakeArray, "bluecore.bluenodes.utility.print",
                           "bluecore.bluenodes.event.tick"};
  const Value host = Graph()->rawget("Node");
  auto& bundles = runtime_->Get<core::bundle::BundleSystem>();
  // Serializes the blueprint alone and not the scene, so a graph inside the scene can be compared
  // with one that belongs to none. An answer that is no string becomes an empty text; the check
  // that want is not empty keeps two such failures from passing as equal.
  auto bundleOf = [&](const std::shared_ptr<blueprint::BluePrint>& of) {
    const Value bytes = bundles.Serialize(Value(of));
    return bytes.asString() ? *bytes.asString() : std::string();
  };
  // Fixed seeds repeat the same walks from run to run, and the trace names the failing one.
  // Another standard library may walk differently, as uniform_int_distribution is not bound to one
  // algorithm.
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Gives 0 to n - 1. The count must not be 0, where n - 1 would wrap around, so callers check
    // for empty lists before drawing.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    // These mirror the command history above the fixture's two entries: done holds the edits in
    // force, oldest first, and undone those a redo can bring back, with the next one at the end.
    std::vector<Edit> done, undone;
    // The pointer stays current for the whole walk, because an undo is made only while done has an
    // entry and so never reaches the command that made the blueprint.
    auto graph = Graph();
    // The pins of the graph's nodes, by list (inputs, outputs, exec inputs, exec outputs).
    auto pins = [&](auto list) {
      std::vector<value::TablePtr> out;
      for (const auto& [key, entry] : *graph->bluePrintNodeList)
        if (auto node = std::dynamic_pointer_cast<BlueNode>(entry.asTable()))
          if (value::TablePtr pinList = list(*node))
            for (std::int64_t i = 1; i <= pinList->length(); ++i)
              if (value::TablePtr pin = pinList->rawget(i).asTable()) out.push_back(pin);
      return out;
    };
    auto uidOf = [](const value::TablePtr& t) { return value::Int(blueprint::IntField(*t, "uid")); };
    // Picks an edit from what the graph holds now, or none when it has nothing for the drawn kind.
    // The graph may still refuse the edit, for example a link between unsuitable pins.
    auto someEdit = [&]() -> std::optional<Edit> {
      std::vector<BlueNodePtr> nodes;
      for (const auto& [key, entry] : *graph->bluePrintNodeList)
        if (auto node = std::dynamic_pointer_cast<BlueNode>(entry.asTable())) nodes.push_back(node);
      std::vector<Value> links;
      // The link list is keyed by link uid, which is what DeleteBlueLink takes.
      for (const auto& [key, entry] : *graph->bluePrintLinkList) links.push_back(key);
      const auto in = pins([](BlueNode&n) { return n.inputs; }),
                 out = pins([](BlueNode&n) { return n.outputs; }),
                 execIn = pins([](BlueNode&n) { return n.execInputs; }),
                 execOut = pins([](BlueNode&n) { return n.execOutputs; });
      // Below four nodes the edit is a new node and no kind is drawn. From four on there are ten
      // equal chances: one for a node, two for a data link, one for an exec link, two for deleting
      // a link, one for deleting a node, one for a literal and two for array pins.
      switch (nodes.size() < 4 ? 0 : pick(10)) {
        case 0:
          return Edit{
              "add_blue_print_node",
              {Value(classes[pick(std::size(classes))]), value::Num(double(pick(300))), value::Num(0)}};
        case 1:
        case 2:
          if (!in.empty() && !out.empty()) {
            // Inputs that are already linked are not filtered out, so this also produces links
            // that replace others.
            const Value a = uidOf(out[pick(out.size())]), b = uidOf(in[pick(in.size())]);
            return pick(2) ? Edit{"blue_command.LinkPinToPin", {a, b}}
                           : Edit{"blue_command.LinkPinToPin", {b, a}};
          }
          return std::nullopt;
        case 3:
          if (!execIn.empty() && !execOut.empty())
            return Edit{"blue_command.LinkPinToPin",
                        {uidOf(execOut[pick(execOut.size())]), uidOf(execIn[pick(execIn.size())])}};
          return std::nullopt;
        case 4:
        case 5:
          if (!links.empty()) return Edit{"blue_command.DeleteBlueLink", {links[pick(links.size())]}};
          return std::nullopt;
        case 6:
          return Edit{"blue_command.DeleteBlueNode", {value::Int(nodes[pick(nodes.size())]->uid)}};
        case 7: {
          // Only inputs without links qualify: a literal for a linked input raises, and the walk
          // requires that no edit does.
          std::vector<value::TablePtr> free;
          for (const value::TablePtr& pin : in)
            if (value::TablePtr ends = pin->rawget("links").asTable(); !ends || ends->length() == 0)
              free.push_back(pin);
          if (free.empty()) return std::nullopt;
          return Edit{"blue_command.SetInputPinLiteral",
                      {uidOf(free[pick(free.size())]), value::Num(double(pick(9)))}};
        }
        case 8:
        case 9: {
          std::vector<BlueNodePtr> arrays;
          for (const BlueNodePtr& node : nodes)
            if (node->luaPath == Value(kMakeArray)) arrays.push_back(node);
          if (arrays.empty()) return std::nullopt;
          const BlueNodePtr array = arrays[pick(arrays.size())];
          // An array with a single input can only grow here, so the walk does not take away its
          // last pin.
          if (pick(2) || array->inputs->length() < 2)
            return Edit{"blue_command.AddNodePin", {value::Int(array->uid), Value(bd::MORE_INPUT)}};
          // The last one: the array node keeps its pin descriptions by place, and a pin taken from
          // the middle comes back with the descriptions of its followers moved along.
          return Edit{
              "blue_command.DeleteNodePin",
              {uidOf(array->inputs->rawget(array->inputs->length()).asTable()), Value(bd::MORE_INPUT)}};
        }
      }
      return std::nullopt;
    };
    for (int step = 0; step < 60; ++step) {
      // One step in six asks for an undo and one for a redo; when there is nothing to step
      // through, the draw falls on to a new edit.
      const std::size_t choice = pick(6);
      std::string what, last;
      if (choice == 0 && !done.empty()) {
        ASSERT_TRUE(Undo());
        last = Describe(done.back());
        undone.push_back(done.back());
        done.pop_back();
        what = "undo";
      } else if (choice == 1 && !undone.empty()) {
        ASSERT_TRUE(Redo());
        last = Describe(undone.back());
        done.push_back(undone.back());
        undone.pop_back();
        what = "redo";
      } else if (const std::optional<Edit> edit = someEdit()) {
        const CommandOutcome out = Blue(edit->command, edit->args);
        ASSERT_FALSE(out.raised) << edit->command << ": " << value::ToText(out.answer);
        what = "do";
        last = Describe(*edit);
        // A recorded edit ends the chance to redo, so undone is emptied with it. A refused edit
        // leaves both lists alone, because the command history has not moved and a waiting redo
        // must still work.
        if (!(out.answer == value::Bool(false))) {
          done.push_back(*edit);
          undone.clear();
        }
      } else {
        // Nothing ran, so the graph needs no new comparison.
        continue;
      }
      SCOPED_TRACE("step " + std::to_string(step) + ": " + what + " " + last);
      auto replay = blueprint::BluePrint::Make();
      // The replay belongs to no component, so its host is set by hand, and before the edits are
      // run on it.
      replay->rawset("Node", host);
      replay->rawset(bd::THIS, host);
      // The recorded uids fit the replay only if both graphs number alike. After add, undo, add,
      // done holds one add, so the replay numbers its node as a first one; the edited graph
      // matches only if the undo also set its counter back.
      for (const Edit& edit : done) ApplyDirectly(*replay, edit);
      const std::string have = bundleOf(graph), want = bundleOf(replay);
      ASSERT_FALSE(want.empty());
      ASSERT_EQ(graph->Journal(), nullptr) << "no edit is left listening to the graph";
      ASSERT_TRUE(have == want) << Outline(*graph) << "\nagainst\n" << Outline(*replay);
    }
    // Edits left in undone need no step, as they are not in force, and the next seed starts with
    // an empty undone list and so will not redo them.
    while (!done.empty()) {  // the next seed starts from the empty graph
      ASSERT_TRUE(Undo());
      done.pop_back();
    }
  }
}

// Commands over one path find their content again after the scene changes under them: a renamed
// node, a component deleted and made again, a blueprint taken away and given back.
TEST_F(BlueCommands, CommandsOverOnePathSeeTheSceneChangeBetweenThem) {
  auto variable = [&](const char* path) {
    return Do("blue_command.CreateVariable", {Value(path), Value(kLabel)});
  };
  ASSERT_FALSE(variable(kComponent).raised);
  const auto cube = FindContent(*scenes().EditScene(), "scene/cube").asHandleOf<tamrixcore::Node>();
  ASSERT_TRUE(cube);

  // The name is set on the node directly and not by a command, so the rename adds nothing to the
  // history and has to be reversed by hand below.
  cube->SetName("box");
  const CommandOutcome gone = variable(kComponent);
  EXPECT_TRUE(gone.raised) << "the old name leads nowhere";
  ASSERT_TRUE(gone.answer.asString());
  EXPECT_NE(gone.answer.asString()->find("nothing under 'scene/cube/BlueprintComponent'"), std::string::npos)
      << *gone.answer.asString();
  const CommandOutcome renamed = variable("scene/box/BlueprintComponent");
  ASSERT_FALSE(renamed.raised) << value::ToText(renamed.answer);
  cube->SetName("cube");

  // The blueprint class undone: the component holds no blueprint, then a new one.
  const auto before = Graph();
  // Three steps: the variable made under the name box, the one made under cube, and then the
  // fixture's class command. The failed command in between added none. The component itself stays.
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  ASSERT_FALSE(Graph());
  const CommandOutcome none = variable(kComponent);
  EXPECT_TRUE(none.raised);
  ASSERT_TRUE(none.answer.asString());
  EXPECT_NE(none.answer.asString()->find("holds no blueprint"), std::string::npos) << *none.answer.asString();
  ASSERT_FALSE(Do("add_blueprint_class_command", {Value(kComponent), Value(bd::BlueprintScriptPath)}).raised);
  // The old pointer still owns the first blueprint, so the new one cannot take over its address
  // and the comparison really tells two objects apart.
  ASSERT_NE(Graph(), before);
  const CommandOutcome fresh = variable(kComponent);
  ASSERT_FALSE(fresh.raised) << value::ToText(fresh.answer);
  auto count = [](const value::Table& list) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : list) ++n;
    return n;
  };
  EXPECT_EQ(count(*Graph()->bluePrintVariableList), 1u) << "the new blueprint took the variable";

  // The component deleted and made again on the same node.
  ASSERT_TRUE(cube->DeleteComponent(tamrixcore::CT_BLUEPRINT));
  // The component was removed on the node itself, outside the history, and the command must notice
  // that although the same path worked just before.
  EXPECT_TRUE(variable(kComponent).raised) << "no component under the path";
  // The order is that of SetUp: the component has to exist before a blueprint can be put into it.
  ASSERT_FALSE(Do("create_component_command", {Value("scene/cube"), Value("BlueprintComponent")}).raised);
  ASSERT_FALSE(Do("add_blueprint_class_command", {Value(kComponent), Value(bd::BlueprintScriptPath)}).raised);
  const CommandOutcome again = variable(kComponent);
  ASSERT_FALSE(again.raised) << value::ToText(again.answer);
  // One and not two: the new component's blueprint starts without the variable made in the deleted
  // one.
  EXPECT_EQ(count(*Graph()->bluePrintVariableList), 1u);
}

TEST_F(BlueCommands, BlueCommandHoldsOneConstructorPerExportedOperation) {
  const Value table = Run("return require('window.editor.command.commands.blueprintcomponent.blue_command')");
  const value::Table* t = table.tablePointer();
  ASSERT_TRUE(t);
  // Follows the exported list, so a name added there without a constructor in the module fails
  // here under that name.
  for (std::string_view name : bd::BluePrintExportFtnArray) {
    EXPECT_TRUE(t->get(std::string(name)).tablePointer()) << name;
    // Looking the command up by its full dotted name must give the same value as the module's
    // field, so scripts and named calls reach one constructor.
    EXPECT_EQ(CommandClass(*runtime_, "window.editor.command.commands.blueprintcomponent.blue_command." +
                                          std::string(name)),
              t->get(std::string(name)));
  }
}

}  // namespace
}  // namespace glimmora::editorscripts
