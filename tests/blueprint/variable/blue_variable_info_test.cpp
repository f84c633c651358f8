/*
 * Tests a blueprint variable through its life: creation with a type default, naming, type changes,
 * loading, change notices and the compile that fills the blueprint's slot. A variable belongs to a
 * blueprint and is filed in its variable map, which the compile and the check for repeated names
 * depend on. Several rules change once the variable is set up, by EditorCreate or by
 * _OnDeserialize, so the order of calls within a test matters. The slot is keyed by the variable's
 * id, while messages to the user show its display name.
 */
#include "blueprint/variable/blue_variable_info.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint_defined/bluedefined.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "testing/runtime_per_test.h"
#include "value/function.h"

namespace glimmora::blueprint {
namespace {

using value::Value;

class VariableTest : public testing::BlueprintTest {
 protected:
  VariableTest() { rt->Get<tamrixcore::Engine>(); }  // the engine installs the scene-node type
  // A variable of the blueprint, filed in its variable map.
  BlueVariableInfoPtr Add(const char* type, const char* id, bool array = false) {
    // The arguments are positional: owning blueprint, type name, array flag, id. Later ones may be
    // left out, as the load test does.
    BlueVariableInfoPtr v = BlueVariableInfo::Make({Value(bp), Value(type), value::Bool(array), Value(id)});
    // Throws because ASSERT cannot be used in a function that returns a value; an unknown type
    // name makes the creation return null.
    if (!v) throw std::runtime_error(std::string("no variable of ") + type);
    // The counter is raised before use, so the keys run from 1 upwards.
    bp->bluePrintVariableList->rawset(value::Int(++count), Value(v));
    return v;
  }
  std::shared_ptr<BluePrint> bp = BluePrint::Make();
  std::int64_t count = 0;
};

TEST_F(VariableTest, ANewVariableShowsItsIdAndStartsWithTheTypesDefault) {
  BlueVariableInfoPtr v = Add("FloatType", "V_1");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->GetDisplayName(), "V_1");
  EXPECT_EQ(v->GetDefault(), value::Num(0.0));
  EXPECT_EQ(v->GetRtti(), Value(c.FloatType));
  EXPECT_TRUE(v->IsPrivate());
  EXPECT_EQ(v->GetSpecData()->rawget(blueprint_defined::RefVarName), Value("V_1"));
  // An unknown type is reported by a null result, not by an exception.
  EXPECT_EQ(BlueVariableInfo::Make({Value(bp), Value("NoSuchTypeName")}), nullptr);
}

TEST_F(VariableTest, DisplayNamesTakeThePrefixAndStayUnique) {
  BlueVariableInfoPtr speed = Add("FloatType", "V_1"), other = Add("FloatType", "V_2");
  struct Case {
    const char* given;
    const char* stored;
    bool refused;
  } cases[] = {{"speed", "V_speed", false},
               {"V_fast", "V_fast", false},
               {"V_fast", "V_fast", true},
               {"V_2", "V_fast", true}};
  for (const Case& k : cases) {
    // Clears the warning of the previous case, which would otherwise count for the next one.
    log.Clear();
    speed->SetDisplayName(k.given);
    EXPECT_EQ(speed->GetDisplayName(), k.stored) << k.given;
    EXPECT_EQ(
        log.Contains(corelib::LogLevel::Warning, "[BlueVariableInfo] _SetDispName Fail! Name Repeated!!!"),
        k.refused)
        << k.given;
  }
  EXPECT_EQ(other->GetDisplayName(), "V_2");
}

TEST_F(VariableTest, TheIdIsFixedOnceSetUp) {
  BlueVariableInfoPtr v = Add("FloatType", "V_1");
  v->SetName("V_7");
  EXPECT_EQ(v->GetName(), "V_7");
  // From here on the id is frozen. Even a raw write to the name field is intercepted, logged as an
  // error and dropped.
  v->EditorCreate();
  v->rawset("name", Value("V_8"));
  EXPECT_EQ(v->GetName(), "V_7");
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "BlueVariableInfo:_SetName refuse to change name after setup"));
}

TEST_F(VariableTest, ATypeChangeAfterSetUpReplacesTheDefaultButNotTheOverride) {
  BlueVariableInfoPtr v = Add("FloatType", "V_1");
  v->SetDefault(value::Num(4.0));
  v->SetBaseRttiName(Value("IntType"));  // not set up: the stored default stays
  EXPECT_EQ(v->GetDefault(), value::Num(4.0));
  v->EditorCreate();
  v->SetBaseRttiName(Value("vector3"));
  EXPECT_EQ(v->GetDefault(), Value(maths::vector3(0.0f)));
  // Switching to an array replaces the vector default with an empty table, and the type then
  // answers as an array type.
  v->SetIsArray(true);
  ASSERT_TRUE(v->GetDefault().isTable());
  EXPECT_EQ(v->GetDefault().asTable()->length(), 0);
  EXPECT_TRUE(AnswerIsArray(v->GetRtti()).value_or(false));
  // The override wins over the default in GetDefault. The type change below resets the default but
  // not the override, so its one element is still returned.
  v->rawset("default_value_override", Value(value::Table::List({value::Num(1.0)})));
  v->SetBaseRttiName(Value("IntType"));
  EXPECT_EQ(v->GetDefault().asTable()->length(), 1) << "the override is not touched";
  EXPECT_TRUE(log.Contains("[BlueVariableInfo] SetCombo vector3->IntType"));
}

