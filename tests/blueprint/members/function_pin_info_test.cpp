/*
 * Checks the description of one function parameter: its type, array flag, default value, texts and
 * uid, and the notices it sends when one of them changes. Choosing a type or array flag resolves
 * the real type from the registry, picks a fitting default and replaces the descriptor through
 * which the default is edited. Notices go to the owner only once the parameter is created, by
 * EditorCreate or at the end of loading, so it can be filled in silently first. NoticeLog plays
 * the owner and stores what it is told, and most tests compare that log with the state of the
 * parameter.
 */
#include "blueprint/members/function_pin_info.h"

#include <gtest/gtest.h>

#include <map>

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/graph_fixture.h"
#include "blueprint_defined/bluedefined.h"
#include "core/members/member_register.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::BlueprintTest;
using value::Value;
namespace prop = blueprint_defined::FuncInfoProp;

// An owner that records every notice.
class NoticeLog : public ParamOwner {
 public:
  void ChangeInfo(BlueFunctionPinInfo&, std::int64_t property, const Value& value, bool input) override {
    notices.push_back({property, value, input});
  }
  struct Notice {
    std::int64_t property;
    Value value;
    bool input;
  };
  std::vector<Notice> notices;
};

class PinInfoTest : public BlueprintTest {
 protected:
  // A created, owned input parameter of a registry type.
  BlueFunctionPinInfoPtr Created(const std::string& type, bool isArray = false) {
    BlueFunctionPinInfoPtr info = BlueFunctionPinInfo::Make(Value(type), isArray);
    // Checked with EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(info->EditorCreate(true, "speed", "how fast", 4));
    // The owner is set after creation, so a parameter from this helper starts with an empty notice
    // log.
    info->SetOwner(owner);
    return info;
  }
  static value::ClassPtr DescriptorClass(const BlueFunctionPinInfoPtr& info, std::string_view member) {
    const Value descriptor = core::GetTypeInfomation(Value(info), member);
    // Gives null when the member has no descriptor table, so a comparison with a real class fails
    // cleanly instead of crashing.
    return descriptor.asTable() ? descriptor.asTable()->classLink() : nullptr;
  }

  std::shared_ptr<NoticeLog> owner = std::make_shared<NoticeLog>();
};

TEST_F(PinInfoTest, StoredMembersKeepTheirOrderAndTheHiddenOnesAreTagged) {
  const value::TablePtr members = BlueFunctionPinInfo::Class()->get("__members").asTable();
  std::vector<std::string> names;
  for (std::int64_t i = 1; i <= members->length(); ++i) names.push_back(value::ToText(members->rawget(i)));
  // Only the last eight names are compared, so members listed ahead of them do not matter to this
  // test.
  const std::vector<std::string> own(names.end() - 8, names.end());
  EXPECT_EQ(own, (std::vector<std::string>{"name", "base_rtti_name", "is_array", "default_value", "is_ref",
                                           "argUid", "tips", "isInput"}));
  auto info = BlueFunctionPinInfo::Make(Value("FloatType"), false);
  for (const char* hidden : {"is_ref", "argUid"})
    EXPECT_EQ(core::GetTypeInfomation(Value(info), hidden).asTable()->get("tag"), Value("none")) << hidden;
  // The tag of a visible member is absent, which shows that "none" is set on the hidden ones and
  // is not a general default.
  EXPECT_EQ(core::GetTypeInfomation(Value(info), "tips").asTable()->get("tag"), Value());
}

TEST_F(PinInfoTest, ConstructionResolvesTypeAndDefault) {
  auto info = BlueFunctionPinInfo::Make(Value("FloatType"), false);
  EXPECT_EQ(info->GetRtti(), Value(c.FloatType));
  EXPECT_EQ(info->GetBaseRttiName(), "FloatType");
  // Compared as text because a default may be a table, and two tables with the same content are
  // not equal as values.
  EXPECT_EQ(value::ToText(info->GetDefault()), value::ToText(Rtti().GetDefault(Value(c.FloatType))));
  // For a single value the descriptor takes the class of the type itself; an array, below, falls
  // back to BaseType.
  EXPECT_EQ(DescriptorClass(info, "default_value"), Rtti().GetTypeInfo(Value(c.FloatType)).asClass());

  auto list = BlueFunctionPinInfo::Make(Value("FloatType"), true);
  EXPECT_EQ(list->GetBaseRtti(), Value(c.FloatType));
  EXPECT_EQ(AnswerIsArray(list->GetRtti()), true);
  // The array type is a type of its own that still knows its element, while GetBaseRtti keeps
  // answering the plain FloatType.
  EXPECT_EQ(ElementTypeOf(list->GetRtti()), Value(c.FloatType));
  ASSERT_TRUE(list->GetDefault().asTable());
  EXPECT_EQ(list->GetDefault().asTable()->length(), 0);
  EXPECT_EQ(DescriptorClass(list, "default_value"), c.BaseType);
  // Each declaration has its own descriptor; the class keeps the one it registered.
  const Value registered =
      BlueFunctionPinInfo::Class()->get("__typeinfos").asTable()->rawget("default_value");
  EXPECT_EQ(registered.asTable()->classLink(), c.BaseType);
  EXPECT_NE(core::GetTypeInfomation(Value(info), "default_value"), registered);
}

