// A blueprint stored in a scene bundle and read back: its nodes, links, variables (a plain value, a
// maths value, a list and a scene-node reference), a custom event, an event dispatcher, a dynamic
// any-type node and specialised variable nodes come back, compile and run as before, and read alike
// from the bundle file and from its memory form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "blueprint/core/type_queries.h"
#include "blueprint/graph/any_type_node.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/custom_event_node.h"
#include "blueprint/members/func_inst_node.h"
#include "blueprint/members/reference_nodes.h"
#include "blueprint/reading/blueprint_reading.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint/variable/variable_nodes.h"
#include "bundle_loading/bundle_loader.h"
#include "core/bundle/attribute_map.h"
#include "core/bundle/bundle_system.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "engine/layer/tamrixengine.h"
#include "engine/scene/scene_extension.h"
#include "nodes_support/graph_description.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using value::Value;

// Hands its input on, whatever its type: an any-type node whose pins take the type of their link.
class Echo : public BlueAnyTypeNode {
 public:
  // Pin positions count from 1, so InputAt(args, 1) is the first input; the single value returned
  // becomes output 1.
  value::Values _OnUpdate(const value::Values& args) override { return {InputAt(args, 1)}; }
};

// A step that reports its compile ("compiled <tag>", the literal of input 1) and fails it for "fail".
class CompileProbe : public BlueNode {
 public:
  // The tag is taken from the pin's literal, since no values flow while a graph compiles. The line
  // is logged before the result is decided, so a failing probe shows up too: the tag "fail" logs
  // "compiled fail" and then returns false.
  bool _OnCompile() override {
    value::TablePtr pin = inputs->rawget(1).asTable();
    const std::string tag = pin ? value::ToText(pin->rawget("literal")) : std::string();
    core::LOG("compiled " + tag);
    return tag != "fail";
  }
};

// A read value in words: nodes by name, plain records member by member, functions by kind.
std::string Brief(const Value& value, int depth = 0) {
  // Nodes are tried before tables and cut down to their names, so a node of the original and its
  // read counterpart give the same text.
  if (auto node = value.asHandleOf<tamrixcore::Node>()) return "->" + node->GetName();
  if (value.isFunction()) return "function";
  const value::Table* table = value.tablePointer();
  if (!table) return value::ToText(value);
  // The limit keeps the text short and ends the walk on tables that lead back to themselves. From
  // the default 0, tables at depths 0, 1 and 2 are spelled out and deeper ones become "{...}". A
  // caller can start below zero to see more: -8 allows eight further levels.
  if (depth > 2) return "{...}";
  std::string out = "{";
  // Members appear in the table's own order, so two equal texts also mean that the members were
  // met in the same order.
  for (const auto& [key, member] : *table) out += value::ToText(key) + ":" + Brief(member, depth + 1) + " ";
  return out + "}";
}

// What a read blueprint holds and how it ran: nodes with their pins, links, variables, member
// functions, custom events, dispatchers.
std::string Described(const std::shared_ptr<BluePrint>& graph) {
  // A missing graph still yields a text, so a comparison or a failure message can show it.
  if (!graph) return "no blueprint";
  std::string out = "uid " + std::to_string(graph->_UID) + (graph->IsCompileSuccess() ? " compiled" : "") +
                    (graph->IsRunning() ? " running" : "") + " value " + Brief(graph->rawget("value"));
  for (const auto& [key, value] : *graph->GetBlueNodeList()) {
    auto node = std::dynamic_pointer_cast<BlueNode>(value.asTable());
    if (!node) continue;
    // The path goes through Brief because it is not always a string: a variable node carries a
    // class record here.
    out += "\nnode " + value::ToText(key) + " " + Brief(node->luaPath);
    for (const value::TablePtr& pins : {node->inputs, node->outputs, node->execInputs, node->execOutputs})
      for (const auto& [position, pin] : *pins)
        if (const value::Table* record = pin.tablePointer())
          out += " " + Brief(pin) + " type " + value::ToText(node->GetPinRtti(*record));
  }
  for (const auto& [key, link] : *graph->GetLinkList()) out += "\nlink " + Brief(link);
  for (const auto& [key, value] : *graph->bluePrintVariableList)
    if (auto variable = std::dynamic_pointer_cast<BlueVariableInfo>(value.asTable()))
      out += "\nvariable " + variable->GetName() + " " + Brief(variable->GetDefault());
  // Functions are given by name, id and number of nodes only; DescribedFunction goes into their
  // contents.
  for (const auto& [key, value] : *graph->GetBlueFtnList())
    if (auto function = std::dynamic_pointer_cast<BlueFunction>(value.asTable()))
      out += "\nfunction " + function->GetName() + " " + std::to_string(function->GetFuncId()) + " nodes " +
             std::to_string(function->GetBlueNodeList()->count());
  for (const auto& event : graph->GetCustomEventNodes())
    out += "\nevent " + event->GetEventName().value_or("");
  for (const auto& [key, value] : *graph->GetEventDispatchers())
    if (auto dispatcher = std::dynamic_pointer_cast<BlueEventDispatcher>(value.asTable()))
      out += "\ndispatcher " + value::ToText(key) + " args " +
             std::to_string(dispatcher->_inputInfoArray->length());
  return out;
}

// Holds the tools for two kinds of check. RoundTrip returns the read scene itself, for tests that
// look at single objects, while Loaded reduces a load to text, so that two ways of loading can be
// compared as a whole. SceneWith puts a graph on a node named "host", and Host and GraphOf find
// the same pair again in whichever scene they are given.
class SceneRoundTrip : public testing::GraphTest {
 protected:
  SceneRoundTrip() {
    engine::tamrixengine(runtime::Current());
    const std::string group(BlueAnyTypeNode::DEFAULT_GROUP);
    // Echo and the probe are registered for the runtime of each test, because tests add them by
    // path and the load has to make them again from what was stored. Both pins of Echo are put
    // into the default group of the any-type node.
    BlueNodeClassPtr echo = BlueNodeClass::Define<Echo>(std::nullopt, BlueAnyTypeNode::BaseRecord());
    echo->nodeName = "Echo";
    echo->RegisterInput(1, Value(c.AnyType), "value", "", {}, {}, group);
    echo->RegisterOutput(1, Value(c.AnyType), "value", "", {}, group);
    rt->Get<BlueNodeClasses>().Register("tests.nodes.echo", echo);
    BlueNodeClassPtr probe = BlueNodeClass::Define<CompileProbe>();
    probe->RegisterInput(1, Value(c.StringType), "tag", "", Value(""));
    probe->RegisterExecInput(1, "in");
    rt->Get<BlueNodeClasses>().Register("tests.nodes.compile_probe", probe);
  }
  // A blueprint on `node` whose start chain holds a compile probe tagged `tag`.
  std::shared_ptr<BluePrint> ProbedGraphOn(const tamrixcore::NodePtr& node, const std::string& tag) {
    auto graph = BluePrint::Make();
    BlueNodePtr start = graph->AddBluePrintNode(Value("bluecore.bluenodes.event.start"), 0, 0);
    BlueNodePtr probe = graph->AddBluePrintNode(Value("tests.nodes.compile_probe"), 0, 0);
    Link(graph, start->execOutputs, 1, probe->execInputs, 1);
    graph->SetInputPinLiteral(PinUid(probe->inputs, 1), Value(tag));
    auto component = std::static_pointer_cast<tamrixcore::ScriptComponent>(
        node->CreateComponent(tamrixcore::CT_BLUEPRINT));
    component->AddInstance(blueprint_defined::BlueprintInstanceKey, Value(graph));
    return graph;
  }
  // The tests leave their scenes to this reset; only Loaded deletes the scene it made.
  ~SceneRoundTrip() override { rt->Get<tamrixcore::Engine>().Reset(); }

