// The prefab class metadata file: a prefab root's blueprint class exported, written as JSON text,
// read back into a class declaration and used by call nodes; and the reader's tolerance of odd files.
#include "blueprint/core/class_metadata.h"

#include <gtest/gtest.h>

#include "blueprint/core/class_info.h"
#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/custom_event_node.h"
#include "blueprint/members/func_call_node.h"
#include "blueprint/members/member_declarations.h"
#include "engine/layer/tamrixengine.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using value::Value;

// In the editor: a prefab root node holding the blueprint of the class "Blue_door" ("Door").
class ClassMetadataTest : public GraphTest {
 protected:
  ClassMetadataTest() {
    // Editor mode comes first because the rest of the setup, from the engine layer to the class
    // declaration, is meant to run as it does in the editor. The destructor switches it off again.
    SetEditor(true);
    engine::tamrixengine(runtime::Current());
    scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("prefab");
    root = Value(scene->GetRootNode());
    // The blueprint is stored in the root node's blueprint component under BlueprintInstanceKey.
    // The export is handed just the node, so this is its way to the class.
    std::static_pointer_cast<tamrixcore::ScriptComponent>(
        scene->GetRootNode()->CreateComponent(tamrixcore::CT_BLUEPRINT))
        ->AddInstance(blueprint_defined::BlueprintInstanceKey, Value(bp));
    DeclareClass(bp, "Blue_door", "Door");
  }
  // The body runs before the members are destroyed, so the engine is reset while scene and root
  // still hold their handles.
  ~ClassMetadataTest() override {
    SetEditor(false);
    rt->Get<tamrixcore::Engine>().Reset();
  }
  // The export written as text and parsed again, as the editor's file holds it.
  core::Json WrittenAndRead() {
    // EXPECT_TRUE does not stop the test, so the return below falls back to an empty object
    // instead of reading an empty optional. The dump and parse make the checks see what survives
    // as text, not the in-memory export.
    std::optional<ClassMetadata> exported = BlueprintClassInfoToJson(root);
    EXPECT_TRUE(exported);
    return core::Json::parse(exported ? exported->ToFile().dump(2) : std::string("{}"));
  }
  // The path only names the source of the data here; the content comes from the JSON passed in, so
  // no file has to exist.
  std::shared_ptr<ClassInfo> ReadBack(const core::Json& file) {
    auto read = std::make_shared<ClassInfo>();
    read->RegisterPrefab(file, "/prefabs/door.prefab.meta");
    return read;
  }

  tamrixcore::ScenePtr scene;
  Value root;
};

TEST_F(ClassMetadataTest, AClassWithoutMembersWritesNoArraysAndReadsBackEmpty) {
  const core::Json file = WrittenAndRead();
  EXPECT_EQ(file["clsId"], "Blue_door");
  EXPECT_EQ(file["clsName"], "Door");
  // clsInfo is written even when it has nothing in it. A missing clsInfo is a different case,
  // which the reader reports as an error.
  EXPECT_TRUE(file["clsInfo"].is_object());
  EXPECT_TRUE(file["clsInfo"].empty());
  std::shared_ptr<ClassInfo> read = ReadBack(file);
  EXPECT_EQ(read->GetClassId(), "Blue_door");
  // A class read from metadata describes a blueprint class without being one, so code that needs
  // the live blueprint can tell the two apart.
  EXPECT_FALSE(read->IsBlueprintClass());
  // The three tables exist though the file has no arrays for them, so callers can look up members
  // without a null check.
  EXPECT_TRUE(read->GetBlueFunctions()->empty() && read->GetCustomEventNodes()->empty() &&
              read->GetEventDispatchers()->empty());
  EXPECT_TRUE(BlueprintClassInfoToJson(Value(scene->CreateNode(tamrixcore::CT_NODE))) == std::nullopt)
      << "a node without blueprint component exports nothing";
}