TEST_F(PinInfoTest, EditorCreationFillsAbsentTextsAndNeedsAUid) {
  auto info = BlueFunctionPinInfo::Make(Value("FloatType"), false);
  // Absent texts are replaced by fixed ones, but the uid has no replacement: without it creation
  // fails, is logged and leaves the parameter uncreated.
  ASSERT_TRUE(info->EditorCreate(false, std::nullopt, std::nullopt, 9));
  EXPECT_EQ(info->GetName(), "NotValid");
  EXPECT_EQ(info->GetTips(), "N/A");
  EXPECT_EQ(info->GetArgUid(), 9);
  EXPECT_FALSE(info->IsInput());
  EXPECT_TRUE(info->IsCreated());

  auto without = BlueFunctionPinInfo::Make(Value("FloatType"), false);
  EXPECT_FALSE(without->EditorCreate(true, "a", "b", std::nullopt));
  EXPECT_TRUE(log.Contains("argUid is nil"));
  EXPECT_FALSE(without->IsCreated());
}

TEST_F(PinInfoTest, NoNoticeBeforeCreation) {
  auto info = BlueFunctionPinInfo::Make(Value("FloatType"), false);
  // An owner is present but EditorCreate is never called, so the three changes below take effect
  // without a notice.
  info->SetOwner(owner);
  info->_SetName("early");
  info->_SetCombo("IntType");
  info->_SetDefault(value::Int(3));
  EXPECT_TRUE(owner->notices.empty());
  EXPECT_EQ(info->GetName(), "early");
  EXPECT_EQ(info->GetRtti(), Value(c.IntType));
}

TEST_F(PinInfoTest, ChoosingTheCurrentTypeChangesNothing) {
  auto info = Created("FloatType");
  info->_SetDefault(value::Num(2.5));
  // Setting the default has just sent a notice. The log is emptied so that the final check sees
  // only what the two type setters send.
  owner->notices.clear();
  // True means that the choice is accepted, not that something changed. Choosing the current type
  // must not put the type's default back, or the 2.5 would be lost.
  EXPECT_TRUE(info->_SetCombo("FloatType"));
  EXPECT_TRUE(info->_SetIsArray(false));
  EXPECT_EQ(info->GetDefault(), value::Num(2.5));
  EXPECT_TRUE(owner->notices.empty());
  EXPECT_TRUE(log.Contains("[BlueFunctionPinInfo] SetCombo FloatType->FloatType"));
}

TEST_F(PinInfoTest, FloatToVectorTakesTheVectorDefaultAndNotifiesOnce) {
  auto info = Created("FloatType");
  info->_SetDefault(value::Num(2.5));
  owner->notices.clear();
  // The 2.5 does not fit a vector, so the change of type drops it and takes the new type's
  // default.
  ASSERT_TRUE(info->_SetCombo("vector3"));
  EXPECT_TRUE(log.Contains("[BlueFunctionPinInfo] SetCombo FloatType->vector3"));
  const Value vector = MathsType("vector3");
  EXPECT_EQ(info->GetRtti(), vector);
  EXPECT_EQ(value::ToText(info->GetDefault()), value::ToText(Rtti().GetDefault(vector)));
  // The default changed along with the type, yet only the type is announced. An owner therefore
  // has to read the default again whenever it hears of a new type.
  ASSERT_EQ(owner->notices.size(), 1u);
  EXPECT_EQ(owner->notices[0].property, prop::BaseType);
  EXPECT_EQ(owner->notices[0].value, vector);
  EXPECT_TRUE(owner->notices[0].input);
}