  // A scene whose node "host" holds the blueprint `graph`.
  tamrixcore::ScenePtr SceneWith(const std::shared_ptr<BluePrint>& graph) {
    tamrixcore::ScenePtr scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("original");
    tamrixcore::NodePtr host = scene->CreateNode(tamrixcore::CT_NODE);
    host->SetName("host");
    // set_position works on this transform and Position reads it, so a host without one could not
    // be used in the movement checks.
    host->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto component = std::static_pointer_cast<tamrixcore::ScriptComponent>(
        host->CreateComponent(tamrixcore::CT_BLUEPRINT));
    // The graph learns its host before it is stored. After a load the same member must hold the
    // host of the read scene, which the first test checks.
    graph->rawset("Node", Value(host));
    component->AddInstance(blueprint_defined::BlueprintInstanceKey, Value(graph));
    return scene;
  }
  // The host is looked up by name, so the same call serves the original and the read scene. The
  // first match wins, and a scene without such a node gives null.
  static tamrixcore::NodePtr Host(const tamrixcore::ScenePtr& scene) {
    for (const tamrixcore::NodePtr& node : scene->GetRootNode()->Subtree())
      if (node->GetName() == "host") return node;
    return nullptr;
  }
  // A null host, a missing component and an instance that is no blueprint all give null, so the
  // result of Host can be passed straight in and checked once afterwards.
  static std::shared_ptr<BluePrint> GraphOf(const tamrixcore::NodePtr& host) {
    auto component =
        host ? host->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_BLUEPRINT) : nullptr;
    if (!component) return nullptr;
    return std::dynamic_pointer_cast<BluePrint>(
        component->Instances()->rawget(blueprint_defined::BlueprintInstanceKey).asTable());
  }
  // Expects a node that has a transform component, as SceneWith gives to the host; the lookup is
  // not checked here.
  static maths::vector3 Position(const tamrixcore::NodePtr& host) {
    return host->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM)->GetLocalPosition();
  }
  // Writes the scene and reads it back as a new scene, outside the editor (so the load compiles
  // and starts the blueprints it read).
  tamrixcore::ScenePtr RoundTrip(const tamrixcore::ScenePtr& scene) {
    auto& system = rt->Get<core::bundle::BundleSystem>();
    const Value bytes = system.Serialize(Value(scene));
    EXPECT_TRUE(bytes.isString());
    // The file name is the same on each call, so a second round trip in one test overwrites the
    // first file, which has been read by then. If serializing failed, an empty file is written and
    // the load is still tried.
    const std::string path = dir.Write("blueprint.bundle", bytes.isString() ? *bytes.asString() : "");
    bundle_loading::BundleLoader& loader = rt->Get<bundle_loading::BundleLoader>();
    bundle_loading::LoadResult result =
        loader.DeserializeFromPath(path, core::bundle::DeserializeMode::Scene);
    EXPECT_TRUE(result.ok());
    return result.scene.asHandleOf<tamrixcore::Scene>();
  }
  // The outcome of one load as plain text: the described graph, the cleaned log lines and the
  // host's position. It holds nothing of the scene, so it can be compared after the scene is
  // deleted. When no scene came back, only the log is filled.
  struct Load {
    std::string graph;
    std::vector<std::string> log;
    std::string position;
  };
  // Loads a read scene from `load`, runs it one frame and describes its host's blueprint.
  Load Loaded(const std::function<bundle_loading::LoadResult()>& load, const std::string& path) {
    // Clearing the log first ties the copied lines to this load. They are copied before the scene
    // is updated, so messages of the frame are not part of the comparison.
    log.Clear();
    bundle_loading::LoadResult result = load();
    Load out;
    for (const auto& line : log.Lines()) {
      std::string text = line.text;
      // Only the first mention of the path in a line is replaced, which makes lines that name the
      // file independent of the temporary directory.
      if (auto at = text.find(path); at != std::string::npos) text.replace(at, path.size(), "the bundle");
      // Addresses and the count of blueprints made differ from one load to the next.
      text = std::regex_replace(text, std::regex("0x[0-9a-f]+|displayIndex --- [0-9]+"), "#");
      out.log.push_back(text);
    }
    auto scene = result.ok() ? result.scene.asHandleOf<tamrixcore::Scene>() : nullptr;
    if (!scene) return out;
    // A read scene starts inactive, so without this the frame below would not show the graph at
    // work.
    scene->GetRootNode()->SetActive(true);
    engine::Update(scene, 0.1);
    tamrixcore::NodePtr host = Host(scene);
    out.graph = Described(GraphOf(host));
    out.position = host ? Brief(Value(Position(host))) : "no host";
    // The scene goes only after the graph and the position have been turned into text, and before
    // the next load makes its own.
    rt->Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
    return out;
  }
  // The array flag is set before the default, so a list reaches a variable that is already marked
  // as an array. The graph chooses the name itself; callers that need it ask the returned
  // variable.
  BlueVariableInfoPtr Variable(const std::shared_ptr<BluePrint>& graph, const char* type, const Value& value,
                               bool array = false) {
    BlueVariableInfoPtr variable = graph->_AddVariableEd(type);
    if (array) variable->SetIsArray(true);
    variable->SetDefault(value);
    return variable;
  }
  // A getter is not added by a path of its own. Its class is made from the getter template and a
  // small record that names the variable, and the node is then added from that class. The record
  // refers to the variable by name, so the name must be settled before this call.
  BlueNodePtr GetNode(const std::shared_ptr<BluePrint>& graph, const BlueVariableInfoPtr& variable) {
    value::TablePtr spec = value::Table::Make();
    spec->rawset(blueprint_defined::RefVarName, Value(variable->GetName()));
    return graph->AddBluePrintNode(graph->GetContext()->ClassOfStoredNode(kGetVariableTemplate, *spec), 0, 0);
  }
  // Goes from an output position to an input position, both counted from 1. ASSERT_TRUE needs a
  // method that returns void, and it leaves this helper only; the calling test carries on with the
  // failure recorded.
  void Link(const std::shared_ptr<BluePrint>& graph, const value::TablePtr& from, std::int64_t out,
            const value::TablePtr& to, std::int64_t in) {
    ASSERT_TRUE(graph->LinkPinToPin(PinUid(from, out), PinUid(to, in)));
  }

  ::glimmora::testing::TempDir dir;
};

