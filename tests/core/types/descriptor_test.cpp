#include <gtest/gtest.h>

#include "core/members/member_register.h"
#include "core/support/native_stand_ins.h"
#include "core/types/choice_types.h"
#include "core/types/descriptor.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "core/value_names.h"
#include "value/error.h"

namespace glimmora::core::types {
namespace {

Value Make(const ClassPtr& type, const Values& args = {}) {
  return Value(Construct(type, args));
}

std::vector<std::string> Texts(const Value& list) {
  std::vector<std::string> out;
  if (TablePtr t = list.asTable())
    for (std::int64_t i = 1; i <= t->length(); ++i) out.push_back(*t->at(i).asString());
  return out;
}

TEST(Descriptors, DefaultAccessorsReadTheFieldAndAGivenGetterIsKept) {
  const ScriptTypeCatalogue& c = ScriptTypes();
  Value plain = Make(c.BaseType);
  SetKeyname(plain, "m");
  auto object = Table::Make();
  SetValue(plain, Value(object), Int(3));
  EXPECT_EQ(*object->rawget("m").asInteger(), 3);
  EXPECT_EQ(*GetValue(plain, Value(object)).asInteger(), 3);

  auto constant = MakeFunction("get", [](const Values&) -> Values { return {Value("from getter")}; });
  Value withGetter = Make(c.BoolType, {Value(constant)});
  SetKeyname(withGetter, "m");
  EXPECT_EQ(*GetValue(withGetter, Value(object)).asString(), "from getter");
  SetValue(withGetter, Value(object), Int(4));  // the default setter
  EXPECT_EQ(*object->rawget("m").asInteger(), 4);
  EXPECT_EQ(*withGetter.asTable()->get("keyname").asString(), "m");
}

TEST(Descriptors, RangesAreForTheEditorOnly) {
  const ScriptTypeCatalogue& c = ScriptTypes();
  ClassPtr cls = Extend(ObjectClass(), "Ranged");
  MemberRegister(cls, "n", Make(c.IntType, {Int(0), Int(10)}));
  MemberRegister(cls, "f", Make(c.FloatType, {Num(-1), Num(1)}));
  const Value obj(Construct(cls));
  SetScriptValue(obj, "n", Int(15));
  SetScriptValue(obj, "f", Num(7.5));
  EXPECT_EQ(*GetScriptValue(obj, "n").asInteger(), 15);
  EXPECT_EQ(*GetScriptValue(obj, "f").asNumber(), 7.5);
  Values range = CallMethod(GetTypeInfomation(obj, "n"), "GetMinMax");
  ASSERT_EQ(range.size(), 2u);
  EXPECT_EQ(*range[0].asInteger(), 0);
  EXPECT_EQ(*range[1].asInteger(), 10);
}

TEST(Descriptors, FilePathTypeKeepsItsFilterAndAnswersTheFixedFileTypes) {
  const ScriptTypeCatalogue& c = ScriptTypes();
  Value json = Value(Table::List({Value("json")}));
  Value path = Make(c.FilePathType, {json});
  EXPECT_TRUE(CallMethod(path, "GetFileFilter").front() == json);
  const std::vector<std::string> fixed{"jpg", "png", "fbo", "bmp", "tga", "frameani"};
  EXPECT_EQ(Texts(CallMethod(path, "GetFileType").front()), fixed);
  EXPECT_EQ(Texts(CallMethod(Make(c.FilePathType), "GetFileType").front()), fixed);
  EXPECT_TRUE(IsMemberTypeFilePath(path));
  EXPECT_FALSE(IsMemberTypeReference(path));
}

TEST(Descriptors, ComboChoices) {
  const ScriptTypeCatalogue& c = ScriptTypes();
  // SetData makes a map from value to name.
  Value combo = Make(c.ComboType);
  CallMethod(combo, "SetData",
             {Value(Table::List({Int(4), Int(7)})),
              Value(Table::List({Value("RenderComponent"), Value("TransformComponent")}))});
  TablePtr data = GetComboData(combo, Value()).asTable();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->count(), 2u);
  EXPECT_EQ(*data->rawget(Int(4)).asString(), "RenderComponent");
  EXPECT_EQ(*data->rawget(Int(7)).asString(), "TransformComponent");

  // A function source is called with the object on every request.
  auto calls = std::make_shared<std::vector<Value>>();
  auto source = MakeFunction("choices", [calls](const Values& a) -> Values {
    calls->push_back(Arg(a, 0));
    return {Int(static_cast<std::int64_t>(calls->size()))};
  });
  Value dynamic = Make(c.ComboType, {Value(source)});
  const Value first(Table::Make()), second(Table::Make());
  EXPECT_EQ(*GetComboData(dynamic, first).asInteger(), 1);
  EXPECT_EQ(*GetComboData(dynamic, second).asInteger(), 2);
  ASSERT_EQ(calls->size(), 2u);
  EXPECT_TRUE((*calls)[0] == first);
  EXPECT_TRUE((*calls)[1] == second);

  // A record source is answered unchanged; ChangeData does nothing.
  Value list = Value(Table::List({Value("a")}));
  Value fixed = Make(c.ComboType, {list});
  CallMethod(fixed, "ChangeData", {Value(Table::Make())});
  EXPECT_TRUE(GetComboData(fixed, Value()) == list);