TEST_F(VariableTest, ALoadKeepsTheStoredDefaultInAnyOrder) {
  // The fields of a record may arrive in either order. Setting the type must not reset a default
  // read earlier, which works because the variable counts as set up after _OnDeserialize and not
  // before; 2.5 differs from the type's own 0.0, so a reset would show.
  for (bool defaultFirst : {true, false}) {
    BlueVariableInfoPtr v = BlueVariableInfo::Make({Value(bp)});
    ASSERT_TRUE(v);
    if (defaultFirst) v->rawset("default_value", value::Num(2.5));
    v->rawset("base_rtti_name", Value("FloatType"));
    if (!defaultFirst) v->rawset("default_value", value::Num(2.5));
    v->rawset("name", Value("V_3"));
    v->_OnDeserialize();
    EXPECT_EQ(v->GetDefault(), value::Num(2.5));
    EXPECT_EQ(v->GetDisplayName(), "V_3") << "a record without display name shows its id";
    EXPECT_TRUE(v->IsSetUp());
  }
}

TEST_F(VariableTest, ChangesAreNotifiedInTheEditorOnly) {
  BlueVariableInfoPtr v = Add("FloatType", "V_1");
  std::vector<Value> heard;
  value::TablePtr observer = value::Table::Make();
  observer->rawset("onPropertyChange",
                   Value(value::MakeFunction("onPropertyChange", [&](const value::Values& args) {
                     // Drops the first two arguments and keeps the property id, the old value and
                     // the new value. Assigning replaces what was heard before, so the list holds
                     // the latest call.
                     heard.assign(args.begin() + 2, args.end());
                     return value::Values{};
                   })));
  v->Subscribe(Value(observer));
  // This observer has no onPropertyChange function, which leads to the lost change error once the
  // editor mode is on.
  v->Subscribe(Value(value::Table::Make()));
  // The rename takes effect although nobody is told: the later notice gives V_a as the old value.
  v->SetDisplayName("a");
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(log.Contains("[_NotifyChange] running mode, skip"));
  SetEditor(true);
  v->SetDisplayName("b");
  EXPECT_EQ(heard,
            (std::vector<Value>{value::Int(blueprint_defined::VarProp::Name), Value("V_a"), Value("V_b")}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, " lost change:(1)V_a>V_b"));
  SetEditor(false);
}

TEST_F(VariableTest, AnArrayVariableMakesItsItemsInItsBlueprintsRuntimeWhileAnotherIsCurrent) {
  BlueVariableInfoPtr v = Add("FloatType", "V_1", true);
  ASSERT_TRUE(v);
  const value::ClassPtr own = rt->Get<BlueMarkers>().ArrayItemWrapClass();
  // Creating a second runtime makes it the current one. The item class must still come from the
  // runtime of the variable's blueprint, not from whichever is current.
  glimmora::testing::TestRuntime other;  // current from here on
  const value::ClassPtr foreign = other->Get<BlueMarkers>().ArrayItemWrapClass();
  ASSERT_NE(own, foreign);
  for (const value::TablePtr& item : {v->_CreateEmptyItem(), v->_CreateDefaultItem()}) {
    ASSERT_TRUE(item);
    EXPECT_EQ(item->classLink(), own);
  }
  EXPECT_EQ(v->_CreateDefaultItem()->rawget("value"), value::Num(0.0));
}

TEST_F(VariableTest, TheArraySlotLeavesOutLostReferences) {
  BlueVariableInfoPtr v = Add("Node", "V_1", true);
  ASSERT_TRUE(v);
  auto kept = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
  value::TablePtr items = value::Table::Make();
  // One item holds a live node and the other an empty reference, so of the two items one reaches
  // the compiled slot.
  for (Value value : {Value(kept), Value()}) {
    value::TablePtr item = v->_CreateEmptyItem();
    item->rawset("value", value);
    items->push(Value(item));
  }
  v->SetDefault(Value(items));
  EXPECT_TRUE(bp->CompileCode());
  ASSERT_TRUE(bp->rawget("V_1").isTable());
  EXPECT_EQ(bp->rawget("V_1").asTable()->length(), 1);
}

TEST_F(VariableTest, AnUnchosenSceneNodeFailsTheCompileOutsidePrefabMode) {
  BlueVariableInfoPtr v = Add("Node", "V_1");
  v->SetDisplayName("target");
  // The argument true selects prefab mode, where an unchosen node is tolerated. The second compile
  // runs without it, fails, and leaves no value in the slot.
  EXPECT_TRUE(bp->CompileCode(true));
  EXPECT_FALSE(bp->CompileCode());
  EXPECT_EQ(bp->GetErrorMessage(), "variable V_target 's value is invalid");
  EXPECT_TRUE(bp->rawget("V_1").isAbsent());
}

TEST_F(VariableTest, ABlueprintClassVariableOffersTheNodesOfItsClass) {
  BlueVariableInfoPtr v = Add("Blue_abc", "V_1");
  value::TablePtr info = v->DefaultTypeInfo().asTable();
  ASSERT_TRUE(info);
  EXPECT_TRUE(core::CallMethod(Value(info), "isMemberTypeReference").front().truthy());
  const Value filter = core::CallMethod(Value(info), "GetFilterCallback").front();
  ASSERT_TRUE(filter.isFunction());
  auto host = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
  auto component = std::dynamic_pointer_cast<tamrixcore::BlueprintComponent>(
      host->CreateComponent(tamrixcore::CT_BLUEPRINT));
  ASSERT_TRUE(component);
  auto hosted = BluePrint::Make();
  component->AddInstance("bp", Value(hosted));
  EXPECT_FALSE(value::Call(filter, {Value(host)}).front().truthy());
  // The class id is changed after the filter was fetched and the blueprint hosted, so the filter
  // must look at the node's blueprints at the time of the call.
  hosted->_clsId = Value("Blue_abc");
  EXPECT_TRUE(value::Call(filter, {Value(host)}).front().truthy());
}

}  // namespace
}  // namespace glimmora::blueprint
