/*
 * Builds small blueprint graphs in an editor-mode runtime, dumps them to the log and compares the
 * captured lines, level included, with the expected text. The fixture installs the libraries and
 * makes an empty graph; a test then adds nodes, links, variables or hand-made records, and a
 * helper runs the dumper under a log capture and hands back the lines in order. Tests look for one
 * line, for the line that follows another, or compare the whole list. Expected text is mostly put
 * together from the uids and names the graph gave out, so nodes must exist before the expectation
 * is written.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/blue_single.h"
#include "blueprint/core/markers.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/graph/pin_records.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint/variable/variable_nodes.h"
#include "blueprint_defined/bluedefined.h"
#include "blueprint_nodes/install.h"
#include "core/global_flags.h"
#include "core/install.h"
#include "core/object_model.h"
#include "core/types/script_types.h"
#include "editor/blueprint/blue_dumper.h"
#include "editor/blueprint/install.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/text_form.h"

namespace glimmora::editor::blueprint {
namespace {

namespace bd = blueprint_defined;
namespace bp = ::glimmora::blueprint;
using corelib::LogLevel;
using value::Value;

// These module paths serve twice: as the argument that picks a node class when a node is added,
// and as the luaPath of hand-made menu entries.
constexpr const char* kTick = "bluecore.bluenodes.event.tick";
constexpr const char* kPrint = "bluecore.bluenodes.utility.print";
constexpr const char* kAdd = "bluecore.math.add";

// A level other than Error or Warning reads "info", so the expected lines tell just three levels
// apart.
const char* LevelName(LogLevel level) {
  return level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warn" : "info";
}

// An editor-mode runtime with the node library and the editor's blueprint tools; a blueprint of it.
class BlueDumperTest : public ::testing::Test {
 protected:
  // The order matters: the core library comes first, then the editor flag, so the node library and
  // the editor tools are installed with the flag already on. The graph is made last, from a
  // runtime that has everything in place.
  void SetUp() override {
    rt->Install(core::kLibrary);
    core::SetFlag(core::kEditorFlag, value::Bool(true));
    rt->Install(blueprint_nodes::kLibrary);
    rt->Install(kLibrary);
    graph = bp::BluePrint::Make();
  }

  // Answers a new dumper by value, wired to the runtime's type registry, node classes and markers,
  // so nothing carries over from one dump to the next.
  BlueDumper Dumper() {
    return BlueDumper(rt->Get<bp::BlueRtti>(), rt->Get<bp::BlueNodeClasses>(), rt->Get<bp::BlueMarkers>());
  }
  // The lines a dump writes, each as "level: text".
  template <class Write>
  std::vector<std::string> Lines(Write write) {
    // The capture has to exist before the callback runs, or the callback's lines would be missed;
    // it ends with this function, after the lines have been copied into plain strings.
    corelib::LogCapture capture;
    write();
    std::vector<std::string> lines;
    for (const corelib::LogCapture::Line& line : capture.Lines())
      lines.push_back(std::string(LevelName(line.level)) + ": " + line.text);
    return lines;
  }
  // Reads the graph member at the time of the call, so a test may replace the graph and dump the
  // new one with the same helper.
  std::vector<std::string> Dump() {
    return Lines([&] { Dumper().Dump(*graph); });
  }
  // Places count from 1, as in script tables. A null list or a place that holds no table gives -1,
  // which then shows up as a wrong uid in a failed comparison instead of a crash.
  static std::int64_t Pin(const value::TablePtr& list, std::int64_t place) {
    value::TablePtr pin = list ? list->rawget(place).asTable() : nullptr;
    return pin ? bp::IntField(*pin, "uid") : -1;
  }
  static std::string Uid(std::int64_t uid) { return std::to_string(uid); }
  // The line after the first line that is `line`, or "" when there is none.
  static std::string After(const std::vector<std::string>& lines, const std::string& line) {
    // The bound is written as i + 1 so that an empty list ends the loop at once, where size() - 1
    // would wrap round. A match on the very last line also answers "", since nothing follows it.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i] == line) return lines[i + 1];
    return {};
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // A borrowed pointer to the runtime that is current when the fixture is constructed; the fixture
  // does not own it.
  runtime::Runtime* rt = &runtime::Current();
  std::shared_ptr<bp::BluePrint> graph;
};

TEST_F(BlueDumperTest, ANewBlueprintWritesItsSixCounts) {
  // This fixes the order of the sections and shows that an empty section still writes its count.
  // UID is the last number handed out: 0 here, and 13 in the small graph at the end, whose last
  // link is number 13.
  EXPECT_EQ(Dump(), (std::vector<std::string>{"info: UID: 0", "info: bluePrintNodeList: 0",
                                              "info: bluePrintEventGraph: 0", "info: bluePrintLinkList: 0",
                                              "info: bluePrintAllList: 0", "info: variable: (total:0)"}));
}

TEST_F(BlueDumperTest, ADataInputWritesTheOutputItIsLinkedToThenItsLiteralOnceUnlinked) {
  const bp::BlueNodePtr a = graph->AddBluePrintNode(Value(kAdd), 0, 0);
  const bp::BlueNodePtr b = graph->AddBluePrintNode(Value(kAdd), 100, 0);
  ASSERT_TRUE(a && b);
  // The link runs from the first output of a to the first input of b, so the dump of b's input has
  // to name a pin of the other node.
  const std::int64_t out = Pin(a->outputs, 1), in = Pin(b->inputs, 1);
  const value::TablePtr link = graph->LinkPinToPin(out, in);
  ASSERT_TRUE(link);
  const bp::PinInfo& info = b->GetPinInfoByPin(*b->inputs->rawget(1).asTable());
  // The expected line is name, argument id, pin uid and type name. The first two and the type come
  // from the class's pin info, the uid from the pin record, so the test holds whatever the node
  // library calls the pin.
  const std::string inputLine = "info:     |---- " + info.name + "," + Uid(info.argId) + "," + Uid(in) + "," +
                                rt->Get<bp::BlueRtti>().GetRealTypeName(info.rtti);
  std::vector<std::string> lines = Dump();
  // A linked input is followed by the uid of the output at the far end, not by the uid of the
  // link.
  EXPECT_EQ(After(lines, inputLine), "info:           |----" + Uid(out));
  EXPECT_TRUE(
      Has(lines, "info: --- " + Uid(bp::IntField(*link, bd::LINK_UID)) + ": " + Uid(out) + " -> " + Uid(in)));

  // The link is deleted before the literal is set, so the same input line is now followed by the
  // literal. 0.5 is written as it stands, and the link count falls back to 0.
  graph->DeleteBlueLink(bp::IntField(*link, bd::LINK_UID));
  graph->SetInputPinLiteral(in, value::Num(0.5));
  lines = Dump();
  EXPECT_EQ(After(lines, inputLine), "info:           |----(literal)0.5");
  EXPECT_TRUE(Has(lines, "info: bluePrintLinkList: 0"));
}

TEST_F(BlueDumperTest, OnlyNodesOfSpecialisedClassesWriteTheirClassAndEveryNodeWritesItsFiveHeadings) {
  const bp::BlueNodePtr add = graph->AddBluePrintNode(Value(kAdd), 0, 0);
  auto variable = graph->CreateVariable();
  ASSERT_TRUE(add && variable);
  // The class is specialised for this one variable: the template path and the variable's own spec
  // data together select it.
  const bp::BlueNodeClassPtr getClass =
      graph->GetContext()->GetNodeClass(bp::kGetVariableTemplate, *variable->GetSpecData());
  ASSERT_TRUE(getClass);
  const bp::BlueNodePtr get = graph->AddBluePrintNode(getClass, 0, 100);
  // A class defined in place, with a name and no pins. It was not reached by a module path, so its
  // node also writes a class line.
  auto bare = bp::BlueNodeClass::Define<bp::BlueNode>();
  bare->SetFunctionName("Bare");
  const bp::BlueNodePtr pinless = graph->AddBluePrintNode(bare, 0, 200);
  ASSERT_TRUE(get && pinless);
  const std::vector<std::string> lines = Dump();
  // rfind with start 0 gives 0 exactly when the text begins with the prefix, so "not 0" means that
  // no class line follows the node's heading.
  EXPECT_NE(After(lines, "info: node " + Uid(add->uid) + "," + add->GetName()).rfind("info: --- class: ", 0),
            0u)
      << "a node of a module path";
  // The class line carries the object id of the class's record, which differs from run to run and
  // is therefore asked for here.
  EXPECT_EQ(After(lines, "info: node " + Uid(get->uid) + "," + get->GetName()),
            "info: --- class: " + core::GetObjectID(getClass->record().get()));
  const auto at = std::find(lines.begin(), lines.end(), "info: node " + Uid(pinless->uid) + ",Bare");
  ASSERT_NE(at, lines.end());
  // Counting from the node's heading at 0, the class line is at 1 and the five headings at 2 to 6;
  // the end, 7, is exclusive. The range stays inside the list because the later sections, such as
  // the event graph count, follow the last node.
  EXPECT_EQ(std::vector<std::string>(at + 2, at + 7),
            (std::vector<std::string>{"info: --- input ", "info: --- output ", "info: --- exeInput ",
                                      "info: --- execOutput ", "info: --- group "}))
      << "after its class line";
}

TEST_F(BlueDumperTest, TheUidTableNamesNodesAndPinsAndMarksPinsTheirOwnerDoesNotHold) {
  const bp::BlueNodePtr add = graph->AddBluePrintNode(Value(kAdd), 0, 0);
  ASSERT_TRUE(add);
  const value::TablePtr input = add->inputs->rawget(1).asTable();
  const std::string pinName = add->GetPinInfoByPin(*input).name;
  // A stray record of one of the node's pins, and a pin whose node left the graph.
  value::TablePtr stray = value::Table::Make();
  // A shallow copy keeps the fields that name the owner and the pin, so the stray still resolves
  // to the add node and to the pin's name. The new uid must be set after the copy, which would
  // otherwise overwrite it.
  for (const auto& [key, field] : *input) stray->rawset(key, field);
  stray->rawset("uid", value::Int(900));
  // 900 and 901 lie far above the few uids this graph has handed out, so the records put in by
  // hand replace nothing.
  graph->bluePrintAllList[900] = Value(stray);
  value::TablePtr orphan = value::Table::Make();
  orphan->rawset("uid", value::Int(901));
  // No node has uid 777. With no owner there is no class to take the pin's name from, so the name,
  // the node and the node's uid are all written as nil.
  orphan->rawset("nodeUid", value::Int(777));
  orphan->rawset("pinType", value::Int(bd::PIN_DATA_INPUT));
  orphan->rawset("argId", value::Int(1));
  graph->bluePrintAllList[901] = Value(orphan);
  const std::vector<std::string> lines = Dump();
  EXPECT_TRUE(Has(lines, "info: --- " + Uid(add->uid) + ":  node," + add->GetName()));
  EXPECT_TRUE(Has(lines, "info: --- " + Uid(bp::IntField(*input, "uid")) + ":  pin," + pinName));
  // The stray's line still gives the pin's name, then the mark and the owner's name and uid, so a
  // reader can tell which node the record claims to belong to.
  EXPECT_TRUE(Has(lines, "info: --- 900:  pin," + pinName + " [invalid pin][node:" + add->GetName() + "," +
                             Uid(add->uid) + "]"));
  EXPECT_TRUE(Has(lines, "info: --- 901:  pin,nil [invalid pin][node:nil,nil]"));
}

TEST_F(BlueDumperTest, TheSelfMarkerIsCheckedAgainstTheHostType) {
  const bp::BlueNodePtr print = graph->AddBluePrintNode(Value(kPrint), 0, 0);
  ASSERT_TRUE(print);
  const std::int64_t content = Pin(print->inputs, 1);
  // The literal and its flag are written straight into the pin record. The content input is of the
  // any type, which does not match the self marker, so the dump writes an error line where the
  // literal would stand.
  graph->GetPinById(content)->rawset("literal", Value(rt->Get<bp::BlueMarkers>().BlueSelf()));
  graph->GetPinById(content)->rawset("useLiteral", value::Bool(true));
  const std::vector<std::string> lines = Dump();
  EXPECT_TRUE(Has(lines, "error:           |----(literal)(self not match)")) << "an any-type pin is no node";
}

TEST_F(BlueDumperTest, ReferenceNodesNoteTheirReferenceAfterEachOutputAndSayWhenItIsLost) {
  struct Case {
    std::int64_t nodeType;
    const char* field;
    const char* lost;
    const char* held;
  };
  // The lost text is a whole line at error level. The held text is just the start of an info line;
  // the reference's text and a closing bracket are added when it is compared.
  const Case cases[] = {
      {bd::COMPONENT_NODE, "comp", "error:           (Err:component is lost)",
       "info:           (component ref "},
      {bd::REF_NODE, "refNode", "error:           (Err:node is lost)", "info:           (node ref "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // A new graph for each case keeps the previous case's node out of the dump.
    graph = bp::BluePrint::Make();
    auto cls = bp::BlueNodeClass::Define<bp::BlueNode>();
    cls->SetFunctionType(c.nodeType);
    // The output has to be registered on the class before the node is added, because the test
    // reads the pin from the finished node. Its place is 1, its name "out" and its type FloatType,
    // which gives the "out,1," and ",FloatType" of the expected line.
    cls->RegisterOutput(
        1, Value(std::static_pointer_cast<value::Table>(core::types::ScriptTypes().FloatType)), "out");
    const bp::BlueNodePtr node = graph->AddBluePrintNode(cls, 0, 0);
    ASSERT_TRUE(node);
    const std::string output = "info:     |---- out,1," + Uid(Pin(node->outputs, 1)) + ",FloatType";
    EXPECT_EQ(After(Dump(), output), c.lost);
    value::TablePtr referenced = value::Table::Make();
    // The reference is a field of the node, not of its class. An empty table is enough: the dump
    // writes the table's own text after "component ref" or "node ref".
    node->rawset(c.field, Value(referenced));
    EXPECT_EQ(After(Dump(), output), c.held + value::ToText(Value(referenced)) + ")");
  }
}

TEST_F(BlueDumperTest, AnArrayDefaultWritesEachWrappedElementAndStopsAtOneThatIsNoWrapper) {
  auto first = graph->CreateVariable();
  auto second = graph->CreateVariable();
  ASSERT_TRUE(first && second);
  // The element type and the array flag are set before the default item is made, so the item is a
  // wrapper for a number.
  first->SetBaseRttiName(Value("FloatType"));
  first->SetIsArray(true);
  value::TablePtr item = first->_CreateDefaultItem();
  ASSERT_TRUE(item);
  item->rawset("value", value::Num(2.5));
  // The list mixes a real wrapper holding 2.5 with a bare 7. The first is written by its value
  // field; the second is a number and not a wrapper, so it ends the dump.
  first->SetDefault(Value(value::Table::List({Value(item), value::Num(7)})));
  const std::vector<std::string> lines = Lines([&] { Dumper().DumpVariable(*graph); });
  // The total counts both variables, although the second one is never reached.
  EXPECT_EQ(lines.front(), "info: variable: (total:2)");
  EXPECT_TRUE(Has(lines, "info: --- default:(array) "));
  EXPECT_EQ(After(lines, "info: ------1---: "), "info: --------- 2.5");
  EXPECT_EQ(After(lines, "info: ------2---: "), "error: array item must be ArrayItemWrap");
  EXPECT_EQ(lines.back(), "error: array item must be ArrayItemWrap") << "the dump stops there";
  EXPECT_FALSE(Has(lines, "info: --- name: " + second->GetName()));
}

TEST_F(BlueDumperTest, TheMenuDumpsWalkTheirTreesAndStopAtAClassWithoutPinInfos) {
  const std::shared_ptr<bp::BlueContext>& context = graph->GetContext();
  context->myContextNodeAll = value::Table::Make();
  context->myContextNodeClassify = value::Table::Make();
  // An empty tree still writes its root line, at warning level.
  EXPECT_EQ(Lines([&] { Dumper().DumpClassifyContext(*context); }),
            (std::vector<std::string>{"warn: |    |    Root"}));

  auto entry = [](const char* path, const char* name) {
    value::TablePtr e = value::Table::Make();
    e->rawset("luaPath", Value(path));
    e->rawset("blueNodeName", Value(name));
    e->rawset("blueNodeType", value::Int(2));
    return Value(e);
  };
  value::TablePtr sub = value::Table::List({entry(kTick, "tick")});
  // A folder is one table: its entries sit at places 1, 2 and so on, and its sub-folders under
  // their names. Here top holds the tick entry at 1 and the folder "events".
  value::TablePtr top = value::Table::List({entry(kTick, "tick")});
  top->rawset("events", Value(sub));
  context->myContextNodeAll->rawset("bluecore", Value(top));
  std::vector<std::string> lines = Lines([&] { Dumper().DumpContext(*context); });
  ASSERT_GE(lines.size(), 4u);
  // An entry's name is a warning line and its details are info lines. The three bars belong to an
  // entry directly in a top folder; the same entry inside "events" gets a fourth.
  EXPECT_EQ(lines[0], "warn: |    |    |----NodeName:tick");
  EXPECT_EQ(lines[1], "info: |    |    |    NodeType:2");
  EXPECT_EQ(lines[2], std::string("info: |    |    |    NodeClass:") + kTick);
  EXPECT_TRUE(Has(lines, "info: |    |    |----events"))
      << "the sub-folder's name after the folder's entries";
  EXPECT_TRUE(Has(lines, "warn: |    |    |    |----NodeName:tick")) << "its contents one level deeper";
  EXPECT_TRUE(Has(lines, "info: |    |    |    ^ pinType: exe_out"));

  // The menu holds the same table as sub, so entries pushed now are part of the next dump. The
  // first of the two names a path with no class and the second a good one, which shows that the
  // walk ends at the error and does not skip past it.
  sub->push(entry("bluecore.nowhere.none", "lost"));
  sub->push(entry(kTick, "after"));
  lines = Lines([&] { Dumper().DumpContext(*context); });
  EXPECT_EQ(lines.back(), "error: nodeClass error ");
  EXPECT_FALSE(Has(lines, "warn: |    |    |    |----NodeName:after"));
}

TEST_F(BlueDumperTest, TheClassificationDumpListsTypesWithTheClassesCurrentNames) {
  const std::shared_ptr<bp::BlueContext>& context = graph->GetContext();
  value::TablePtr e = value::Table::Make();
  e->rawset("luaPath", Value(kTick));
  // The name stored in the entry differs on purpose from the class's present name, so the dump can
  // pass only by looking the class up through luaPath.
  e->rawset("blueNodeName", Value("an old name"));
  value::TablePtr inputs = value::Table::Make();
  // The tree is built from the inside out: directories, then "event", then the output side, then
  // the pin type's name, then the list of entries. The expected lines go down the same steps.
  inputs->rawset("ExecPinType", Value(value::Table::List({Value(e)})));
  value::TablePtr folder = value::Table::Make();
  folder->rawset(bd::BLUE_MGR_OUTPUT, Value(inputs));
  value::TablePtr dirs = value::Table::Make();
  dirs->rawset("event", Value(folder));
  context->myContextNodeClassify = value::Table::Make();
  context->myContextNodeClassify->rawset(bd::BLUE_MGR_DIR, Value(dirs));
  const std::string name = rt->Get<bp::BlueNodeClasses>().Lookup(kTick)->nodeName;
  EXPECT_EQ(Lines([&] { Dumper().DumpClassifyContext(*context); }),
            (std::vector<std::string>{"warn: |    |    Root", "warn: |    |    |    event",
                                      "info: |    |    |     out: ", "info: |    |    |    |----ExecPinType",
                                      "info: |    |    |    |        " + name}));
}

TEST_F(BlueDumperTest, BlueSingleAnswersTheModuleWhichScriptsCall) {
  const Value dumper = rt->Get<bp::BlueSingle>().GetDumper();
  ASSERT_TRUE(dumper.tablePointer());
  // Asking twice must give an equal value, so scripts and C++ code share one module table.
  EXPECT_EQ(dumper, rt->Get<bp::BlueSingle>().GetDumper());
  for (const char* name : {"dump", "dumpVariable", "dumpContext", "dumpClassifyContext"})
    EXPECT_TRUE(dumper.tablePointer()->rawget(name).isFunction()) << name;
  // The script can reach the graph only through a global, so it is set before the chunk runs.
  rt->Get<script::ScriptHost>().SetGlobal("graph", Value(graph));
  const std::vector<std::string> lines = Lines([&] {
    // The script hands the graph to dumpClassifyContext, where the C++ method takes the context;
    // the root line expected below shows that the script function accepts a blueprint.
    const script::CompileResult compiled = rt->Get<script::ScriptHost>().CompileText(
        "=test", "local d = require('bluedumper') d.dump(graph) d.dumpClassifyContext(graph)");
    // An assertion that fails in here leaves just the lambda; the test goes on to the expectations
    // with the lines captured so far.
    ASSERT_TRUE(compiled.ok()) << compiled.error;
    rt->Get<script::ScriptHost>().Run(compiled.chunk);
  });
  EXPECT_TRUE(Has(lines, "info: UID: 0"));
  EXPECT_TRUE(Has(lines, "info: variable: (total:0)"));
  EXPECT_TRUE(Has(lines, "warn: |    |    Root"));
}

// A small graph: the tick event runs one print, which runs another; the first prints "hello"; one
// array variable of numbers holds 1.5.
TEST_F(BlueDumperTest, ASmallGraphIsWrittenLineByLineWithItsLevels) {
  // The order of these calls fixes the numbers in the expected text. A node takes a uid and then
  // its pins take theirs: tick is 1 with pins 2 and 3, the first print 4 with 5 to 7, the second 8
  // with 9 to 11. The links come next, as 12 and 13.
  const bp::BlueNodePtr tick = graph->AddBluePrintNode(Value(kTick), 0, 0);
  const bp::BlueNodePtr first = graph->AddBluePrintNode(Value(kPrint), 100, 0);
  const bp::BlueNodePtr second = graph->AddBluePrintNode(Value(kPrint), 200, 0);
  ASSERT_TRUE(tick && first && second);
  ASSERT_TRUE(graph->LinkPinToPin(Pin(tick->execOutputs, 1), Pin(first->execInputs, 1)));
  ASSERT_TRUE(graph->LinkPinToPin(Pin(first->execOutputs, 1), Pin(second->execInputs, 1)));
  graph->SetInputPinLiteral(Pin(first->inputs, 1), Value("hello"));
  // The variable takes no number from the graph's counter: it is created after link 13, and the
  // dump still says UID 13.
  auto numbers = graph->CreateVariable();
  numbers->SetBaseRttiName(Value("FloatType"));
  numbers->SetIsArray(true);
  value::TablePtr item = numbers->_CreateDefaultItem();
  item->rawset("value", value::Num(1.5));
  numbers->SetDefault(Value(value::Table::List({Value(item)})));
  // Execution pins are written without a type, and a linked one is followed by the pin at the
  // other end, so link 12 appears as 6 under pin 3 and as 3 under pin 6. Pin 11 is unlinked and
  // has no such line. The uid table has 11 rows, three nodes and eight pins; links are not in it.
  const std::vector<std::string> golden = {
      "info: UID: 13",
      "info: bluePrintNodeList: 3",
      "info: node 1,_OnTick",
      "info: --- input ",
      "info: --- output ",
      "info:     |---- deltaTime,1,2,FloatType",
      "info: --- exeInput ",
      "info: --- execOutput ",
      "info:     |---- Update,1,3",
      "info:           |----6",
      "info: --- group ",
      "info: node 4,Print",
      "info: --- input ",
      "info:     |---- content,1,5,AnyType",
      "info:           |----(literal)hello",
      "info: --- output ",
      "info: --- exeInput ",
      "info:     |---- exec,1,6",
      "info:           |----3",
      "info: --- execOutput ",
      "info:     |---- exec,1,7",
      "info:           |----10",
      "info: --- group ",
      "info:     |---- default",
      "info:           |----5",
      "info: node 8,Print",
      "info: --- input ",
      "info:     |---- content,1,9,AnyType",
      "info:           |----(literal)Object n/a",
      "info: --- output ",
      "info: --- exeInput ",
      "info:     |---- exec,1,10",
      "info:           |----7",
      "info: --- execOutput ",
      "info:     |---- exec,1,11",
      "info: --- group ",
      "info:     |---- default",
      "info:           |----9",
      "info: bluePrintEventGraph: 1",
      "info: --- 1,_OnTick",
      "info: bluePrintLinkList: 2",
      "info: --- 12: 3 -> 6",
      "info: --- 13: 7 -> 10",
      "info: bluePrintAllList: 11",
      "info: --- 1:  node,_OnTick",
      "info: --- 2:  pin,deltaTime",
      "info: --- 3:  pin,Update",
      "info: --- 4:  node,Print",
      "info: --- 5:  pin,content",
      "info: --- 6:  pin,exec",
      "info: --- 7:  pin,exec",
      "info: --- 8:  node,Print",
      "info: --- 9:  pin,content",
      "info: --- 10:  pin,exec",
      "info: --- 11:  pin,exec",
      "info: variable: (total:1)",
      "info: ",
      "info: --- name: V_1",
      "info: --- hash: " + core::GetObjectID(numbers.get()),
      "info: --- rtti: AnyArrayType",
      "info: --- base_rtti_name: FloatType",
      "info: --- base_rtti: FloatType",
      "info: --- is_array: true",
      "info: --- is_private: true",
      "info: --- is_const: nil",
      "info: --- is_final: nil",
      "info: --- tips: nil",
      "info: --- default:(array) ",
      "info: ------1---: ",
      "info: --------- 1.5",
  };
  // The whole list is compared, so a change in order, level, spacing or line count fails here.
  EXPECT_EQ(Dump(), golden);
}

}  // namespace
}  // namespace glimmora::editor::blueprint