  // Data set on a class reaches its objects and unnamed subclasses; without data the request fails.
  ClassPtr choices = Extend(c.ComboType);
  SetComboData(choices, {Int(1)}, {Value("one")});
  EXPECT_EQ(*GetComboData(Make(Extend(choices)), Value()).asTable()->rawget(Int(1)).asString(), "one");
  EXPECT_THROW(GetComboData(Make(c.ComboType), Value()), Error);
}

TEST(Descriptors, CheckBoxDataBelongsToEachSubclass) {
  const ScriptTypeCatalogue& c = ScriptTypes();
  EXPECT_TRUE(CallMethod(Value(c.CheckBoxType), "GetData").front().isAbsent());
  ClassPtr one = CallMethod(Value(c.CheckBoxType), "extend").front().asClass();
  ClassPtr two = CallMethod(Value(c.CheckBoxType), "extend").front().asClass();
  TablePtr a = CallMethod(Value(one), "GetData").front().asTable();
  TablePtr b = CallMethod(Value(two), "GetData").front().asTable();
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->empty());
  EXPECT_NE(a, b);
  Value replaced = Value(Table::List({Bool(true)}));
  CallMethod(Value(one), "ChangeData", {replaced});
  EXPECT_TRUE(CallMethod(Value(one), "GetData").front() == replaced);
  EXPECT_TRUE(CallMethod(Value(two), "GetData").front() == Value(b));
}

TEST(Descriptors, ImageButtonsAndDefaultItems) {
  const ScriptTypeCatalogue& c = ScriptTypes();
  Value info = Value(Table::Make());
  info.asTable()->rawset("textName", Value("Reset"));
  EXPECT_TRUE(CallMethod(Make(c.ImageButtonType, {info}), "GetImageButtonInfo").front() == info);

  auto made = MakeFunction("item", [](const Values& a) -> Values { return {Arg(a, 0)}; });
  const Value owner(Table::Make());
  for (const ClassPtr& type : {c.ArrayType, c.FilePathArrayType}) {
    SCOPED_TRACE(GetTypeNameText(Value(type)));
    EXPECT_TRUE(CallMethod(Make(type, {Value(made)}), "GetDefaultItem", {owner}).front() == owner);
    EXPECT_THROW(CallMethod(Make(type), "GetDefaultItem", {owner}), Error);
  }
  EXPECT_FALSE(Answers(Make(c.FilePathArrayType), "GetArrayItem"));  // no per-element access
  EXPECT_TRUE(IsMemberTypeFilePath(Make(c.FilePathArrayType)));
  EXPECT_EQ(*CallMethod(Make(c.FloatArrayType, {Int(2)}), "GetDimension").front().asInteger(), 2);
}

TEST(Descriptors, ReferencesTestTypesThroughTheReferencedType) {
  const ScriptTypeCatalogue& c = ScriptTypes();
  const Value nodeType = test::TypeValue(test::StandInNode::Type());
  const Value actorType = test::TypeValue(test::StandInActor::Type());
  const Value transformType = test::TypeValue(test::StandInTransformType());
  for (const ClassPtr& type : {c.ReferenceType, c.ReferenceArrayType}) {
    SCOPED_TRACE(GetTypeNameText(Value(type)));
    Value reference = Make(type, {nodeType});
    EXPECT_TRUE(IsMemberTypeReference(reference));
    EXPECT_TRUE(CallMethod(reference, "GetReferenceType").front() == nodeType);
    EXPECT_TRUE(TypeIsType(reference, nodeType));
    EXPECT_FALSE(TypeIsType(reference, transformType));
    EXPECT_FALSE(TypeIsType(reference, actorType));             // same type id only
    EXPECT_TRUE(TypeIsTypeOrDriverType(reference, actorType));  // the node derives from the actor
    EXPECT_FALSE(TypeIsTypeOrDriverType(reference, transformType));
  }
  Value reference = Make(c.ReferenceType, {nodeType});
  EXPECT_TRUE(CallMethod(reference, "GetFilterCallback").front().isAbsent());
  auto filter = MakeFunction("filter", [](const Values&) -> Values { return {Bool(true)}; });
  CallMethod(reference, "SetFilterCallback", {Value(filter)});
  EXPECT_TRUE(CallMethod(reference, "GetFilterCallback").front() == Value(filter));
}

TEST(Descriptors, ReferenceArraysKeepTheElementAccessorsTheirMakerGave) {
  const ScriptTypeCatalogue& c = ScriptTypes();
  auto fixed = MakeFunction("getByIndex", [](const Values&) -> Values { return {Value("given")}; });
  ClassPtr cls = Extend(ObjectClass(), "RefList");
  const Value nodeType = test::TypeValue(test::StandInNode::Type());
  MemberRegister(cls, "given", Make(c.ReferenceArrayType, {nodeType, Value(), Value(), Value(fixed)}));
  MemberRegister(cls, "plain", Make(c.ReferenceArrayType, {nodeType}));
  TablePtr obj = Construct(cls);
  auto a = test::StandInNode::Make("a");
  auto b = test::StandInNode::Make("b");
  obj->set("given", Value(Table::List({Value(a)})));
  obj->set("plain", Value(Table::List({Value(a)})));
  EXPECT_EQ(*GetArrayValueByIndex(Value(obj), "given", Int(1)).asString(), "given");
  SetArrayValueByIndex(Value(obj), "given", Int(1), Value(b));  // the default element setter
  EXPECT_EQ(obj->get("given").asTable()->at(1).asHandle(), b);
  EXPECT_EQ(GetArrayValueByIndex(Value(obj), "plain", Int(1)).asHandle(), a);
}

}  // namespace
}  // namespace glimmora::core::types