// Builds one graph with every kind of content this test follows, sends it through a bundle and
// compares the parts one by one. Afterwards the original and the read graph both run a frame, so
// that equal structure is also shown to mean equal behaviour.
TEST_F(SceneRoundTrip, AStoredBlueprintComesBackAndBehavesAsBefore) {
  auto graph = BluePrint::Make();
  // The scene is made before the variables, because the fourth variable takes the host node as its
  // default.
  tamrixcore::ScenePtr scene = SceneWith(graph);
  BlueVariableInfoPtr speed = Variable(graph, "FloatType", value::Num(2.0));
  BlueVariableInfoPtr offset = Variable(graph, "vector3", Value(maths::vector3(1.0f, 2.0f, 3.0f)));
  Variable(graph, "FloatType", Value(value::Table::List({value::Num(1.0), value::Num(5.0)})), true);
  Variable(graph, "Node", Value(Host(scene)));
  BlueNodePtr start = graph->AddBluePrintNode(Value("bluecore.bluenodes.event.start"), 0, 0);
  BlueNodePtr move = graph->AddBluePrintNode(Value("bluecore.engine.set_position"), 0, 0);
  BlueNodePtr store = graph->AddBluePrintNode(Value("bluecore.engine.set_member"), 0, 0);
  BlueNodePtr sum = graph->AddBluePrintNode(Value("bluecore.math.add"), 0, 0);
  BlueNodePtr echo = graph->AddBluePrintNode(Value("tests.nodes.echo"), 0, 0);
  BlueNodePtr getSpeed = GetNode(graph, speed), getOffset = GetNode(graph, offset);
  Link(graph, start->execOutputs, 1, move->execInputs, 1);
  // The steps run in the order start, move, store. The sum, the echo and the getters are not on
  // this chain; their values are drawn in through the data links.
  Link(graph, move->execOutputs, 1, store->execInputs, 1);
  // The target is the BlueSelf marker and not a particular node, so the read graph has to move the
  // read host while the original moves its own.
  graph->SetInputPinLiteral(PinUid(move->inputs, 1), Value(Markers().BlueSelf()));
  Link(graph, getOffset->outputs, 1, move->inputs, 2);
  // Echo gets its input link first, so it has taken the float type of the variable before its
  // output is linked to the sum.
  Link(graph, getSpeed->outputs, 1, echo->inputs, 1);
  Link(graph, echo->outputs, 1, sum->inputs, 1);
  graph->SetInputPinLiteral(PinUid(sum->inputs, 2), value::Num(1.0));
  Link(graph, sum->outputs, 1, store->inputs, 2);
  BlueNodePtr custom = graph->CreateCustomEventNodeEd(0, 0, "CustomEvent_Ping");
  ASSERT_TRUE(custom);
  graph->AddArgForCustomEventEd(custom->uid);
  const std::int64_t dispatcher = graph->CreateEventDispatcherEd();
  graph->AddArgForEventDispatcherEd(dispatcher);
  std::shared_ptr<BlueFunction> function = graph->CreateFunction();
  ASSERT_TRUE(function);
  // The type that the link gave to the echo is noted before storing, to be compared with the type
  // of the read pin further down.
  const Value echoType = echo->GetPinRtti(*echo->inputs->rawget(1).asTable());

  tamrixcore::ScenePtr loaded = RoundTrip(scene);
  ASSERT_TRUE(loaded);
  tamrixcore::NodePtr host = Host(loaded);
  std::shared_ptr<BluePrint> read = GraphOf(host);
  ASSERT_TRUE(read);
  // The read graph must be a new object; otherwise the comparisons that follow would hold a graph
  // against itself.
  EXPECT_NE(read, graph);
  EXPECT_EQ(read->rawget("Node"), Value(host)) << "the read blueprint wakes on its node";
  EXPECT_EQ(read->GetBlueNodeList()->count(), graph->GetBlueNodeList()->count());
  EXPECT_EQ(read->GetLinkList()->count(), graph->GetLinkList()->count());
  EXPECT_EQ(read->_UID, graph->_UID);
  // The load has already compiled the graph, so this asks for the result and compiles nothing. The
  // error text of the graph is added to the failure message.
  ASSERT_TRUE(read->IsCompileSuccess()) << read->GetErrorMessage().value_or("");
  EXPECT_TRUE(read->IsRunning());

  // Variables in each default form.
  ASSERT_EQ(read->bluePrintVariableList->count(), 4u);
  // Collecting the defaults by name makes the checks independent of the order of the list. The
  // names V_1 to V_4 follow the order in which the variables were added above.
  std::map<std::string, Value> defaults;
  for (const auto& [key, value] : *read->bluePrintVariableList)
    if (auto v = std::dynamic_pointer_cast<BlueVariableInfo>(value.asTable()))
      defaults[v->GetName()] = v->GetDefault();
  EXPECT_EQ(defaults["V_1"], value::Num(2.0));
  EXPECT_EQ(defaults["V_2"], Value(maths::vector3(1.0f, 2.0f, 3.0f)));
  ASSERT_TRUE(defaults["V_3"].isTable());
  EXPECT_EQ(defaults["V_3"].asTable()->length(), 2);
  EXPECT_EQ(defaults["V_4"].asHandleOf<tamrixcore::Node>(), host) << "the reference finds the read node";

  // The any-type node kept the type its link gave it; the variable nodes share their class again.
  auto readEcho = std::dynamic_pointer_cast<Echo>(read->NodeOf(echo->uid));
  ASSERT_TRUE(readEcho);
  EXPECT_EQ(readEcho->GetPinRtti(*readEcho->inputs->rawget(1).asTable()), echoType);
  // A variable node has a class record where other nodes have a path string, so finding a table
  // shows that the class was made again.
  EXPECT_TRUE(read->NodeOf(getSpeed->uid)->luaPath.isTable());

  // The custom event and the dispatcher with their arguments.
  ASSERT_EQ(read->GetCustomEventNodes().size(), 1u);
  EXPECT_EQ(read->GetCustomEventNodes()[0]->GetEventName(), graph->GetCustomEventNodes()[0]->GetEventName());
  auto readDispatcher = read->GetEventDispatcherByUid(dispatcher);
  ASSERT_TRUE(readDispatcher);
  EXPECT_EQ(readDispatcher->_inputInfoArray->length(), 1);

  // The member function, owned by the read blueprint.
  std::shared_ptr<BlueFunction> readFunction = read->GetBlueFtnById(function->GetFuncId());
  ASSERT_TRUE(readFunction);
  // Equal ids alone would not tell the two functions apart, so the pointers are compared to show
  // that the read graph has one of its own.
  EXPECT_NE(readFunction, function);
  EXPECT_EQ(readFunction->GetName(), function->GetName());

  // It runs as the original does.
  graph->Awake();
  // The original was only built and never loaded, so it is woken, compiled and run by hand. The
  // read graph was started by its load and needs only an active scene.
  ASSERT_TRUE(graph->CompileCode());
  graph->Run();
  engine::Update(scene, 0.1);
  loaded->GetRootNode()->SetActive(true);  // a read scene starts inactive
  engine::Update(loaded, 0.1);
  // The speed 2 passes through the echo unchanged, the sum adds the literal 1, and the store step
  // keeps 3 in the member "value".
  EXPECT_EQ(graph->rawget("value"), value::Num(3.0));
  EXPECT_EQ(read->rawget("value"), graph->rawget("value"));
  EXPECT_EQ(Position(host), Position(Host(scene)));
  // The expected vector is written out as well, because two hosts that had both stayed where they
  // were would also have equal positions.
  EXPECT_EQ(Position(host), maths::vector3(1.0f, 2.0f, 3.0f));
}