TEST_F(ClassMetadataTest, MembersAndEveryParameterKindRoundTrip) {
  std::shared_ptr<BlueFunction> open = bp->CreateFunction();
  open->SetName("Open");
  // A row holds the type name, the array flag and the default to set. An absent default means that
  // none is set, as for the array and the class type.
  struct Param {
    const char* type;
    bool array;
    Value defaultValue;
  } const params[] = {{"FloatType", false, value::Num(0)},
                      {"BoolType", false, value::Bool(false)},
                      {"vector3", false, Value(maths::vector3(1, 2, 3))},
                      {"FloatType", true, {}},
                      {"Blue_door", false, {}}};
  for (const Param& each : params) {
    // AddBlueFunctionInfo returns the position of the new parameter, which ParamAt takes to fetch
    // its record. True adds an input, false an output.
    BlueFunctionPinInfoPtr info = ParamAt(*open->GetInputInfo(), open->AddBlueFunctionInfo(true));
    // The type is set before the array flag and the default, so the default is given to a
    // parameter that already has its final type.
    info->_SetCombo(each.type);
    if (each.array) info->_SetIsArray(true);
    if (!each.defaultValue.isAbsent()) info->_SetDefault(each.defaultValue);
  }
  open->AddBlueFunctionInfo(false);
  auto event = std::dynamic_pointer_cast<CustomEventNode>(bp->CreateCustomEventNodeEd(0, 0, "Knock"));
  event->AddArgumentEd();
  // The entry name is copied before the rename below; read afterwards, it could not show that
  // renaming to \"Bang\" leaves it alone.
  const std::string eventName = *event->GetEventName();
  event->_SetName("Bang");
  const std::int64_t dispatcherId = bp->CreateEventDispatcherEd();

  const core::Json file = WrittenAndRead();
  // JSON arrays count from 0 while the blueprint tables count from 1, so inputInfos[0] is
  // parameter 1 and inputInfos[4] is the fifth, \"Blue_door\".
  const core::Json& first = file["clsInfo"]["ftnArray"][0]["inputInfos"][0];
  EXPECT_EQ(first["isInput"], "true") << "flags as text";
  EXPECT_TRUE(first["argUid"].is_string()) << "numbers as text";
  EXPECT_FALSE(file["clsInfo"]["ftnArray"][0]["inputInfos"][4].contains("default_value"))
      << "a class type has no default";

  std::shared_ptr<ClassInfo> read = ReadBack(file);
  // Functions are keyed by their numeric id, so the id written as text must come back as the same
  // integer for this lookup to succeed.
  auto function =
      std::dynamic_pointer_cast<FuncInfo>(read->GetBlueFunctions()->rawget(open->GetFuncId()).asTable());
  ASSERT_TRUE(function);
  EXPECT_EQ(function->GetName(), "Open");
  ASSERT_EQ(function->GetInputInfo()->length(), 5);
  EXPECT_EQ(function->GetOutputInfo()->length(), 1);
  // Parameter i is compared with row i - 1 of params and with the live record it was exported
  // from, which also proves that the order is kept.
  for (std::int64_t i = 1; i <= 5; ++i) {
    const Param& each = params[i - 1];
    ArgInfoPtr arg = ArgAt(*function->GetInputInfo(), i);
    BlueFunctionPinInfoPtr source = ParamAt(*open->GetInputInfo(), i);
    SCOPED_TRACE(each.type);
    EXPECT_EQ(arg->GetName(), source->GetName());
    EXPECT_EQ(arg->argUid, source->GetArgUid());
    EXPECT_EQ(arg->GetIsArray(), each.array);
    EXPECT_EQ(arg->GetBaseRttiName(), each.type);
    // The name alone could be right with an unresolved type, so the descriptor itself is asked for
    // its name too.
    EXPECT_EQ(Rtti().GetRealTypeName(arg->baseRtti), each.type);
    EXPECT_TRUE(arg->isInput);
    // Defaults are compared for the first three rows; the array and the class type were given
    // none.
    if (!each.array && !each.defaultValue.isAbsent()) {
      EXPECT_EQ(arg->GetDefault(), each.defaultValue);
    }
  }
  // The fifth parameter has no default_value in the file. The reader accepts it and leaves a
  // warning with the parameter's name.
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Warning,
                   "arg_info name:" + ParamAt(*open->GetInputInfo(), 5)->GetName() + " default is nil"));
  auto knock = std::dynamic_pointer_cast<EventInfo>(read->GetCustomEvent(event->uid).asTable());
  ASSERT_TRUE(knock);
  EXPECT_EQ(knock->GetName(), "Bang");
  EXPECT_EQ(knock->GetEventName(), eventName) << "the entry name outlives renames";
  EXPECT_EQ(knock->GetInputInfo()->length(), 1);
  EXPECT_TRUE(read->GetEventDispatcher(dispatcherId).asTable());

  // Call nodes of another blueprint build on the class read from the file.
  Rtti().ClearClassEd();  // as the prefab class scan does before it reads the files
  // The class read from the file now stands in the registry under \"Blue_door\", where the call
  // node below looks it up by that name.
  Rtti().RegisterBluePrintClassInfoEd(read);
  auto other = BluePrint::Make();
  // The call names its target by kind, class id and function id; the remaining three entries stay
  // absent.
  auto call = std::dynamic_pointer_cast<FuncCallNode>(
      other->CreateCallFtnNode(0, 0,
                               {value::Int(blueprint_defined::FuncType::LOCAL),
                                Value("Blue_door"),
                                value::Int(open->GetFuncId()),
                                {},
                                {},
                                {}}));
  ASSERT_TRUE(call);
  EXPECT_EQ(call->FailReason(), std::nullopt);
  EXPECT_EQ(call->GetDisplayName(), "Call Function Open");
  // Five declared parameters give six input pins, as the node adds one of its own. The single
  // output matches the one declared.
  EXPECT_EQ(call->inputs->length(), 6);
  EXPECT_EQ(call->outputs->length(), 1);
  EXPECT_TRUE(call->_OnCompile()) << call->compileResult.value_or("");
}