TEST_F(PinInfoTest, ArraysGetEmptyListsAndTheArrayType) {
  auto info = Created("FloatType");
  owner->notices.clear();
  ASSERT_TRUE(info->_SetIsArray(true));
  ASSERT_EQ(owner->notices.size(), 1u);
  // There is no separate notice for the array flag: it arrives as a change of type whose value is
  // the array type.
  EXPECT_EQ(owner->notices[0].property, prop::BaseType);
  EXPECT_EQ(owner->notices[0].value, info->GetRtti());
  EXPECT_EQ(AnswerIsArray(info->GetRtti()), true);
  ASSERT_TRUE(info->GetDefault().asTable());
  EXPECT_EQ(info->GetDefault().asTable()->length(), 0);

  // Writing the list stores a copy and tells nobody.
  value::TablePtr items = value::Table::Make();
  items->push(value::Num(1));
  // The list holds one item at this point. The second item is pushed into the caller's table
  // afterwards and must not show up in the parameter.
  info->_SetDefaultArray(Value(items));
  items->push(value::Num(2));
  EXPECT_EQ(info->GetDefault().asTable()->length(), 1);
  EXPECT_EQ(owner->notices.size(), 1u);
  // What the descriptor reads is a copy too.
  core::GetScriptValue(Value(info), "default_value").asTable()->push(value::Num(3));
  EXPECT_EQ(info->GetDefault().asTable()->length(), 1);

  // A new element type empties the list.
  ASSERT_TRUE(info->_SetCombo("IntType"));
  EXPECT_EQ(info->GetDefault().asTable()->length(), 0);
  EXPECT_EQ(ElementTypeOf(info->GetRtti()), Value(c.IntType));
  // One notice came from switching to an array and one from the new element type; writing the list
  // sent none.
  EXPECT_EQ(owner->notices.size(), 2u);
  // Back to a single value: the type's own default.
  ASSERT_TRUE(info->_SetIsArray(false));
  EXPECT_EQ(info->GetRtti(), Value(c.IntType));
  EXPECT_EQ(value::ToText(info->GetDefault()), value::ToText(Rtti().GetDefault(Value(c.IntType))));
}

TEST_F(PinInfoTest, NodeComponentAndClassParametersHaveNoDefault) {
  struct Case {
    const char* label;
    // The type may be given as a registry name or, for a blueprint class, as the class type
    // itself.
    Value type;
  } const cases[] = {
      {"node", Value("Node")},
      {"component", Value("CameraComponent")},
      {"blueprint class", ClassType("Blue_7")},
  };
  for (const Case& test : cases) {
    auto info = BlueFunctionPinInfo::Make(test.type, false);
    // The type does resolve, so the absent default below is the proper answer for these types and
    // not a sign of a failed lookup.
    EXPECT_FALSE(info->GetRtti().isAbsent()) << test.label;
    EXPECT_TRUE(info->GetDefault().isAbsent()) << test.label;
    EXPECT_EQ(DescriptorClass(info, "default_value"), c.BaseType) << test.label;
  }
}

TEST_F(PinInfoTest, NameAndDefaultNoticesComeEveryTime) {
  auto info = Created("FloatType");
  owner->notices.clear();
  info->_SetName("speed");  // unchanged
  info->_SetName("pace");
  info->_SetDefault(value::Num(1));
  // Name and default are announced even when the same value is set again: "speed", "pace" and the
  // 1 make three notices. The type setters differ, as they stay silent when nothing changes.
  ASSERT_EQ(owner->notices.size(), 3u);
  EXPECT_EQ(owner->notices[0].property, prop::Name);
  EXPECT_EQ(owner->notices[0].value, Value("speed"));
  EXPECT_EQ(owner->notices[1].value, Value("pace"));
  EXPECT_EQ(owner->notices[2].property, prop::Value);
  EXPECT_EQ(owner->notices[2].value, value::Num(1));
}

TEST_F(PinInfoTest, AStoredDefaultSurvivesReadingInAnyOrder) {
  struct Case {
    const char* label;
    std::vector<const char*> order;
  } const cases[] = {
      {"type first", {"base_rtti_name", "is_array", "default_value", "name", "tips", "argUid", "isInput"}},
      {"default first", {"default_value", "isInput", "argUid", "tips", "name", "is_array", "base_rtti_name"}},
  };
  const std::map<std::string, Value> stored = {{"base_rtti_name", Value("FloatType")},
                                               {"is_array", value::Bool(false)},
                                               {"default_value", value::Num(7)},
                                               {"name", Value("gain")},
                                               {"tips", Value("how much")},
                                               {"argUid", value::Int(12)},
                                               {"isInput", value::Bool(false)}};
  for (const Case& test : cases) {
    auto info = BlueFunctionPinInfo::Make(Value("FloatType"), false);
    info->SetOwner(owner);
    // Members are written one by one through their descriptors, as loading would do. Changing a
    // type can replace the default, so the 7 must also survive the type members that come after
    // it.
    for (const char* member : test.order) core::SetScriptValue(Value(info), member, stored.at(member));
    // Ends the load. EditorCreate is not called here, yet the parameter counts as created
    // afterwards.
    info->_OnDeserialize();
    EXPECT_EQ(info->GetDefault(), value::Num(7)) << test.label;
    EXPECT_EQ(info->GetName(), "gain") << test.label;
    EXPECT_EQ(info->GetTips(), "how much") << test.label;
    EXPECT_EQ(info->GetArgUid(), 12) << test.label;
    EXPECT_FALSE(info->IsInput()) << test.label;
    EXPECT_TRUE(info->IsCreated()) << test.label;
  }
  // The owner was attached before the members were written, so an empty log shows that loading
  // sends no notices.
  EXPECT_TRUE(owner->notices.empty());
}