// The stored record of the node of uid `uid` in a bundle's memory form.
value::TablePtr StoredNode(const Value& stored, std::int64_t uid) {
  value::TablePtr table = stored.asTable();
  if (!table) return nullptr;
  // Other records, such as pins, carry a uid too, so the type name has to match as well. The class
  // record inside a stored node has the same type name, but holds no uid and is passed over.
  if (table->rawget("__typename") == Value("BlueNode") && table->rawget("uid") == value::Int(uid))
    return table;
  // The search goes depth first and returns the first match. A member that is no table gives null
  // at once, which ends that branch. Visited tables are not remembered, so the walk relies on the
  // stored form being a tree.
  for (const auto& [key, member] : *table)
    if (value::TablePtr found = StoredNode(member, uid)) return found;
  return nullptr;
}

TEST_F(SceneRoundTrip, AVariableNodeIsStoredWithItsTemplateAndSpecDataBesideAnEmptyClassRecord) {
  auto graph = BluePrint::Make();
  tamrixcore::ScenePtr scene = SceneWith(graph);
  BlueVariableInfoPtr speed = Variable(graph, "FloatType", value::Num(2.0));
  value::TablePtr spec = value::Table::Make();
  spec->rawset(blueprint_defined::RefVarName, Value(speed->GetName()));
  // The setter is made in the way GetNode makes a getter, with the other template and the same
  // kind of record.
  BlueNodePtr set =
      graph->AddBluePrintNode(graph->GetContext()->ClassOfStoredNode(kSetVariableTemplate, *spec), 0, 0);
  BlueNodePtr get = GetNode(graph, speed);
  const Value bytes = rt->Get<core::bundle::BundleSystem>().Serialize(Value(scene));
  ASSERT_TRUE(bytes.isString());
  // The bytes are decoded into plain tables without building a scene, so the checks see what was
  // stored and not what a load makes of it.
  const value::TablePtr memory = core::bundle::ReadMemoryTable(*bytes.asString());
  for (const auto& [node, path] :
       {std::pair{get, kGetVariableTemplate}, std::pair{set, kSetVariableTemplate}}) {
    SCOPED_TRACE(std::string(path));
    value::TablePtr stored = StoredNode(Value(memory), node->uid);
    // Starting at depth -8 prints enough levels of the whole bundle to show where the node should
    // have been.
    ASSERT_TRUE(stored) << Brief(Value(memory), -8);
    EXPECT_EQ(stored->rawget(blueprint_defined::BaseClass), Value(path)) << Brief(Value(stored));
    value::TablePtr storedSpec = stored->rawget(blueprint_defined::SpecData).asTable();
    ASSERT_TRUE(storedSpec) << Brief(Value(stored));
    EXPECT_EQ(storedSpec->rawget(blueprint_defined::RefVarName), Value(speed->GetName()));
    // The class record is expected to exist and to have a type name but no contents. The template
    // path and the variable name beside it are what identify the class.
    value::TablePtr location = stored->rawget(blueprint_defined::CLASS_PATH_KEY).asTable();
    ASSERT_TRUE(location) << Brief(Value(stored));
    EXPECT_EQ(location->rawget("__typename"), Value("BlueNode"));
    std::vector<std::string> members;
    // The type name is the one key allowed; any other key is collected and makes the check fail.
    for (const auto& [key, member] : *location)
      if (key != Value("__typename")) members.push_back(value::ToText(key));
    EXPECT_TRUE(members.empty()) << "the class record is stored empty: " << Brief(Value(location));
  }
}

TEST_F(SceneRoundTrip, ABlueprintReadFromTheFileIsTheOneReadFromItsMemoryForm) {
  using Build = std::function<void(const std::shared_ptr<BluePrint>&, const tamrixcore::ScenePtr&)>;
  // Here the echo gets a literal and not a link. It hands on 4, the sum adds 1.5, and 5.5 ends up
  // in the member "value".
  const Build nodesAndLinks = [&](const std::shared_ptr<BluePrint>& graph, const tamrixcore::ScenePtr&) {
    BlueNodePtr start = graph->AddBluePrintNode(Value("bluecore.bluenodes.event.start"), 0, 0);
    BlueNodePtr store = graph->AddBluePrintNode(Value("bluecore.engine.set_member"), 0, 0);
    BlueNodePtr sum = graph->AddBluePrintNode(Value("bluecore.math.add"), 0, 0);
    BlueNodePtr echo = graph->AddBluePrintNode(Value("tests.nodes.echo"), 0, 0);
    Link(graph, start->execOutputs, 1, store->execInputs, 1);
    graph->SetInputPinLiteral(PinUid(echo->inputs, 1), value::Num(4.0));
    Link(graph, echo->outputs, 1, sum->inputs, 1);
    graph->SetInputPinLiteral(PinUid(sum->inputs, 2), value::Num(1.5));
    Link(graph, sum->outputs, 1, store->inputs, 2);
  };
  // The host is needed for the node variable, so this builder uses the scene that the others
  // ignore. The getter of the vector feeds the move, which puts the host at (1, 2, 3).
  const Build variables = [&](const std::shared_ptr<BluePrint>& graph, const tamrixcore::ScenePtr& scene) {
    BlueVariableInfoPtr offset = Variable(graph, "vector3", Value(maths::vector3(1.0f, 2.0f, 3.0f)));
    Variable(graph, "FloatType", Value(value::Table::List({value::Num(1.0), value::Num(5.0)})), true);
    Variable(graph, "Node", Value(Host(scene)));
    BlueNodePtr start = graph->AddBluePrintNode(Value("bluecore.bluenodes.event.start"), 0, 0);
    BlueNodePtr move = graph->AddBluePrintNode(Value("bluecore.engine.set_position"), 0, 0);
    Link(graph, start->execOutputs, 1, move->execInputs, 1);
    graph->SetInputPinLiteral(PinUid(move->inputs, 1), Value(Markers().BlueSelf()));
    Link(graph, GetNode(graph, offset)->outputs, 1, move->inputs, 2);
  };
  // Two functions are made, so that the order and the ids of several functions are compared and
  // not just those of one.
  const Build members = [&](const std::shared_ptr<BluePrint>& graph, const tamrixcore::ScenePtr&) {
    BlueNodePtr custom = graph->CreateCustomEventNodeEd(0, 0, "CustomEvent_Ping");
    ASSERT_TRUE(custom);
    graph->AddArgForCustomEventEd(custom->uid);
    graph->AddArgForEventDispatcherEd(graph->CreateEventDispatcherEd());
    ASSERT_TRUE(graph->CreateFunction());
    ASSERT_TRUE(graph->CreateFunction());
  };
  // The first three cases take one kind of content each, so a failure points to the part that
  // caused it. In the last case nodesAndLinks and variables both add a start node, so that graph
  // has two chains to begin.
  const std::pair<const char*, std::vector<Build>> cases[] = {
      {"nodes, pins and links", {nodesAndLinks}},
      {"variables and nodes that refer to them and to the scene", {variables}},
      {"functions, a custom event and a dispatcher", {members}},
      {"all of them in one graph", {nodesAndLinks, variables, members}}};
  // Done ahead of both loads, because otherwise the load from the file would log a line that the
  // load from memory lacks, and the logs of the first case would differ.
  LazyInitialization();  // once per runtime: logged by the first read only
  for (const auto& [what, builds] : cases) {
    SCOPED_TRACE(what);
    // Each case gets a graph and a scene of its own, so no content of an earlier case is stored
    // again.
    auto graph = BluePrint::Make();
    tamrixcore::ScenePtr scene = SceneWith(graph);
    for (const Build& build : builds) build(graph, scene);
    const Value bytes = rt->Get<core::bundle::BundleSystem>().Serialize(Value(scene));
    ASSERT_TRUE(bytes.isString());
    const std::string path = dir.Write("blueprint.bundle", *bytes.asString());
    auto& loader = rt->Get<bundle_loading::BundleLoader>();
    const Load fromFile =
        Loaded([&] { return loader.DeserializeFromPath(path, core::bundle::DeserializeMode::Scene); }, path);
    // Both loads start from the same bytes, once through the file and once decoded into a table,
    // so a difference can only come from the way of reading.
    const value::TablePtr memory = core::bundle::ReadMemoryTable(*bytes.asString());
    const Load fromTable = Loaded(
        [&] { return loader.DeserializeFromMemoryTable(memory, core::bundle::DeserializeMode::Scene); },
        path);
    // This guards the comparisons below: two loads that both failed would give equal empty texts
    // and pass.
    EXPECT_NE(fromFile.graph.find("compiled running"), std::string::npos) << fromFile.graph;
    EXPECT_EQ(fromFile.graph, fromTable.graph);
    EXPECT_EQ(fromFile.position, fromTable.position);
    EXPECT_EQ(fromFile.log, fromTable.log);
  }
}

