// The node library as stored data and as the registry holds it: every declared class is made from its
// stored path, written in a scene bundle and read back with the pins it declares; the registry holds
// the classes under their folders with their names, node types and hidden flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint_nodes/event/user/user_event_type.h"
#include "blueprint_nodes/node_catalogue.h"
#include "blueprint_nodes/node_library.h"
#include "bundle_loading/bundle_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/rtti_manager.h"
#include "core/types/choice_types.h"
#include "engine/layer/tamrixengine.h"
#include "nodes_support/graph_description.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using value::Value;
namespace bd = blueprint_defined;

// The library's classes that the editor shows (not hidden), "folder: path name type", folders below the
// library root and files in name order.
std::vector<std::string> VisibleLibraryClasses(const BlueNodeClasses& classes) {
  // Nothing is sorted or deduplicated here: lines are collected in the order in which ForEach
  // visits the classes. The comparison in the registry test therefore checks the visiting order
  // too, and a class registered twice would show up as an extra line.
  std::vector<std::string> listed;
  // The root is copied into a std::string so that it can be joined with a dot and measured below.
  const std::string root(kNodeLibraryRoot);
  classes.ForEach([&](std::string_view folder, std::string_view file, const BlueNodeClassPtr& cls) {
    // The dot appended to the root keeps out sibling folders whose names merely start with the
    // same letters. With a root of "a.b", the folder "a.b.c" passes, while "a.bc" fails both tests
    // and is skipped. The root folder itself has no trailing dot, so it needs the separate
    // equality test.
    if (cls->isHide || !(folder == root || folder.starts_with(root + "."))) return;
    // Cuts the root and the dot after it, so "a.b.c" under the root "a.b" becomes "c". The root
    // folder must be handled apart: root.size() + 1 would lie past the end of its own name, and
    // substr throws std::out_of_range for such a start. It gets an empty relative folder instead.
    const std::string below = folder == root ? std::string() : std::string(folder.substr(root.size() + 1));
    // NodePath is given the folder relative to the root, in the same form in which the round-trip
    // test passes a declared folder. The resulting line for the length node reads "array:
    // bluecore.bluenodes.array.get_array_length Length " followed by its type number.
    listed.push_back(below + ": " + NodePath(below, file) + " " + cls->nodeName + " " +
                     std::to_string(cls->nodeType));
  });
  return listed;
}

// A literal in words; a table (an array literal) by its elements, so that two equal arrays read alike.
std::string LiteralText(const Value& literal) {
  // A literal that is no table gives a null pointer here and is put into words directly. Tables
  // take the longer way because equality between table values need not mean equal contents, while
  // the two sides compared in the tests come from different places: the loaded node and the
  // declaration.
  const value::TablePtr table = literal.asTable();
  if (!table) return value::ToText(literal);
  std::string out = "{";
  // Table indices start at 1 and the last element is at length(), hence the inclusive bound.
  // Elements go through LiteralText again, so an array inside an array is also written out by
  // contents. The literals must not contain themselves, as the recursion has no other end than a
  // value that is no table.
  for (std::int64_t i = 1; i <= table->length(); ++i) out += LiteralText(table->rawget(i)) + ",";
  // The count after the bracket tells apart tables that agree in their array elements but differ
  // in how many entries they hold. An array of the strings a and b reads "{a,b,}#2"; an empty
  // table reads "{}#0".
  return out + "}#" + std::to_string(table->count());
}

// A pin list in words: "argId name" per pin, with the literal of data inputs.
std::string PinsOf(const value::TablePtr& pins, bool literals) {
  // Works on the pins that a node holds, while DeclaredPins builds the matching text from the
  // declaration. Both must keep the same format down to the space after the last pin, since the
  // tests compare the two strings whole. Two data inputs with the literals a and b read "1=a 2=b
  // ".
  std::string out;
  // A missing list reads "none", which DeclaredPins cannot produce: its text is empty or starts
  // with the number 1. So a node that came back without a pin list fails even when its declaration
  // has no pins, whereas a list that is present but empty gives the empty text and matches.
  if (!pins) return "none";
  // The loop walks positions but prints the argId stored in the pin, so pins held in the wrong
  // order become visible. If the pins with argIds 1 and 2 were swapped, the text would start with
  // 2 and differ from the declared one.
  for (std::int64_t argId = 1; argId <= pins->length(); ++argId) {
    value::TablePtr pin = pins->rawget(argId).asTable();
    // A slot that is no table, or a pin whose argId is not an integer, is written as -1. Declared
    // numbers start at 1, so this makes the comparison fail with a readable text instead of
    // dereferencing a null pin.
    out += std::to_string(pin ? pin->rawget("argId").asInteger().value_or(-1) : -1);
    // Callers ask for literals with data inputs alone, because DeclaredPins writes an equals sign
    // for that kind and no other. Asking for them with outputs or exec pins would make the two
    // texts differ for any pin.
    if (literals && pin) out += "=" + LiteralText(pin->rawget("literal"));
    out += " ";
  }
  return out;
}

// What a declaration says of a node's pins, in the same words.
std::string DeclaredPins(const NodeDeclaration& d, std::int64_t pinType) {
  // Builds the expected side of the comparison with PinsOf. Only numbers and input defaults go
  // into it; pin names are left out on both sides and are compared separately in the round-trip
  // test.
  std::string out;
  // The data pointer may be null: it is read only when pinType is PIN_DATA_INPUT, and in that case
  // the call below passes the inputs. The other calls need nothing but the number of pins and pass
  // nullptr.
  auto add = [&](size_t count, const std::vector<DataPin>* data) {
    for (size_t i = 0; i < count; ++i) {
      // The vectors count from 0 and argIds from 1, so the pin at index 0 is written as 1.
      // Expected numbers therefore run without gaps, and a gap in the numbers stored in a node
      // shows up as a difference.
      out += std::to_string(i + 1);
      if (pinType == bd::PIN_DATA_INPUT) {
        const Value& given = (*data)[i].defaultValue;
        // A pin declared without a default carries an absent value. It is replaced by a
        // default-constructed Value before it is put into words, so the text expected for such a
        // pin is that of a plain empty Value, and a stored pin without a literal has to read the
        // same.
        out += "=" + LiteralText(given.isAbsent() ? Value() : given);
      }
      out += " ";
    }
  };
  // The requested kind selects which member of the declaration is counted. A value that is none of
  // the four kinds matches no line and gives an empty text, the same as a declaration without pins
  // of that kind, so callers must pass one of the four constants.
  if (pinType == bd::PIN_DATA_INPUT) add(d.inputs.size(), &d.inputs);
  if (pinType == bd::PIN_DATA_OUTPUT) add(d.outputs.size(), nullptr);
  if (pinType == bd::PIN_EXEC_INPUT) add(d.execInputs.size(), nullptr);
  if (pinType == bd::PIN_EXEC_OUTPUT) add(d.execOutputs.size(), nullptr);
  return out;
}