TEST_F(ClassMetadataTest, TheReaderTakesNumericTextsAndOnlyTrueAndSkipsWhatItCannotRead) {
  // \"TRUE\" and \"yes\" both read as false, since a flag is set by the exact text \"true\". The
  // second function has a uid that is no number, to show that one bad entry does not cost the good
  // one before it.
  const core::Json file = core::Json::parse(R"({
    "clsId": "Blue_gate", "clsName": "Gate",
    "clsInfo": {"ftnArray": [
      {"funcName": "Lift", "funcUid": "12", "inputInfos": [
        {"name": "height", "base_rtti_name": "FloatType", "is_array": "TRUE", "is_ref": "yes",
         "argUid": "7", "tips": "", "isInput": "true",
         "default_value": {"typename": "number", "value": 0}}], "outputInfos": []},
      {"funcName": "Broken", "funcUid": "twelve", "inputInfos": [], "outputInfos": []}]}})");
  std::shared_ptr<ClassInfo> read = ReadBack(file);
  // The text \"12\" must have become the integer key 12; a text key would not be found here.
  auto lift = std::dynamic_pointer_cast<FuncInfo>(read->GetBlueFunctions()->rawget(12).asTable());
  ASSERT_TRUE(lift);
  EXPECT_EQ(lift->GetFuncId(), 12);
  ArgInfoPtr height = ArgAt(*lift->GetInputInfo(), 1);
  EXPECT_FALSE(height->GetIsArray());
  EXPECT_FALSE(height->isRef);
  EXPECT_EQ(height->argUid, 7);
  EXPECT_EQ(height->GetDefault(), value::Int(0));
  EXPECT_EQ(read->GetBlueFunctions()->count(), 1u) << "the entry with a non-numeric uid is skipped";
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "has no numeric funcUid"));

  // Without clsInfo the reader logs an error but still takes the class id and leaves an empty
  // function table.
  std::shared_ptr<ClassInfo> bare =
      ReadBack(core::Json::parse(R"({"clsId": "Blue_bare", "clsName": "Bare"})"));
  EXPECT_EQ(bare->GetClassId(), "Blue_bare");
  EXPECT_TRUE(bare->GetBlueFunctions()->empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "without \"clsInfo\""));
}

}  // namespace
}  // namespace glimmora::blueprint