TEST_F(SceneRoundTrip, AReadSceneCompilesChildrenFirstAndStartsOnlyWhenAllCompiled) {
  // The first pass lets both graphs compile; the second makes the probe on the child fail and
  // leaves the one on the parent as it was.
  for (const char* failing : {"", "child"}) {
    tamrixcore::ScenePtr scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("original");
    tamrixcore::NodePtr parent = scene->CreateNode(tamrixcore::CT_NODE),
                        child = scene->CreateNode(tamrixcore::CT_NODE);
    parent->SetName("parent");
    child->SetName("child");
    // The parent is created first and gets its graph first, so an order of child before parent can
    // only come from the tree and not from the order of creation.
    parent->AttachNode(child);
    ProbedGraphOn(parent, "parent");
    ProbedGraphOn(child, std::string(failing) == "child" ? "fail" : "child");
    // Cleared just before the round trip, so that the lines gathered below come from storing and
    // loading this scene and not from the pass before.
    log.Clear();
    tamrixcore::ScenePtr loaded = RoundTrip(scene);
    ASSERT_TRUE(loaded);
    std::vector<std::string> compiled;
    // Searching backwards from position 0 tests for a prefix. "compiled " has nine characters, so
    // the tag starts at index 9.
    for (const auto& line : log.Lines())
      if (line.text.rfind("compiled ", 0) == 0) compiled.push_back(line.text.substr(9));
    std::vector<std::shared_ptr<BluePrint>> graphs;
    for (const tamrixcore::NodePtr& node : loaded->GetRootNode()->Subtree())
      if (auto graph = GraphOf(node)) graphs.push_back(graph);
    // Both graphs must be found before the loops below mean anything; with an empty list they
    // would pass without checking a graph.
    ASSERT_EQ(graphs.size(), 2u);
    if (*failing == '\0') {
      EXPECT_EQ(compiled, (std::vector<std::string>{"child", "parent"}));
      for (const auto& graph : graphs) EXPECT_TRUE(graph->IsRunning());
    } else {
      // Only the first entry is checked, which leaves open whether the parent is still compiled
      // after the child has failed.
      EXPECT_EQ(compiled.front(), "fail") << "the child is compiled first";
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "---blue compile fail---"));
      // The parent must not run either, although its own probe does not fail.
      for (const auto& graph : graphs) EXPECT_FALSE(graph->IsRunning()) << "none starts";
    }
  }
}

TEST_F(SceneRoundTrip, ASceneWithoutBlueprintsLoadsNothingOfTheBlueprintRuntime) {
  tamrixcore::ScenePtr scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("plain");
  scene->CreateNode(tamrixcore::CT_NODE)->SetName("host");
  ASSERT_TRUE(RoundTrip(scene));
  // The message marks the first use of the blueprint runtime. The log is not cleared in this test,
  // so building the scene must not have caused it either.
  EXPECT_FALSE(log.Contains("LazyInitialization Blue Component"));
}

}  // namespace
}  // namespace glimmora::blueprint

namespace glimmora::blueprint {
namespace {

// What a function holds: its parameters, nodes with their pins, links and locals, in words.
std::string DescribedFunction(const std::shared_ptr<BlueFunction>& function) {
  if (!function) return "no function";
  // The uids of the start and end nodes are part of the text, so a read function whose nodes were
  // numbered anew would not match.
  std::string out = function->GetName() + " " + std::to_string(function->GetFuncId()) + " start " +
                    std::to_string(function->startNodeUid) + " end " + std::to_string(function->endNodeUid) +
                    (function->isNeedReset ? " reset" : "");
  // Inputs come before outputs, each list read by position from 1. The order of the parameters is
  // therefore compared as well as their names, types and uids.
  for (const value::TablePtr& list : {function->GetInputInfo(), function->GetOutputInfo()})
    for (std::int64_t i = 1; i <= list->length(); ++i) {
      BlueFunctionPinInfoPtr info = ParamAt(*list, i);
      out += "\nparam " + info->GetName() + " " + info->GetBaseRttiName() + " uid " +
             std::to_string(info->GetArgUid()) + (info->IsInput() ? " in" : " out");
    }
  for (const auto& [key, value] : *function->GetBlueNodeList())
    if (auto node = std::dynamic_pointer_cast<BlueNode>(value.asTable())) {
      out += "\nnode " + value::ToText(key) + " " + node->GetName();
      // A node may lack one of the two tables, in which case the loop condition skips it.
      for (const value::TablePtr& pins : {node->inputs, node->outputs})
        for (std::int64_t k = 1; pins && k <= pins->length(); ++k) {
          const value::TablePtr pin = pins->rawget(k).asTable();
          // A pin record without a matching description is shown with "?" as its name, so the loss
          // appears in the text.
          const PinInfo* info = node->FindPinInfo(*pin);
          out += " [" + value::ToText(pin->rawget("uid")) + " " + (info ? info->name : "?") + " " +
                 value::ToText(pin->rawget("literal")) + "]";
        }
    }
  for (const auto& [key, value] : *function->bluePrintVariableList)
    if (auto variable = std::dynamic_pointer_cast<BlueVariableInfo>(value.asTable()))
      out += "\nlocal " + variable->GetName() + " " + value::ToText(variable->GetDefault());
  // Only the number of links is given. Whether they lead to the right pins shows when the read
  // function is called in the next test.
  out += "\nlinks " + std::to_string(function->GetLinkList()->count());
  return out;
}

TEST_F(SceneRoundTrip, AStoredFunctionIsReadCompiledCalledAndStoredAlike) {
  auto graph = BluePrint::Make();
  tamrixcore::ScenePtr scene = SceneWith(graph);
  std::shared_ptr<BlueFunction> function = graph->CreateFunction();
  // Each true adds an input and each false an output, so the function has two of both.
  for (bool input : {true, true, false, false}) function->AddBlueFunctionInfo(input);
  ParamAt(*function->GetInputInfo(), 1)->_SetCombo("FloatType");
  ParamAt(*function->GetInputInfo(), 2)->_SetCombo("FloatType");
  ParamAt(*function->GetOutputInfo(), 1)->_SetCombo("FloatType");
  // The second output keeps the type it was created with and is only renamed; a vector literal is
  // given to it below.
  ParamAt(*function->GetOutputInfo(), 2)->_SetName("offset");
  // A function can be passed where the helper expects a blueprint, so the variable added here is a
  // local of the function.
  BlueVariableInfoPtr local = Variable(function, "vector3", Value(maths::vector3(4.0f, 5.0f, 6.0f)));
  ASSERT_TRUE(local);
  // CreateFunction has already placed the start and end nodes, and they are found through the uids
  // the function keeps.
  BlueNodePtr input = function->NodeOf(function->startNodeUid),
              output = function->NodeOf(function->endNodeUid);
  BlueNodePtr add = function->AddBluePrintNode(Value("bluecore.math.add"), 120, 80);
  // Execution goes straight from the input node to the output node. The add node lies off that
  // path and gives its sum through the data links.
  Link(function, input->execOutputs, 1, output->execInputs, 1);
  Link(function, input->outputs, 1, add->inputs, 1);
  Link(function, input->outputs, 2, add->inputs, 2);
  Link(function, add->outputs, 1, output->inputs, 1);
  function->SetInputPinLiteral(PinUid(output->inputs, 2), Value(maths::vector3(1.0f, 2.0f, 3.0f)));

  tamrixcore::ScenePtr loaded = RoundTrip(scene);
  ASSERT_TRUE(loaded);
  std::shared_ptr<BluePrint> read = GraphOf(Host(loaded));
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->IsCompileSuccess()) << read->GetErrorMessage().value_or("");
  std::shared_ptr<BlueFunction> readFunction = read->GetBlueFtnById(function->GetFuncId());
  ASSERT_TRUE(readFunction);
  // Comparing the two descriptions covers parameters, nodes, literals, locals and the number of
  // links at once.
  EXPECT_EQ(DescribedFunction(readFunction), DescribedFunction(function));
  EXPECT_TRUE(readFunction->IsCreated());
  EXPECT_EQ(readFunction->GetRefactorList().size(), 2u) << "its input and output nodes listen again";