// Fixture shared by the tests below. GoogleTest makes a new object of it for each test, so the
// set-up runs again before every test body and the tests do not depend on each other's graphs or
// on their order.
class NodeLibrary : public testing::BlueprintTest {
 protected:
  // Prepares the runtime in two steps, first the engine layer and then the node library, so that a
  // test body can look up or create library nodes straight away.
  void SetUp() override {
    // Called for its effect on the current runtime; nothing is taken from it here. It comes before
    // the first blueprint is made.
    engine::tamrixengine(runtime::Current());
    // The blueprint itself is dropped at once, as only the installation matters. The test of the
    // user event type relies on this: it looks up a library class in the registry without making a
    // blueprint of its own.
    BluePrint::Make();  // installs the library
  }
};

// Takes the whole library through one round trip: a node of each declared class is put into one
// graph, the graph is hung on a scene node, the scene is written to a file and loaded as a second
// scene, and the nodes found there are compared with the declarations. The uid given to a node
// when it was placed links it to its counterpart after loading. Hidden classes are not filtered
// out here, unlike in VisibleLibraryClasses.
TEST_F(NodeLibrary, EveryDeclaredClassIsReadBackFromAStoredRecordWithItsPins) {
  ::glimmora::testing::TempDir dir;
  auto& engine = rt->Get<tamrixcore::Engine>();
  tamrixcore::ScenePtr scene = engine.GetSceneManager().CreateScene("library");
  // The graph cannot be written on its own in this test: it travels as an instance of a script
  // component, which needs a node in the scene to sit on. This node has no other purpose.
  tamrixcore::NodePtr host = scene->CreateNode(tamrixcore::CT_NODE);
  host->SetName("host");
  // The static cast does no check at run time. It relies on a component created as CT_BLUEPRINT
  // being a ScriptComponent, the same pairing of constant and type that the search in the loaded
  // scene uses.
  auto component =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(host->CreateComponent(tamrixcore::CT_BLUEPRINT));
  auto graph = BluePrint::Make();
  // The graph is told which node carries it before nodes are added. This also makes the references
  // circular, from the host through its component to the graph and back to the host, so the bundle
  // has to cope with writing and reading such a loop.
  graph->rawset("Node", Value(host));
  // What has to be remembered about a node until the loaded copy can be compared. The declaration
  // is held by value, so it stays usable after the loop over the library folders has ended,
  // whatever the lifetime of the object that loop runs over.
  struct Placed {
    std::string path;
    NodeDeclaration declaration;
    std::int64_t uid;
  };
  std::vector<Placed> placed;
  // The folders come from the declarations rather than from the registry, so the expected values
  // are independent of the classes that the registry made out of them.
  for (const NodeFolder& folder : LibraryFolders(*rt))
    for (const NodeDeclaration& d : folder.nodes) {
      // The path is the sole description of the class handed to AddBluePrintNode, so each node
      // created here also shows that the path built from folder and file leads to a registered
      // class.
      const std::string path = NodePath(folder.folder, d.file);
      BlueNodePtr node = graph->AddBluePrintNode(Value(path), 0, 0);
      // ASSERT rather than EXPECT, because the node is dereferenced on the next line. It ends the
      // test at the first class that cannot be made, with its path in the message.
      ASSERT_TRUE(node) << path;
      placed.push_back({path, d, node->uid});
    }
  // Without this check an empty library would let the test pass: the comparison loop further down
  // would run zero times and report nothing.
  ASSERT_FALSE(placed.empty());
  // The graph is attached under the key with which it is fetched again from the loaded component.
  // The two uses have to stay the same, or the search below finds no blueprint.
  component->AddInstance(bd::BlueprintInstanceKey, Value(graph));
  // The scene is serialized as a whole, so the graph is reached through host, component and
  // instance table. The result is a Value, and it must be a string before its contents can be
  // taken out for the file.
  const Value bytes = rt->Get<core::bundle::BundleSystem>().Serialize(Value(scene));
  ASSERT_TRUE(bytes.isString());
  // Going through a real file lets the loader be used by path, so reading the file is part of what
  // is tested and not just decoding bytes in memory.
  const std::string file = dir.Write("library.bundle", *bytes.asString());

  SetEditor(true);  // read only: the editor's load neither compiles nor runs
  // The original scene is still alive during the load, so two scenes exist from here on. The
  // checks below must take their nodes from read.scene; looking in the original would compare the
  // nodes with themselves and prove nothing about storage.
  bundle_loading::LoadResult read =
      rt->Get<bundle_loading::BundleLoader>().DeserializeFromPath(file, core::bundle::DeserializeMode::Scene);
  // Switched back before the result is checked, not after. A failing ASSERT returns from the test
  // body at once, and the editor mode would then stay on past this point.
  SetEditor(false);
  ASSERT_TRUE(read.ok());
  // Stays null unless the loaded scene yields a blueprint, which the check after the loop turns
  // into a failure.
  std::shared_ptr<BluePrint> back;
  // Searches the whole tree below the root of the loaded scene, so the test does not depend on
  // where the host node ends up. There is no early exit: a later blueprint component would replace
  // the one found before, which is fine because the test puts a single one in the scene. The
  // dynamic cast gives null when the instance came back as a plain table and not as a BluePrint.
  for (const tamrixcore::NodePtr& node : read.scene.asHandleOf<tamrixcore::Scene>()->GetRootNode()->Subtree())
    if (auto c = node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_BLUEPRINT))
      back = std::dynamic_pointer_cast<BluePrint>(c->Instances()->rawget(bd::BlueprintInstanceKey).asTable());
  // Needed before the loop, which calls GetNode on this pointer for each placed node.
  ASSERT_TRUE(back);
  // Goes through the nodes that were placed, not through those that were loaded, so a node lost on
  // the way is noticed. An additional node in the loaded graph would not be.
  for (const Placed& p : placed) {
    // Adds the class path to the message of any failure in this round of the loop. The checks
    // below name no class themselves, and with so many classes a bare mismatch could not be
    // assigned to one.
    SCOPED_TRACE(p.path);
    // Finding the node by the uid noted before saving shows that uids survive storage. The cast
    // also requires that the entry is a real BlueNode again, made from its class, and not just a
    // table with the stored fields.
    BlueNodePtr node = std::dynamic_pointer_cast<BlueNode>(back->GetNode(p.uid).asTable());
    ASSERT_TRUE(node);
    // The path is what ties a stored record to its class, so it is compared in its text form with
    // the one the node was created from.
    EXPECT_EQ(value::ToText(node->luaPath), p.path);
    EXPECT_EQ(node->GetName(), p.declaration.displayName);
    // The node type and the event type go by different names on the two sides: GetFunctionType
    // answers for nodeType in the declaration.
    EXPECT_EQ(node->GetFunctionType(), p.declaration.nodeType);
    EXPECT_EQ(node->GetEventType(), p.declaration.eventType);
    // Nothing was connected or edited after placing, so the literal of each data input has to
    // equal the declared default. Data outputs and both exec kinds are compared by their numbers
    // alone, which is why the next three calls pass false.
    EXPECT_EQ(PinsOf(node->inputs, true), DeclaredPins(p.declaration, bd::PIN_DATA_INPUT));
    EXPECT_EQ(PinsOf(node->outputs, false), DeclaredPins(p.declaration, bd::PIN_DATA_OUTPUT));
    EXPECT_EQ(PinsOf(node->execInputs, false), DeclaredPins(p.declaration, bd::PIN_EXEC_INPUT));
    EXPECT_EQ(PinsOf(node->execOutputs, false), DeclaredPins(p.declaration, bd::PIN_EXEC_OUTPUT));
    // Counting from the first kind to the last relies on the four pin constants being consecutive,
    // with data input lowest and exec output highest. A new constant placed between them would
    // fall into the last branch of the choice below and be looked up among the exec outputs.
    for (std::int64_t kind = bd::PIN_DATA_INPUT; kind <= bd::PIN_EXEC_OUTPUT; ++kind)
      for (const auto& [argId, info] : node->PinInfos(kind)) {
        // The argId counts from 1 and the declaration from 0, so argId 1 takes entry 0. Using at()
        // instead of brackets matters when a node has a pin that was never declared: the lookup
        // throws, and the test fails there instead of reading past the end of the data pins.
        const std::string name = kind == bd::PIN_DATA_INPUT    ? p.declaration.inputs.at(argId - 1).name
                                 : kind == bd::PIN_DATA_OUTPUT ? p.declaration.outputs.at(argId - 1).name
                                 : kind == bd::PIN_EXEC_INPUT  ? p.declaration.execInputs.at(argId - 1).name
                                                               : p.declaration.execOutputs.at(argId - 1).name;
        // The name is the part that PinsOf leaves out. This loop alone would miss a pin that is
        // absent, since it visits the pins that exist; the comparisons of the pin lists above
        // cover the number of pins, and the two together cover both.
        EXPECT_EQ(info->name, name) << "pin kind " << kind << " argId " << argId;
      }
  }
  // Loading made a second scene beside the one built at the start, so two deletions are needed,
  // each by the ID of the scene concerned.
  engine.GetSceneManager().DeleteSceneById(read.scene.asHandleOf<tamrixcore::Scene>()->GetStaticID());
  engine.GetSceneManager().DeleteSceneById(scene->GetStaticID());
}