TEST_F(PinInfoTest, TheOldTypeKeysStillRead) {
  auto info = BlueFunctionPinInfo::Make(Value("FloatType"), false);
  // These spellings reach the same members as base_rtti_name and is_array, and true means that the
  // key was recognised.
  EXPECT_TRUE(info->SetBound("baseRttiName", Value("IntType")));
  EXPECT_TRUE(info->SetBound("isArray", value::Bool(true)));
  EXPECT_EQ(info->GetBaseRttiName(), "IntType");
  EXPECT_EQ(ElementTypeOf(info->GetRtti()), Value(c.IntType));
}

TEST_F(PinInfoTest, UnknownAndUnsupportedTypesAreRefusedAndLogged) {
  auto unknown = BlueFunctionPinInfo::Make(Value("NoSuchTypeName"), false);
  EXPECT_TRUE(log.Contains("[_RedefineDefault] rtti not found NoSuchTypeName"));
  // The object is still made for an unknown name, only without a type, so callers have to check
  // GetRtti.
  EXPECT_TRUE(unknown->GetRtti().isAbsent());

  // PathType is turned down with a message different from the one for a name the registry cannot
  // find.
  auto path = BlueFunctionPinInfo::Make(Value("PathType"), false);
  EXPECT_TRUE(log.Contains("[BlueVariableInfo] Not support PathType"));

  // A refused change keeps the parameter as it was and tells nobody.
  auto info = Created("FloatType");
  owner->notices.clear();
  // Make has already logged the same message above. Without clearing it, the check after the
  // refused change would pass even if nothing new were logged.
  log.Clear();
  EXPECT_FALSE(info->_SetCombo("NoSuchTypeName"));
  EXPECT_TRUE(log.Contains("[_RedefineDefault] rtti not found NoSuchTypeName"));
  // The name is checked as well as the type: a refused choice must not leave the new name next to
  // the old type.
  EXPECT_EQ(info->GetBaseRttiName(), "FloatType");
  EXPECT_EQ(info->GetRtti(), Value(c.FloatType));
  EXPECT_TRUE(owner->notices.empty());
}

TEST_F(PinInfoTest, AnOwnerMustTakeNotices) {
  auto info = Created("FloatType");
  // A plain table has no ChangeInfo, so it is refused and the owner set by Created stays. The
  // rename that follows is that owner's first and only notice.
  EXPECT_FALSE(info->SetOwner(Value(value::Table::Make())));
  EXPECT_TRUE(log.Contains("Owner should implement interface ChangeInfo"));
  info->_SetName("still heard");
  EXPECT_EQ(owner->notices.size(), 1u);  // the earlier owner stays
}

TEST_F(PinInfoTest, PropertyFiltersHideWhatAParameterDoesNotShow) {
  struct Case {
    const char* member;
    // The answers expected from the two filters, where true means that the member is shown. An
    // output has no use for a default, so default_value appears for inputs only, and isInput
    // appears for neither.
    bool output, input;
  } const cases[] = {
      {"default_value", false, true}, {"isInput", false, false}, {"name", true, true},
      {"base_rtti_name", true, true}, {"tips", true, true},      {"is_array", true, true},
  };
  const Value info(BlueFunctionPinInfo::Make(Value("FloatType"), false));
  for (const Case& test : cases) {
    EXPECT_EQ(BlueFunctionPinInfo::OutputFilterFtn(info, test.member, {}), test.output) << test.member;
    EXPECT_EQ(BlueFunctionPinInfo::InputFilterFtn(info, test.member, {}), test.input) << test.member;
  }
}

TEST_F(PinInfoTest, TheTypeChoicesAreTheRegistrysPinTypes) {
  auto info = BlueFunctionPinInfo::Make(Value("FloatType"), false);
  const Value descriptor = core::GetTypeInfomation(Value(info), "base_rtti_name");
  EXPECT_EQ(descriptor.asTable()->classLink(), c.ComboType);
  // The choices are asked of the descriptor, with the parameter passed as the argument, and come
  // back as a list in the first result.
  const value::Values choices = core::CallMethod(descriptor, "GetComboData", {Value(info)});
  ASSERT_FALSE(choices.empty());
  ASSERT_TRUE(choices[0].asTable());
  // Only the number of choices is compared with the registry's list, not the entries themselves.
  EXPECT_EQ(choices[0].asTable()->length(), Rtti().GetComboData()->length());
}

}  // namespace
}  // namespace glimmora::blueprint