  // It answers: the sum of its arguments and the vector literal; its local holds the stored default.
  ASSERT_TRUE(readFunction->IsCallable());
  // The function is called directly and not through a node. The arguments 2 and 3.5 reach the add
  // node over the two links and give 5.5.
  ASSERT_TRUE(readFunction->_OnUpdate({value::Num(2.0), value::Num(3.5)}));
  const value::Values& results = readFunction->GetFunctionOutput();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0], value::Num(5.5));
  EXPECT_EQ(results[1], Value(maths::vector3(1.0f, 2.0f, 3.0f)));
  // The local is read from the function by name, where it holds its default once the function has
  // run.
  EXPECT_EQ(readFunction->rawget(local->GetName()), Value(maths::vector3(4.0f, 5.0f, 6.0f)));

  // A read parameter still tells its function's nodes of a change.
  ParamAt(*readFunction->GetInputInfo(), 1)->_SetName("first");
  // The parameters a function takes are the outputs of its start node, which is why the renamed
  // one is looked for among the output pins.
  EXPECT_EQ(readFunction->NodeOf(readFunction->startNodeUid)
                ->PinInfos(blueprint_defined::PIN_DATA_OUTPUT)
                .at(1)
                ->name,
            "first");
  // The first name is put back, since the comparison at the end is made with the original function
  // and would trip over the test's own change.
  ParamAt(*readFunction->GetInputInfo(), 1)->_SetName("input1");

  // Stored again and read again, it is the same function.
  tamrixcore::ScenePtr again = RoundTrip(loaded);
  ASSERT_TRUE(again);
  std::shared_ptr<BluePrint> reread = GraphOf(Host(again));
  ASSERT_TRUE(reread);
  // The second trip stored the scene that had been read, not the first one. Comparing with the
  // original function shows whatever either trip lost.
  EXPECT_EQ(DescribedFunction(reread->GetBlueFtnById(function->GetFuncId())), DescribedFunction(function));
}

// A stored literal of -0.0 comes back with its sign (the zeros of both signs are equal numbers, and a
// zero is what an absent field reads as).
TEST_F(SceneRoundTrip, ANegativeZeroLiteralKeepsItsSign) {
  testing::RegisterTraceNode(*rt);
  auto graph = BluePrint::Make();
  tamrixcore::ScenePtr scene = SceneWith(graph);
  // Each trace node carries a sign as its tag on input 1 and the number on input 2. The tag is an
  // ordinary text, so it still tells the two apart if the sign of the number is lost.
  testing::BuiltNodes nodes = testing::BuildGraph(
      *graph, {.nodes = {{"start", "bluecore.bluenodes.event.start"},
                         {"negative", testing::kTracePath, {{1, Value("-")}, {2, value::Num(-0.0)}}},
                         {"positive", testing::kTracePath, {{1, Value("+")}, {2, value::Num(0.0)}}}},
               .links = {testing::Exec("start", 1, "negative"), testing::Exec("negative", 1, "positive")}});
  ASSERT_EQ(nodes.size(), 3u);
  tamrixcore::ScenePtr loaded = RoundTrip(scene);
  ASSERT_TRUE(loaded);
  std::shared_ptr<BluePrint> read = GraphOf(Host(loaded));
  ASSERT_TRUE(read);
  // The literals are gathered under their tags, so the test depends neither on uids nor on the
  // order of the node list.
  std::map<std::string, double> literals;
  for (const auto& [uid, stored] : *read->bluePrintNodeList)
    if (auto node = std::dynamic_pointer_cast<BlueNode>(stored.asTable()); node && node->inputs)
      if (value::TablePtr tag = Pin(node->inputs, 1), given = Pin(node->inputs, 2); tag && given)
        if (std::optional<double> number = given->rawget("literal").asNumber())
          literals[value::ToText(tag->rawget("literal"))] = *number;
  ASSERT_EQ(literals.size(), 2u);
  // Both zeros compare equal, so this shows only that the number is a zero; the sign needs
  // signbit.
  EXPECT_EQ(literals["-"], 0.0);
  EXPECT_TRUE(std::signbit(literals["-"])) << "-0.0 stays negative";
  EXPECT_FALSE(std::signbit(literals["+"])) << "0.0 stays positive";
}

// A pure node that answers its own blueprint, an object of the object base (its output typed by the
// base's root class).
class OwnBlueprint : public BlueNode {
 public:
  value::Values _OnUpdate(const value::Values&) override { return {Value(GetGraph())}; }
};