// Compares the complete list of visible classes, so adding, removing, renaming, moving or hiding a
// library class means editing the expected list as well. Hidden classes do not appear in that
// list; for them the test looks at one known example, the trace node, after the comparison.
TEST_F(NodeLibrary, TheRegistryHoldsTheLibraryByFolderWithTheHiddenClassesMarked) {
  // The trace node is registered before the library is installed again, so the lookup at the end
  // of the test also shows that installing keeps a class that was already in the registry.
  testing::RegisterTraceNode(*rt);
  // The set-up has already installed the library through BluePrint::Make, so this is a repeated
  // installation. The exact comparison below then also shows that repeating it leaves no class
  // listed twice.
  rt->Get<BlueNodeClasses>().InstallLibrary(*rt);
  const std::vector<std::string> listed = VisibleLibraryClasses(rt->Get<BlueNodeClasses>());
  // The listing ends in the number of the node type, so the expected lines are built from the
  // named constants. If a constant changes its value, the expected text follows by itself; if a
  // class changes its type, the comparison fails. COMMENT_NODE is used by a single line and is
  // therefore converted in place.
  const std::string event = std::to_string(bd::EVENT_FUNCTION_NODE);
  const std::string member = std::to_string(bd::MEMBER_FUNCTION_NODE);
  // Short name for the static function type, used in the list mainly by nodes that compute a
  // value, such as the comparisons and the arithmetic.
  const std::string pure = std::to_string(bd::STATIC_FUNCTION_NODE);
  // Used by most nodes of the user folder, though not by all: photo_upload_response is registered
  // as an event.
  const std::string host = std::to_string(bd::USER_INTERFACE_NODE);
  // Order counts. Folders and files follow plain character order, and a name comes before longer
  // names that begin with it: "event" precedes "event.animationcomponent", and for_loop_break
  // precedes forloopbreak because the underscore sorts before the letter l. New lines have to be
  // put in at the matching place. Paths and names are compared letter by letter, so spellings such
  // as componet or deivideremain are part of the expected values. Two classes may share a display
  // name, as get_image and get_image_2 do; the path keeps their lines apart.
  EXPECT_EQ(
      listed,
      (std::vector<std::string>{
          "array: bluecore.bluenodes.array.delete_array_element_by_index Delete Array Element " + member,
          "array: bluecore.bluenodes.array.get_array_element_by_index Get " + pure,
          "array: bluecore.bluenodes.array.get_array_length Length " + pure,
          "array: bluecore.bluenodes.array.insert_array_element_by_index Insert Array Element " + member,
          "array: bluecore.bluenodes.array.make_array MakeArray " + member,
          "array: bluecore.bluenodes.array.move_array cycle_move " + member,
          "array: bluecore.bluenodes.array.set_array_element_by_index Set Array Element " + member,
          "audio: bluecore.bluenodes.audio.spawn_audio SpawnAudio " + member,
          "controlflow: bluecore.bluenodes.controlflow.delay Delay " + member,
          "controlflow: bluecore.bluenodes.controlflow.do_n Do N " + member,
          "controlflow: bluecore.bluenodes.controlflow.do_once Do Once " + member,
          "controlflow: bluecore.bluenodes.controlflow.flip_flop Flip Flop " + member,
          "controlflow: bluecore.bluenodes.controlflow.for_in_range For In Range " + member,
          "controlflow: bluecore.bluenodes.controlflow.for_loop_break For Loop Break New " + member,
          "controlflow: bluecore.bluenodes.controlflow.forloopbreak For Loop Break " + member,
          "controlflow: bluecore.bluenodes.controlflow.gate Gate " + member,
          "controlflow: bluecore.bluenodes.controlflow.go_if_all_trigger Go If All Trigger " + member,
          "controlflow: bluecore.bluenodes.controlflow.go_if_flip Go If Flip " + member,
          "controlflow: bluecore.bluenodes.controlflow.ifelse If Else " + member,
          "controlflow: bluecore.bluenodes.controlflow.multigate MultiGate " + member,
          "controlflow: bluecore.bluenodes.controlflow.running_mode If_SELVOREDITOR " + member,
          "controlflow: bluecore.bluenodes.controlflow.sequence Sequence " + member,
          "controlflow: bluecore.bluenodes.controlflow.sequence2 Sequence2 " + member,
          "controlflow: bluecore.bluenodes.controlflow.sequence5 Sequence5 " + member,
          "controlflow: bluecore.bluenodes.controlflow.switch_on_int SwitchOnInt " + member,
          "controlflow: bluecore.bluenodes.controlflow.switch_on_string SwitchOnString " + member,
          "event: bluecore.bluenodes.event.start _OnBeginPlay " + event,
          "event: bluecore.bluenodes.event.tick _OnTick " + event,
          "event.animationcomponent: bluecore.bluenodes.event.animationcomponent.onaniend _OnAnimationEnd " +
              event,
          "event.animationcomponent: bluecore.bluenodes.event.animationcomponent.onaniend_with_type "
          "_OnAnimationEndWithType " +
              event,
          "event.animationcomponent: bluecore.bluenodes.event.animationcomponent.onaniplay "
          "_OnAnimationPlay " +
              event,
          "event.animationcomponent: bluecore.bluenodes.event.animationcomponent.onanistop "
          "_OnAnimationStop " +
              event,
          "event.animationcomponent: bluecore.bluenodes.event.animationcomponent.onanitrigger "
          "_OnAniTrigger " +
              event,
          "event.augmentationrealitycomponent: "
          "bluecore.bluenodes.event.augmentationrealitycomponent.ar_plane_exists Has any plane? " +
              event,
          "event.catfacecomponent: bluecore.bluenodes.event.catfacecomponent.catface_face_exist Has "
          "CatFace? " +
              event,
          "event.classifycomponent: bluecore.bluenodes.event.classifycomponent.classify Classify " + event,
          "event.classifycomponent: bluecore.bluenodes.event.classifycomponent.hand_index HandIndex " + event,
          "event.frameanimationcomponent: bluecore.bluenodes.event.frameanimationcomponent.onframeaniend "
          "_OnFrameAnimationEnd " +
              event,
          "event.frameanimationcomponent: bluecore.bluenodes.event.frameanimationcomponent.onframeaniplay "
          "_OnFrameAnimationPlay " +
              event,
          "event.frameanimationcomponent: bluecore.bluenodes.event.frameanimationcomponent.onframeanistop "
          "_OnFrameAnimationStop " +
              event,
          "event.recognitioncomponent: "
          "bluecore.bluenodes.event.recognitioncomponent.recognition_attribute_index Face Attribute with "
          "index " +
              event,
          "event.recognitioncomponent: bluecore.bluenodes.event.recognitioncomponent.recognition_extra "
          "Advance 134 " +
              event,
          "event.recognitioncomponent: bluecore.bluenodes.event.recognitioncomponent.recognition_extra_index "
          "Advance 134 with index " +
              event,
          "event.recognitioncomponent: bluecore.bluenodes.event.recognitioncomponent.recognition_face Face "
          "106 " +
              event,
          "event.recognitioncomponent: bluecore.bluenodes.event.recognitioncomponent.recognition_face_exists "
          "Has Face? " +
              event,
          "event.recognitioncomponent: bluecore.bluenodes.event.recognitioncomponent.recognition_face_index "
          "Face 106 with index " +
              event,
          "event.recognitioncomponent: bluecore.bluenodes.event.recognitioncomponent.recognition_iris Iris " +
              event,
          "event.recognitioncomponent: bluecore.bluenodes.event.recognitioncomponent.recognition_iris_index "
          "Iris with index " +
              event,
          "event.record: bluecore.bluenodes.event.record.onrecordstart _OnRecordStart " + event,
          "event.record: bluecore.bluenodes.event.record.onrecordstop _OnRecordStop " + event,
          "event.rigidbodycomponent: bluecore.bluenodes.event.rigidbodycomponent.begin_overlay_regex Begin "
          "Overlay " +
              event,
          "event.rigidbodycomponent: bluecore.bluenodes.event.rigidbodycomponent.end_overlay_regex End "
          "Overlay " +
              event,
          "event.rigidbodycomponent: bluecore.bluenodes.event.rigidbodycomponent.keep_overlay_regex Keep "
          "Overlay " +
              event,
          "event.rigidbodycomponent: bluecore.bluenodes.event.rigidbodycomponent.oncollisionenter "
          "_OnCollisionEnter " +
              event,
          "event.sensors: bluecore.bluenodes.event.sensors.move Touch Move " + event,
          "event.sensors: bluecore.bluenodes.event.sensors.press Touch Press " + event,
          "event.sensors: bluecore.bluenodes.event.sensors.release Touch Release " + event,
          "event.sensors: bluecore.bluenodes.event.sensors.rotation Rotate Gesture " + event,
          "event.sensors: bluecore.bluenodes.event.sensors.scale Scale Gesture " + event,
          "event.sensors: bluecore.bluenodes.event.sensors.screen_rotation ScreenRotation " + event,
          "event.user: bluecore.bluenodes.event.user.user_event UserEvent " + event,
          "load: bluecore.bluenodes.load.reset_all_content_new Reset All Content New " + member,
          "material: bluecore.bluenodes.material.createfbo Create RenderTarget " + member,
          "material: bluecore.bluenodes.material.createmat CreateMat " + member,
          "material: bluecore.bluenodes.material.createtex2d CreateTex2D " + member,
          "material: bluecore.bluenodes.material.createtex2d_detail CreateTex2D Detail " + member,
          "material: bluecore.bluenodes.material.createtexcube CreateTexCube " + member,
          "material: bluecore.bluenodes.material.getmat GetMat " + member,
          "material: bluecore.bluenodes.material.setmat SetMat " + member,
          "material: bluecore.bluenodes.material.setscalarvalue SetScalarValue " + member,
          "material: bluecore.bluenodes.material.setscalarvalueinrange SetScalarValueInRange " + member,
          "material: bluecore.bluenodes.material.settexture2d SetTexture2D " + member,
          "material: bluecore.bluenodes.material.setvector2value SetVector2Value " + member,
          "material: bluecore.bluenodes.material.setvector3value SetVector3Value " + member,
          "material: bluecore.bluenodes.material.setvector4value SetVector4Value " + member,
          "mathfunction.break: bluecore.bluenodes.mathfunction.break.breakvector2f Break Vector2f " + pure,
          "mathfunction.break: bluecore.bluenodes.mathfunction.break.breakvector3f Break Vector3f " + pure,
          "mathfunction.cast: bluecore.bluenodes.mathfunction.cast.float_to_int float->int " + pure,
          "mathfunction.cast: bluecore.bluenodes.mathfunction.cast.float_to_vector1 float->vec1 " + pure,
          "mathfunction.cast: bluecore.bluenodes.mathfunction.cast.int_to_float int->float " + pure,
          "mathfunction.cast: bluecore.bluenodes.mathfunction.cast.path_to_string path->string " + pure,
          "mathfunction.cast: bluecore.bluenodes.mathfunction.cast.vector1_to_float vec1->float " + pure,
          "mathfunction.equation.float: bluecore.bluenodes.mathfunction.equation.float.equal == " + pure,
          "mathfunction.equation.float: bluecore.bluenodes.mathfunction.equation.float.greater > " + pure,
          "mathfunction.equation.float: bluecore.bluenodes.mathfunction.equation.float.less < " + pure,
          "mathfunction.equation.float: bluecore.bluenodes.mathfunction.equation.float.max max " + pure,
          "mathfunction.equation.float: bluecore.bluenodes.mathfunction.equation.float.min min " + pure,
          "mathfunction.equation.float: bluecore.bluenodes.mathfunction.equation.float.nogreater <= " + pure,
          "mathfunction.equation.float: bluecore.bluenodes.mathfunction.equation.float.noless >= " + pure,
          "mathfunction.equation.int: bluecore.bluenodes.mathfunction.equation.int.equal == " + pure,
          "mathfunction.equation.int: bluecore.bluenodes.mathfunction.equation.int.greater > " + pure,
          "mathfunction.equation.int: bluecore.bluenodes.mathfunction.equation.int.less < " + pure,
          "mathfunction.equation.int: bluecore.bluenodes.mathfunction.equation.int.nogreater <= " + pure,
          "mathfunction.equation.int: bluecore.bluenodes.mathfunction.equation.int.noless >= " + pure,
          "mathfunction.equation.object: bluecore.bluenodes.mathfunction.equation.object.equal == " + pure,
          "mathfunction.equation.vector: bluecore.bluenodes.mathfunction.equation.vector.equal == " + pure,
          "mathfunction.expression: bluecore.bluenodes.mathfunction.expression.sigmoid Sigmoid " + pure,
          "mathfunction.geometry: bluecore.bluenodes.mathfunction.geometry.is_point_in_rectangle Is Point In "
          "Rectangle " +
              pure,
          "mathfunction.geometry: bluecore.bluenodes.mathfunction.geometry.point2d_linear_move x1y1->x2y2 " +
              member,
          "mathfunction.make: bluecore.bluenodes.mathfunction.make.make_vector2f Make Vector2f " + pure,
          "mathfunction.make: bluecore.bluenodes.mathfunction.make.makevector3f Make Vector3f " + pure,
          "mathfunction.make: bluecore.bluenodes.mathfunction.make.makevector3f_from_vector2f Make Vec3f "
          "From Vec2f " +
              pure,
          "mathfunction.operation.bool: bluecore.bluenodes.mathfunction.operation.bool.and and " + pure,
          "mathfunction.operation.bool: bluecore.bluenodes.mathfunction.operation.bool.or or " + pure,
          "mathfunction.operation.bool: bluecore.bluenodes.mathfunction.operation.bool.reverse reverse " +
              pure,
          "mathfunction.operation.float: bluecore.bluenodes.mathfunction.operation.float.abs |a| " + pure,
          "mathfunction.operation.float: bluecore.bluenodes.mathfunction.operation.float.add + " + pure,
          "mathfunction.operation.float: bluecore.bluenodes.mathfunction.operation.float.deivideremain % " +
              pure,
          "mathfunction.operation.float: bluecore.bluenodes.mathfunction.operation.float.divide / " + pure,
          "mathfunction.operation.float: bluecore.bluenodes.mathfunction.operation.float.minus - " + pure,
          "mathfunction.operation.float: bluecore.bluenodes.mathfunction.operation.float.multiply x " + pure,
          "mathfunction.operation.float: bluecore.bluenodes.mathfunction.operation.float.reverse reverse " +
              pure,
          "mathfunction.operation.float: bluecore.bluenodes.mathfunction.operation.float.sqrt sqrt " + pure,
          "mathfunction.operation.int: bluecore.bluenodes.mathfunction.operation.int.abs |a| " + pure,
          "mathfunction.operation.int: bluecore.bluenodes.mathfunction.operation.int.add + " + pure,
          "mathfunction.operation.int: bluecore.bluenodes.mathfunction.operation.int.deivideremain % " + pure,
          "mathfunction.operation.int: bluecore.bluenodes.mathfunction.operation.int.divide / " + pure,
          "mathfunction.operation.int: bluecore.bluenodes.mathfunction.operation.int.minus - " + pure,
          "mathfunction.operation.int: bluecore.bluenodes.mathfunction.operation.int.mod mod " + pure,
          "mathfunction.operation.int: bluecore.bluenodes.mathfunction.operation.int.multiply x " + pure,
          "mathfunction.operation.vector: bluecore.bluenodes.mathfunction.operation.vector.reverse_vec2 "
          "reverse " +
              pure,
          "mathfunction.operation.vector: bluecore.bluenodes.mathfunction.operation.vector.reverse_vec3 "
          "reverse " +
              pure,
          "mathfunction.operation.vector: bluecore.bluenodes.mathfunction.operation.vector.vec2_minus_vec2 "
          "vec2-vec2 " +
              pure,
          "mathfunction.operation.vector: bluecore.bluenodes.mathfunction.operation.vector.vec2_multi_float "
          "vector2 * float " +
              pure,
          "mathfunction.operation.vector: bluecore.bluenodes.mathfunction.operation.vector.vec2_plus_vec2 "
          "vec2+vec2 " +
              pure,
          "mathfunction.operation.vector: bluecore.bluenodes.mathfunction.operation.vector.vec2_reverse_y "
          "vec2(x,1-y) " +
              pure,
          "mathfunction.operation.vector: bluecore.bluenodes.mathfunction.operation.vector.vec3_length "
          "vector3 Length " +
              pure,
          "mathfunction.operation.vector: bluecore.bluenodes.mathfunction.operation.vector.vec3_minus_vec3 "
          "vec3-vec3 " +
              pure,
          "mathfunction.operation.vector: "
          "bluecore.bluenodes.mathfunction.operation.vector.vec3_minus_vec3_exec vec3-vec3(exec) " +
              member,
          "mathfunction.operation.vector: bluecore.bluenodes.mathfunction.operation.vector.vec3_multi_float "
          "vector3 * float " +
              pure,
          "mathfunction.operation.vector: "
          "bluecore.bluenodes.mathfunction.operation.vector.vec3_multi_quaternion vector3 * quatenion " +
              pure,
          "mathfunction.operation.vector: bluecore.bluenodes.mathfunction.operation.vector.vec3_plus_vec3 "
          "vec3+vec3 " +
              pure,
          "mathfunction.operation.vector: "
          "bluecore.bluenodes.mathfunction.operation.vector.vec3_plus_vec3_exec vec3+vec3(exec) " +
              pure,
          "mathfunction.quaternion: bluecore.bluenodes.mathfunction.quaternion.direction_to_rotate "
          "Direction2Rotate " +
              pure,
          "mathfunction.quaternion: bluecore.bluenodes.mathfunction.quaternion.quaternion_multi_quaternion "
          "quatenion * quatenion " +
              pure,
          "mathfunction.quaternion: bluecore.bluenodes.mathfunction.quaternion.rotate_axis RotateAxis " +
              pure,
          "mathfunction.quaternion: bluecore.bluenodes.mathfunction.quaternion.rotate_x_y_z RotateXYZ " +
              pure,
          "mathfunction.random: bluecore.bluenodes.mathfunction.random.random_float_range Random Float With "
          "Range " +
              pure,
          "mathfunction.random: bluecore.bluenodes.mathfunction.random.random_int_range Random Int With "
          "Range " +
              pure,
          "mathfunction.random: bluecore.bluenodes.mathfunction.random.randomscalar Random Scalar " + pure,
          "mathfunction.random: bluecore.bluenodes.mathfunction.random.randomvector3 Random Vector3 " + pure,
          "mathfunction.trigonometric: bluecore.bluenodes.mathfunction.trigonometric.acos Acos " + pure,
          "mathfunction.trigonometric: bluecore.bluenodes.mathfunction.trigonometric.asin Asin " + pure,
          "mathfunction.trigonometric: bluecore.bluenodes.mathfunction.trigonometric.atan Atan " + pure,
          "mathfunction.trigonometric: bluecore.bluenodes.mathfunction.trigonometric.cos Cos " + pure,
          "mathfunction.trigonometric: bluecore.bluenodes.mathfunction.trigonometric.sin Sin " + pure,
          "mathfunction.trigonometric: bluecore.bluenodes.mathfunction.trigonometric.tan Tan " + pure,
          "tamrixengine.componet.animation: bluecore.bluenodes.tamrixengine.componet.animation.loop "
          "AniLoop " +
              member,
          "tamrixengine.componet.animation: "
          "bluecore.bluenodes.tamrixengine.componet.animation.loop_with_type AniLoopWithType " +
              member,
          "tamrixengine.componet.animation: bluecore.bluenodes.tamrixengine.componet.animation.play "
          "AniPlay " +
              member,
          "tamrixengine.componet.animation: "
          "bluecore.bluenodes.tamrixengine.componet.animation.play_with_params Ani Play With Params " +
              member,
          "tamrixengine.componet.animation: "
          "bluecore.bluenodes.tamrixengine.componet.animation.play_with_type Ani Play With Type " +
              member,
          "tamrixengine.componet.animation: bluecore.bluenodes.tamrixengine.componet.animation.replay "
          "AniReplay " +
              member,
          "tamrixengine.componet.animation: bluecore.bluenodes.tamrixengine.componet.animation.reset_all "
          "AniReset " +
              member,
          "tamrixengine.componet.animation: "
          "bluecore.bluenodes.tamrixengine.componet.animation.run_statemachine RunStateMachine " +
              member,
          "tamrixengine.componet.animation: "
          "bluecore.bluenodes.tamrixengine.componet.animation.set_param_bool SetParamBool " +
              member,
          "tamrixengine.componet.animation: "
          "bluecore.bluenodes.tamrixengine.componet.animation.set_param_float SetParamFloat " +
              member,
          "tamrixengine.componet.animation: bluecore.bluenodes.tamrixengine.componet.animation.set_param_int "
          "SetParamInt " +
              member,
          "tamrixengine.componet.animation: bluecore.bluenodes.tamrixengine.componet.animation.stop "
          "AniStop " +
              member,
          "tamrixengine.componet.animation: "
          "bluecore.bluenodes.tamrixengine.componet.animation.stop_statemachine StopStateMachine " +
              member,
          "tamrixengine.componet.audio: bluecore.bluenodes.tamrixengine.componet.audio.pause AudioPause " +
              member,
          "tamrixengine.componet.audio: bluecore.bluenodes.tamrixengine.componet.audio.play AudioPlay " +
              member,
          "tamrixengine.componet.audio: bluecore.bluenodes.tamrixengine.componet.audio.setvolume "
          "AudioVolumeSet " +
              member,
          "tamrixengine.componet.audio: bluecore.bluenodes.tamrixengine.componet.audio.stop AudioStop " +
              member,
          "tamrixengine.componet.camera: bluecore.bluenodes.tamrixengine.componet.camera.get_attached_fbo "
          "GetAttachedFbo " +
              pure,
          "tamrixengine.componet.camera: bluecore.bluenodes.tamrixengine.componet.camera.get_reserved_fbo "
          "GetReservedFbo " +
              pure,
          "tamrixengine.componet.camera: bluecore.bluenodes.tamrixengine.componet.camera.set_reserve_fbo "
          "SetReserveFBOActive " +
              member,
          "tamrixengine.componet.camera: bluecore.bluenodes.tamrixengine.componet.camera.setactivate "
          "SetCameraActive " +
              member,
          "tamrixengine.componet.camera.get_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.get_post_effect_parameter.get_posteffect_active "
          "GetPostEffectActive " +
              member,
          "tamrixengine.componet.camera.get_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.get_post_effect_parameter.get_posteffect_bool "
          "GetPostEffectBool " +
              member,
          "tamrixengine.componet.camera.get_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.get_post_effect_parameter.get_posteffect_scalar "
          "GetPostEffectScalar " +
              member,
          "tamrixengine.componet.camera.get_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.get_post_effect_parameter.get_posteffect_"
          "texture2d GetPostEffectTexture2D " +
              member,
          "tamrixengine.componet.camera.get_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.get_post_effect_parameter.get_posteffect_vector1 "
          "GetPostEffectVector1 " +
              member,
          "tamrixengine.componet.camera.get_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.get_post_effect_parameter.get_posteffect_vector2 "
          "GetPostEffectVector2 " +
              member,
          "tamrixengine.componet.camera.get_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.get_post_effect_parameter.get_posteffect_vector3 "
          "GetPostEffectVector3 " +
              member,
          "tamrixengine.componet.camera.get_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.get_post_effect_parameter.get_posteffect_vector4 "
          "GetPostEffectVector4 " +
              member,
          "tamrixengine.componet.camera.set_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.set_post_effect_parameter.set_posteffect_active "
          "SetPostEffectActive " +
              member,
          "tamrixengine.componet.camera.set_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.set_post_effect_parameter.set_posteffect_bool "
          "SetPostEffectBool " +
              member,
          "tamrixengine.componet.camera.set_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.set_post_effect_parameter.set_posteffect_scalar "
          "SetPostEffectScalar " +
              member,
          "tamrixengine.componet.camera.set_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.set_post_effect_parameter.set_posteffect_string "
          "SetPostEffectString " +
              member,
          "tamrixengine.componet.camera.set_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.set_post_effect_parameter.set_posteffect_"
          "texture2d SetPostEffectTexture2D " +
              member,
          "tamrixengine.componet.camera.set_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.set_post_effect_parameter.set_posteffect_vector1 "
          "SetPostEffectVector1 " +
              member,
          "tamrixengine.componet.camera.set_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.set_post_effect_parameter.set_posteffect_vector2 "
          "SetPostEffectVector2 " +
              member,
          "tamrixengine.componet.camera.set_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.set_post_effect_parameter.set_posteffect_vector3 "
          "SetPostEffectVector3 " +
              member,
          "tamrixengine.componet.camera.set_post_effect_parameter: "
          "bluecore.bluenodes.tamrixengine.componet.camera.set_post_effect_parameter.set_posteffect_vector4 "
          "SetPostEffectVector4 " +
              member,
          "tamrixengine.componet.cartoon: bluecore.bluenodes.tamrixengine.componet.cartoon.cartoon_update "
          "UpdateCartoon " +
              member,
          "tamrixengine.componet.cartoon: bluecore.bluenodes.tamrixengine.componet.cartoon.set_enable "
          "SetEnable " +
              member,
          "tamrixengine.componet.classify: bluecore.bluenodes.tamrixengine.componet.classify.set_enable "
          "SetClassifyEnable " +
              member,
          "tamrixengine.componet.frameanimation: "
          "bluecore.bluenodes.tamrixengine.componet.frameanimation.loop FrameAniLoop " +
              member,
          "tamrixengine.componet.frameanimation: "
          "bluecore.bluenodes.tamrixengine.componet.frameanimation.play FrameAniPlay " +
              member,
          "tamrixengine.componet.frameanimation: "
          "bluecore.bluenodes.tamrixengine.componet.frameanimation.reset FrameAniReset " +
              member,
          "tamrixengine.componet.frameanimation: "
          "bluecore.bluenodes.tamrixengine.componet.frameanimation.stop FrameAniStop " +
              member,
          "tamrixengine.componet.gpu_segment: "
          "bluecore.bluenodes.tamrixengine.componet.gpu_segment.feed_face_parse_render FeedFaceParseRender " +
              member,
          "tamrixengine.componet.headtrack: bluecore.bluenodes.tamrixengine.componet.headtrack.get_head_id "
          "Get Head ID " +
              pure,
          "tamrixengine.componet.headtrack: bluecore.bluenodes.tamrixengine.componet.headtrack.set_head_id "
          "Set Head ID " +
              member,
          "tamrixengine.componet.light: bluecore.bluenodes.tamrixengine.componet.light.set_color SetColor " +
              member,
          "tamrixengine.componet.physic.rigidbody: "
          "bluecore.bluenodes.tamrixengine.componet.physic.rigidbody.clean_motion CleanMotion " +
              member,
          "tamrixengine.componet.recognition: "
          "bluecore.bluenodes.tamrixengine.componet.recognition.break_advance134 Break Advance 134 " +
              member,
          "tamrixengine.componet.recognition: "
          "bluecore.bluenodes.tamrixengine.componet.recognition.break_collision Break Collision " +
              member,
          "tamrixengine.componet.recognition: "
          "bluecore.bluenodes.tamrixengine.componet.recognition.break_face106 BreakFace106 " +
              member,
          "tamrixengine.componet.recognition: "
          "bluecore.bluenodes.tamrixengine.componet.recognition.break_faceattribute Break Face Attribute " +
              member,
          "tamrixengine.componet.recognition: "
          "bluecore.bluenodes.tamrixengine.componet.recognition.break_iris BreakIris " +
              member,
          "tamrixengine.componet.recognition: "
          "bluecore.bluenodes.tamrixengine.componet.recognition.get_face106 GetFace106 " +
              member,
          "tamrixengine.componet.recognition: "
          "bluecore.bluenodes.tamrixengine.componet.recognition.has_result Has Result? " +
              pure,
          "tamrixengine.componet.recognition: "
          "bluecore.bluenodes.tamrixengine.componet.recognition.has_result_with_index Has Result With "
          "Index? " +
              pure,
          "tamrixengine.componet.render: bluecore.bluenodes.tamrixengine.componet.render.set_quad2d_uv "
          "SetQuad2dUV " +
              member,
          "tamrixengine.componet.render: bluecore.bluenodes.tamrixengine.componet.render.set_vertex "
          "SetVertex " +
              member,
          "tamrixengine.componet.render: bluecore.bluenodes.tamrixengine.componet.render.settextquad "
          "SetTexQuad " +
              member,
          "tamrixengine.componet.script: bluecore.bluenodes.tamrixengine.componet.script.get_script_color "
          "GetScriptColor " +
              member,
          "tamrixengine.componet.script: "
          "bluecore.bluenodes.tamrixengine.componet.script.get_script_quaternion GetScriptQuaternion " +
              member,
          "tamrixengine.componet.script: bluecore.bluenodes.tamrixengine.componet.script.get_script_vector1 "
          "GetScriptVector1 " +
              member,
          "tamrixengine.componet.script: bluecore.bluenodes.tamrixengine.componet.script.get_script_vector3 "
          "GetScriptVector3 " +
              member,
          "tamrixengine.componet.script: bluecore.bluenodes.tamrixengine.componet.script.set_script_color "
          "SetScriptColor " +
              member,
          "tamrixengine.componet.script: bluecore.bluenodes.tamrixengine.componet.script.set_script_filepath "
          "SetScriptFilePath " +
              member,
          "tamrixengine.componet.script: bluecore.bluenodes.tamrixengine.componet.script.set_script_vector1 "
          "SetScriptVector1 " +
              member,
          "tamrixengine.componet.script: bluecore.bluenodes.tamrixengine.componet.script.set_script_vector3 "
          "SetScriptVector3 " +
              member,
          "tamrixengine.componet.segment: bluecore.bluenodes.tamrixengine.componet.segment.set_enable "
          "SetSegmentEnable " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.from_ndc_to_world NDC->World " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.get_local_euler_angle Get Local Euler Angle " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.get_local_euler_angle_vec3 Get Local Euler "
          "Angle(vec3) " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.get_local_quaternion Get Local Quaternion " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.get_local_rotation GetLocalRotation " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.get_local_scale GetLocalScale " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.get_local_scale_vec3 GetLocalScale(vec3) " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.get_world_position GetWorldPosition " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.get_world_rotation GetWorldRotation " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.get_world_scale_vec3 GetWorldScale " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.getlocalposition GetLocalPosition " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.getlocalposition_vec3 GetLocalPosition(Vec3) " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.getworldposition_vec3 GetWorldPosition(Vec3) " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.move_to_position Move To Position " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.set_local_euler_angle Set Local Euler Angle " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.set_local_euler_angle_vec3 Set Local Euler "
          "Angle(vec3) " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.set_local_rotation SetLocalRotation " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.set_local_scale SetLocalScale " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.set_world_position Set World Position " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.set_world_rotation Set World Rotation " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.set_world_scale SetWorldScale " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.setlocalposition SetLocalPosition " +
              member,
          "tamrixengine.componet.transform: "
          "bluecore.bluenodes.tamrixengine.componet.transform.setlocalrotation SetLocalRotation " +
              member,
          "tamrixengine.node: bluecore.bluenodes.tamrixengine.node.active Actives " + member,
          "tamrixengine.node: bluecore.bluenodes.tamrixengine.node.active_replay Active Then Replay " +
              member,
          "tamrixengine.node: bluecore.bluenodes.tamrixengine.node.get_active Get Active " + pure,
          "tamrixengine.node: bluecore.bluenodes.tamrixengine.node.getcomponent GetComponent " + member,
          "tamrixengine.node: bluecore.bluenodes.tamrixengine.node.gettransformcomponent "
          "GetTransformComponent " +
              member,
          "tamrixengine.node: bluecore.bluenodes.tamrixengine.node.go_if_active Go If Active " + member,
          "tamrixengine.node: bluecore.bluenodes.tamrixengine.node.is_active_hierarchy_ Hierarchy Active? " +
              pure,
          "tamrixengine.node: bluecore.bluenodes.tamrixengine.node.replayallani ReplayAllAni " + member,
          "tamrixengine.node: bluecore.bluenodes.tamrixengine.node.replayallframeani ReplayAllFrameAni " +
              member,
          "tamrixengine.node: bluecore.bluenodes.tamrixengine.node.setactive SetActive " + member,
          "tamrixengine.node: bluecore.bluenodes.tamrixengine.node.two_mesh_distance TwoMeshDistance " +
              member,
          "user: bluecore.bluenodes.user.custom_gift_notify GiftNotify " + host,
          "user: bluecore.bluenodes.user.get_birth_day Get BirthDay " + host,
          "user: bluecore.bluenodes.user.get_image Get Image " + host,
          "user: bluecore.bluenodes.user.get_image_2 Get Image " + host,
          "user: bluecore.bluenodes.user.get_photo Get Photo " + host,
          "user: bluecore.bluenodes.user.get_user_name Get User Name " + host,
          "user: bluecore.bluenodes.user.photo_upload_response PhotoUploadResponse " + event,
          "user: bluecore.bluenodes.user.publish_image Publish Image " + host,
          "user: bluecore.bluenodes.user.trigger_notify Notify " + host,
          "user: bluecore.bluenodes.user.trigger_unload Trigger Unload " + host,
          "utility: bluecore.bluenodes.utility.comment Comment " + std::to_string(bd::COMMENT_NODE),
          "utility: bluecore.bluenodes.utility.get_all_blueprint_of_class Get All Blueprint Of Class " +
              member,
          "utility: bluecore.bluenodes.utility.get_all_blueprint_of_class_no_exec Get All Blueprint Of "
          "Class(no exec) " +
              member,
          "utility: bluecore.bluenodes.utility.image_collector Image Collector " + pure,
          "utility: bluecore.bluenodes.utility.image_selector Image Selector " + member,
          "utility: bluecore.bluenodes.utility.is_null Is Null? " + pure,
          "utility: bluecore.bluenodes.utility.print Print " + member,
          "utility: bluecore.bluenodes.utility.print_log Print Log " + member,
          "utility: bluecore.bluenodes.utility.ratio Ratio " + pure,
          "utility: bluecore.bluenodes.utility.resolution Resolution " + pure,
      }));
  // The list above cannot tell a hidden class from one that is not registered, as both are missing
  // from it. Looking the trace node up by its path separates the two cases.
  const BlueNodeClassPtr trace = rt->Get<BlueNodeClasses>().Find(testing::kTracePath);
  ASSERT_TRUE(trace) << "registered";
  // This is the flag that VisibleLibraryClasses tests, so a class with it set can still be found
  // by path while staying out of the listing.
  EXPECT_TRUE(trace->isHide) << "but hidden";
}