// A stored graph whose start traces the object "==" of the blueprint with itself: its pins take the
// object base's root type, so the links from an object output are taken and come back with the
// graph, and the node answers true.
TEST_F(SceneRoundTrip, TheObjectEqualityNodeTakesObjectsAndComesBackWithItsLinks) {
  testing::RegisterTraceNode(*rt);
  BlueNodeClassPtr own = BlueNodeClass::Define<OwnBlueprint>();
  // The output is declared with the root class of the object base, the same type the equality node
  // has on its inputs. That is what lets the two links between them be made.
  own->RegisterOutput(1, Value(std::static_pointer_cast<value::Table>(core::ObjectClass())), "graph", "");
  rt->Get<BlueNodeClasses>().Register("tests.nodes.own_blueprint", own);
  auto graph = BluePrint::Make();
  tamrixcore::ScenePtr scene = SceneWith(graph);
  const std::string equal = "bluecore.bluenodes.mathfunction.equation.object.equal";
  testing::BuiltNodes nodes = testing::BuildGraph(
      *graph, {.nodes = {{"start", "bluecore.bluenodes.event.start"},
                         {"own", "tests.nodes.own_blueprint"},
                         {"equal", equal},
                         {"seen", testing::kTracePath, {{1, Value("same")}}}},
               .links = {testing::Exec("start", 1, "seen"), testing::Data("own", 1, "equal", 1),
                         testing::Data("own", 1, "equal", 2), testing::Data("equal", 1, "seen", 2)}});
  // Checked first, because the index operator of a map would add an empty entry for a missing name
  // and the loop would then follow a null node.
  ASSERT_TRUE(nodes.count("equal"));
  const Value root(std::static_pointer_cast<value::Table>(core::ObjectClass()));
  // This looks at the original graph, so a wrong pin type shows up before storing and loading come
  // into play.
  for (std::int64_t argId : {1, 2})
    EXPECT_EQ(nodes["equal"]->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(argId)->rtti, root) << argId;

  tamrixcore::ScenePtr loaded = RoundTrip(scene);
  ASSERT_TRUE(loaded);
  std::shared_ptr<BluePrint> read = GraphOf(Host(loaded));
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->IsCompileSuccess()) << read->GetErrorMessage().value_or("");
  EXPECT_EQ(read->GetLinkList()->count(), 4u) << "the three data links and the exec link";
  // Taking the lines empties the trace, so the next look shows only what the call of the entry
  // produced.
  testing::TakeTraceLines(log);
  // The entry is called directly, so the start chain runs without an active scene or an update.
  read->CallEntry("_OnBeginPlay");
  EXPECT_EQ(testing::TakeTraceLines(log), (std::vector<std::string>{testing::TraceLine("same", "true")}));
  // The node's answer (the graph itself) stays among its outputs until the graph is reset.
  read->Reset();
}

// A stored graph whose start chain calls the member function Sum (a + b) through a legacy
// function-instance node and hands the node's output to a trace: the function's answer is the
// node's output.
TEST_F(SceneRoundTrip, ALegacyFunctionNodeHandsItsFunctionsOutputsOn) {
  testing::RegisterTraceNode(*rt);
  auto graph = BluePrint::Make();
  tamrixcore::ScenePtr scene = SceneWith(graph);
  std::shared_ptr<BlueFunction> function = graph->CreateFunction();
  // The two inputs are the summands and the single output is the sum. They are set up before the
  // legacy node is made, because that node takes its pins from them.
  for (bool input : {true, true, false}) function->AddBlueFunctionInfo(input);
  for (auto* list : {&*function->GetInputInfo(), &*function->GetOutputInfo()})
    for (std::int64_t k = 1; k <= list->length(); ++k) ParamAt(*list, k)->_SetCombo("FloatType");
  function->SetName("Sum");
  BlueNodePtr input = function->NodeOf(function->startNodeUid),
              output = function->NodeOf(function->endNodeUid);
  BlueNodePtr add = function->AddBluePrintNode(Value("bluecore.math.add"), 0, 0);
  Link(function, input->execOutputs, 1, output->execInputs, 1);
  Link(function, input->outputs, 1, add->inputs, 1);
  Link(function, input->outputs, 2, add->inputs, 2);
  Link(function, add->outputs, 1, output->inputs, 1);
  // The node is told its function indirectly, by the kind LOCAL, the function's id and the
  // blueprint component that holds the graph. SceneWith must have put the graph on the host by
  // now, or there would be no component to pass.
  BlueNodePtr legacy = graph->AddBluePrintNode(
      Value(kFuncInstNodePath), 0, 0,
      {value::Int(blueprint_defined::FuncType::LOCAL), value::Int(function->GetFuncId()), value::Int(0),
       Value(Host(scene)->GetComponent(tamrixcore::CT_BLUEPRINT))});
  ASSERT_TRUE(legacy);
  graph->SetInputPinLiteral(PinUid(legacy->inputs, 1), value::Num(2.0));
  graph->SetInputPinLiteral(PinUid(legacy->inputs, 2), value::Num(3.5));
  // The legacy node already exists and is handed in under a name, so the links can refer to it
  // like the nodes made in this call.
  testing::BuildGraph(*graph,
                      {.nodes = {{"start", "bluecore.bluenodes.event.start"},
                                 {"seen", testing::kTracePath, {{1, Value("sum")}}}},
                       .links = {testing::Exec("start", 1, "legacy"), testing::Exec("legacy", 1, "seen"),
                                 testing::Data("legacy", 1, "seen", 2)}},
                      {{"legacy", legacy}});

  tamrixcore::ScenePtr loaded = RoundTrip(scene);
  ASSERT_TRUE(loaded);
  std::shared_ptr<BluePrint> read = GraphOf(Host(loaded));
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->IsCompileSuccess()) << read->GetErrorMessage().value_or("");
  // Lines left from before are dropped, so that the comparison below sees a single run of the
  // chain.
  testing::TakeTraceLines(log);
  read->CallEntry("_OnBeginPlay");
  // The literals 2 and 3.5 go into the function, and its sum 5.5 reaches the trace through the
  // node's output.
  EXPECT_EQ(testing::TakeTraceLines(log), (std::vector<std::string>{testing::TraceLine("sum", "5.5")}));
}