// Checks two sources that have to agree: the answer of the node itself and the map of names that
// may occur once. Each path is added a single time; the test reads the rule and does not try to
// add a second copy.
TEST_F(NodeLibrary, OnlyTheUserEventMayBeCopiedAndTheOthersAreOnePerBlueprint) {
  // All five events go into the same graph, so it also shows that different single events do not
  // get in each other's way.
  auto graph = BluePrint::Make();
  // A class path and the expected answer to whether the node may occur more than once in a
  // blueprint.
  struct Case {
    const char* path;
    bool copies;
  };
  // Naming the type on the first element is enough: it fixes the element type of the initializer
  // list, and the remaining braces are converted to it. Without it the compiler could not deduce
  // what the loop runs over.
  for (const Case& c : {Case{"bluecore.bluenodes.event.start", false},
                        {"bluecore.bluenodes.event.tick", false},
                        {"bluecore.bluenodes.event.record.onrecordstart", false},
                        {"bluecore.bluenodes.event.record.onrecordstop", false},
                        {"bluecore.bluenodes.event.user.user_event", true}}) {
    BlueNodePtr node = graph->AddBluePrintNode(Value(c.path), 0, 0);
    // Guards the two checks below, which dereference the node, and names the path that could not
    // be made.
    ASSERT_TRUE(node) << c.path;
    EXPECT_EQ(node->IsAllowDuplicate(), c.copies) << c.path;
    // The map is keyed by the name of the node, not by its path, so renaming an event affects this
    // lookup. For the start event, copies is false and its name must be found once; for the user
    // event, copies is true and the count must be 0.
    EXPECT_EQ(OnlyOneNodeMap().count(node->GetName()), c.copies ? 0u : 1u) << c.path;
  }
  // The four cases above with copies set to false each have a name of their own in the map, so a
  // size of 4 means that it holds nothing else. Making another event single means adding a case
  // above and raising this number.
  EXPECT_EQ(OnlyOneNodeMap().size(), 4u);
}

// Follows the type through two stages: first that one class object is shared by the type registry,
// the type name and the pin of the user event node, then that its choices follow the engine's user
// events while that object stays the same.
TEST_F(NodeLibrary, TheUserEventTypeTakesItsChoicesFromTheEffectsUserEventsInTheEditor) {
  // This first call happens before any user events are set by the test and outside the editor mode
  // switched on below. The object it returns is the reference for all later comparisons.
  const value::ClassPtr type = UserEventComboType(*rt);
  // Asks for identity, not just for a type of that name: a second class registered under the same
  // name would fail here.
  EXPECT_EQ(rt->Get<core::RttiManager>().GetClass("UserEventComboType"), type);
  EXPECT_EQ(value::ToText(core::GetTypeName(Value(type))), "UserEventComboType");
  // The user event node must refer to this very type in its first data input, since that is what
  // connects the choices to the pin. The class is taken from the registry that the set-up filled,
  // and at(1) throws if the class has no such pin.
  EXPECT_EQ(rt->Get<BlueNodeClasses>()
                .Find("bluecore.bluenodes.event.user.user_event")
                ->Pins(bd::PIN_DATA_INPUT)
                .at(1)
                ->rtti,
            Value(type));

  // The events are set after the type was created, so the test shows that the choices are not
  // fixed at creation. They also have to be in place before the call in editor mode that follows.
  rt->Get<tamrixcore::Engine>().SetUserEvents({"wave", "smile"});
  SetEditor(true);
  // Asking again in editor mode must return the existing object. Pins hold a reference to the
  // type, so a new object with the new choices would leave the node's pin pointing at the old one.
  EXPECT_EQ(UserEventComboType(*rt), type);
  // Editor mode is off again before the choices are read, so the values checked below must be
  // available without it.
  SetEditor(false);
  const Value choices = core::types::GetComboData(Value(type), Value());
  // The table is dereferenced in the next three lines, so the test has to stop here if there is
  // none.
  ASSERT_TRUE(choices.asTable());
  // Choices count from 1 and keep the order in which the events were given to the engine: wave
  // first, then smile. Sorting them by name would swap the two and fail.
  EXPECT_EQ(choices.asTable()->rawget(1), Value("wave"));
  EXPECT_EQ(choices.asTable()->rawget(2), Value("smile"));
  // Two events were set, so the third place must be empty. This catches entries left over from an
  // earlier state or appended a second time, which the two checks above would not notice.
  EXPECT_TRUE(choices.asTable()->rawget(3).isAbsent());
}

}  // namespace
}  // namespace glimmora::blueprint