// Every reference kind and a legacy function-instance node, stored, read back, compiled and run; then
// each target is taken away and each node names what it lost.
TEST_F(SceneRoundTrip, ReferencesAndALegacyFunctionNodeComeBackCompileAndRun) {
  auto graph = BluePrint::Make();
  tamrixcore::ScenePtr scene = SceneWith(graph);
  tamrixcore::NodePtr host = Host(scene);
  // The targets live on a second node, so a reference that wrongly led to the graph's own host
  // would be noticed.
  tamrixcore::NodePtr other = scene->CreateNode(tamrixcore::CT_NODE);
  other->SetName("other");
  auto script =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(other->CreateComponent(tamrixcore::CT_SCRIPT));
  // The name given here is the key by which the reference node finds the instance again; an empty
  // table is enough, since only its identity is checked.
  script->AddInstance("logic.lua", Value(value::Table::Make()));
  auto camera =
      std::static_pointer_cast<tamrixcore::CameraComponent>(other->CreateComponent(tamrixcore::CT_CAMERA));
  camera->CreatePostEffect()->PushMetadata(std::make_shared<tamrixcore::PathMetadata>("fx/glow.lua"));
  auto blueprints =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(other->CreateComponent(tamrixcore::CT_BLUEPRINT));
  auto referenced = BluePrint::Make();
  referenced->rawset("Node", Value(other));
  blueprints->AddInstance(blueprint_defined::BlueprintInstanceKey, Value(referenced));

  std::shared_ptr<BlueFunction> function = graph->CreateFunction();
  for (bool input : {true, true, false}) function->AddBlueFunctionInfo(input);
  for (auto* list : {&*function->GetInputInfo(), &*function->GetOutputInfo()})
    for (std::int64_t k = 1; k <= list->length(); ++k) ParamAt(*list, k)->_SetCombo("FloatType");
  function->SetName("Sum");
  BlueNodePtr input = function->NodeOf(function->startNodeUid),
              output = function->NodeOf(function->endNodeUid);
  BlueNodePtr add = function->AddBluePrintNode(Value("bluecore.math.add"), 0, 0);
  Link(function, input->execOutputs, 1, output->execInputs, 1);
  Link(function, input->outputs, 1, add->inputs, 1);
  Link(function, input->outputs, 2, add->inputs, 2);
  Link(function, add->outputs, 1, output->inputs, 1);
  // The component of the host holds the graph that owns the function, and the legacy node needs it
  // to find the function by id.
  const Value ownComponent(host->GetComponent(tamrixcore::CT_BLUEPRINT));

  // The same method makes two kinds of node: from a scene node it makes a node reference, and from
  // a component, as in the next line, a component reference.
  graph->CreateCompRefNode(Value(other), 0, 0);
  graph->CreateCompRefNode(Value(camera), 0, 0);
  graph->CreateScriptCompInsRefNode(Value(script), Value("logic.lua"), 0, 0);
  // The effect is named by index and by name. The index counts from 1, so this is the effect that
  // PostEffects() has at position 0.
  graph->CreateCameraPostEffectRefNode(Value(camera), value::Int(1), Value("glow"), 0, 0);
  graph->CreateBlueprintRefNodeEd(Value(blueprints), 0, 0);
  graph->AddBluePrintNode(Value(kFuncInstNodePath), 0, 0,
                          {value::Int(blueprint_defined::FuncType::LOCAL), value::Int(function->GetFuncId()),
                           value::Int(0), ownComponent});

  tamrixcore::ScenePtr loaded = RoundTrip(scene);
  ASSERT_TRUE(loaded);
  std::shared_ptr<BluePrint> read = GraphOf(Host(loaded));
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->IsCompileSuccess()) << read->GetErrorMessage().value_or("");
  tamrixcore::NodePtr readOther;
  for (const tamrixcore::NodePtr& node : loaded->GetRootNode()->Subtree())
    if (node->GetName() == "other") readOther = node;
  ASSERT_TRUE(readOther);
  auto readCamera = readOther->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
  auto readScript = readOther->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  auto readBlueprints = readOther->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_BLUEPRINT);
  ASSERT_TRUE(readCamera && readScript && readBlueprints);

  // Sorting the nodes by path works because each of the six is of another kind. Two of one kind
  // would share an entry, and the check for six would fail.
  std::map<std::string, BlueNodePtr> byPath;
  for (const auto& [uid, stored] : *read->bluePrintNodeList)
    if (auto node = std::dynamic_pointer_cast<BlueNode>(stored.asTable()))
      byPath[value::ToText(node->luaPath)] = node;
  // A path that is not there gives null and no exception, so the joint check below can report it.
  const auto at = [&](const char* path) { return byPath.count(path) ? byPath.at(path) : nullptr; };
  ASSERT_EQ(byPath.size(), 6u);
  auto comp = std::dynamic_pointer_cast<BlueCompRef>(at("bluecore.reference.blue_comp_ref"));
  auto node = at("bluecore.reference.blue_node_ref");
  auto instance = at("bluecore.reference.blue_scriptcomp_ins_ref");
  auto effect =
      std::dynamic_pointer_cast<BlueCameraPostEffectRef>(at("bluecore.reference.blue_camera_posteffect_ref"));
  auto blueprint = at("bluecore.reference.blueprint_ref");
  auto legacy = std::dynamic_pointer_cast<FuncInstanceNode>(at("bluecore.functioncore.func_inst_node"));
  ASSERT_TRUE(comp && node && instance && effect && blueprint && legacy);
  // Each output is compared with the object found in the read scene, so a reference that still led
  // to the original would fail.
  EXPECT_EQ(node->GetOutputByIndex(1), Value(readOther));
  EXPECT_EQ(comp->GetOutputByIndex(1), Value(readCamera));
  EXPECT_EQ(comp->PinInfos(blueprint_defined::PIN_DATA_OUTPUT).at(1)->rtti,
            NativeTypeValue(tamrixcore::CameraComponent::Type()));
  // The outputs of the two script references are the stored instances, not the components that
  // hold them.
  EXPECT_EQ(instance->GetOutputByIndex(1), readScript->Instances()->rawget("logic.lua"));
  EXPECT_EQ(effect->GetOutputByIndex(1), Value(readCamera->PostEffects().at(0)));
  EXPECT_EQ(blueprint->GetOutputByIndex(1),
            readBlueprints->Instances()->rawget(blueprint_defined::BlueprintInstanceKey));
  // The output pin of a blueprint reference bears the name of the scene node that holds the
  // blueprint.
  EXPECT_EQ(blueprint->PinInfos(blueprint_defined::PIN_DATA_OUTPUT).at(1)->name, "other");

  EXPECT_EQ(legacy->GetDisplayName(), "Sum");
  EXPECT_EQ(legacy->PinInfos(blueprint_defined::PIN_DATA_INPUT).size(), 2u);
  EXPECT_EQ(legacy->PinInfos(blueprint_defined::PIN_DATA_OUTPUT).size(), 1u);
  EXPECT_EQ(legacy->GetFunctionType(), blueprint_defined::MEMBER_FUNCTION_NODE);
  // The node is compiled and called directly, so its answer depends on no link or chain: 2 and 3.5
  // give 5.5.
  ASSERT_TRUE(legacy->_OnCompile()) << legacy->compileResult.value_or("");
  EXPECT_EQ(legacy->_OnUpdate({value::Num(2.0), value::Num(3.5)}), (value::Values{value::Num(5.5)}));

  // The targets go in different ways. The effect, the instances and the function are removed where
  // they are kept, while the component and node references are emptied on the reference nodes
  // themselves. All checks on the outputs have to come before this.
  readCamera->DeletePostEffect(readCamera->PostEffects().at(0));
  readScript->Instances()->clear();
  readBlueprints->Instances()->clear();
  comp->comp = Value();
  std::dynamic_pointer_cast<BlueNodeRef>(node)->refNode = Value();
  read->DeleteFunctionByIndex(blueprint_defined::FuncType::LOCAL, function->GetFuncId(), Value());
  // The script reference reports a lost component although the component is still there and only
  // its instances were cleared, whereas the blueprint reference names the blueprint.
  const std::pair<BlueNodePtr, const char*> lost[] = {
      {comp, "component is lost"},    {node, "node is lost"},           {instance, "component is lost"},
      {effect, "postEffect is lost"}, {blueprint, "blueprint is lost"}, {legacy, "function not found"}};
  // Compiling is asked of each node alone, so the failure of one does not hide the message of the
  // next.
  for (const auto& [each, message] : lost) {
    EXPECT_FALSE(each->_OnCompile()) << message;
    EXPECT_EQ(each->compileResult.value_or(""), message);
  }
  // The failed compile has also set the index, which was given as 1, back to 0.
  EXPECT_EQ(effect->postEffectIdx, value::Int(0));
}

}  // namespace
}  // namespace glimmora::blueprint
