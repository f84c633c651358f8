#include <gtest/gtest.h>

#include "core/members/member_register.h"
#include "core/members/mpairs.h"
#include "core/support/native_stand_ins.h"
#include "core/types/descriptor.h"
#include "core/types/script_types.h"
#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::core {
namespace {

using types::ScriptTypes;

// A name that is not a string becomes "?" instead of being dereferenced, so it shows up as a
// mismatch in the compared list.
std::vector<std::string> Names(const std::vector<MemberEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.name.isString() ? *e.name.asString() : "?");
  return out;
}

// The arguments are positional and their meaning depends on the type: IntType is given two range
// bounds, then a getter and a setter, while ArrayType has its getter in second place. An absent
// Value() fills a slot that is to be left out.
Value Descriptor(const ClassPtr& type, const Values& args = {}) {
  return Value(Construct(type, args));
}

TEST(MemberRegister, BaseMembersComeFirstAndLaterBaseMembersDoNotReachSubclasses) {
  ClassPtr base = Extend(ObjectClass(), "Base");
  MemberRegister(base, "a");
  MemberRegister(base, "b");
  // At this point the base holds a and b, and that is the list Sub starts from. Moving this line
  // below the registration of "late" would change the expected result.
  ClassPtr sub = Extend(base, "Sub");
  MemberRegister(sub, "c");
  MemberRegister(base, "late");
  EXPECT_EQ(Names(mpairs(Value(Construct(sub)))), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Names(mpairs(Value(Construct(base)))), (std::vector<std::string>{"a", "b", "late"}));
  // A class record iterates its base's members.
  EXPECT_EQ(Names(mpairs(Value(sub))), (std::vector<std::string>{"a", "b", "late"}));
}

TEST(MemberRegister, ARepeatedNameIsAnAssertionFailureAndChangesNothing) {
  ClassPtr base = Extend(ObjectClass(), "Base");
  MemberRegister(base, "a");
  ClassPtr sub = Extend(base, "Sub");
  // Taken before the failing calls, so that the last check can tell whether a refused registration
  // replaced the inherited descriptor.
  Value before = GetTypeInfomation(Value(sub), "a");
  // The base declared "a" itself and the subclass only inherited it; both count as a repeat.
  for (const ClassPtr& cls : {base, sub}) {
    try {
      MemberRegister(cls, "a", Descriptor(ScriptTypes().IntType));
      // ADD_FAILURE records the failure without throwing, so the catch below cannot swallow it.
      ADD_FAILURE() << "a repeated member must fail";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("assertion failed!"), std::string::npos);
      EXPECT_NE(std::string(e.what()).find("'a'"), std::string::npos);
    }
  }
  // The subclass has a __members list of its own, read here without lookup in the base. It still
  // has just the inherited "a", so a refused call must not append before it checks.
  EXPECT_EQ(sub->rawget("__members").asTable()->length(), 1);
  EXPECT_TRUE(GetTypeInfomation(Value(sub), "a") == before);
}

TEST(MemberRegister, RegistrationNamesTheDescriptorAndKeepsTheTag) {
  ClassPtr cls = Extend(ObjectClass(), "Tagged");
  Value tag = Value(Table::List({Value("defaultClosed")}));
  // The tag comes after the descriptor, so an absent value has to stand in the descriptor's place.
  // Registration then supplies a descriptor of BaseType, as the checks below show.
  MemberRegister(cls, "hidden", Value(), Value("none"));
  MemberRegister(cls, "count", Descriptor(ScriptTypes().IntType, {Int(0), Int(10)}), tag);
  Value hidden = GetTypeInfomation(Value(cls), "hidden");
  ASSERT_TRUE(hidden.isTable());
  EXPECT_TRUE(IsType(*hidden.asTable()->classLink(), ScriptTypes().BaseType));
  // Registration writes the member's name into the descriptor. Tests that use a descriptor without
  // registering it must call SetKeyname themselves.
  EXPECT_EQ(*hidden.asTable()->get("keyname").asString(), "hidden");
  EXPECT_EQ(*hidden.asTable()->get("tag").asString(), "none");
  EXPECT_TRUE(GetTypeInfomation(Value(cls), "count").asTable()->get("tag") == tag);
  EXPECT_TRUE(GetTypeInfomation(Value(cls), "missing").isAbsent());
  // The same operations are found by name on every object.
  TablePtr obj = Construct(cls);
  EXPECT_TRUE(CallMethod(Value(obj), "GetTypeInfomation", {Value("count")}).front() ==
              GetTypeInfomation(Value(cls), "count"));
}

TEST(MemberRegister, ScriptValuesGoThroughTheDescriptors) {
  ClassPtr cls = Extend(ObjectClass(), "Accessors");
  MemberRegister(cls, "plain");
  // A member with its own getter and setter: stored under another field, read back doubled.
  auto getter = MakeFunction("get", [](const Values& a) -> Values {
    return {Int(*Arg(a, 0).asTable()->get("_hidden").asInteger() * 2)};
  });
  auto setter = MakeFunction("set", [](const Values& a) -> Values {
    Arg(a, 0).asTable()->set("_hidden", Arg(a, 1));
    return {};
  });
  MemberRegister(cls, "doubled",
                 Descriptor(ScriptTypes().IntType, {Int(0), Int(10), Value(getter), Value(setter)}));
  TablePtr obj = Construct(cls);
  const Value self(obj);

  obj->set("plain", Value("field"));
  // Without accessors of its own, a member reads and writes the field that carries its name.
  EXPECT_EQ(*GetScriptValue(self, "plain").asString(), "field");
  SetScriptValue(self, "plain", Int(5));
  EXPECT_EQ(*obj->get("plain").asInteger(), 5);

  SetScriptValue(self, "doubled", Int(15));  // the range is not a clamp
  // 15 lies above the upper bound of 10 given to the descriptor and is still stored as it is; the
  // getter then doubles it to 30.
  EXPECT_EQ(*obj->get("_hidden").asInteger(), 15);
  EXPECT_EQ(*GetScriptValue(self, "doubled").asInteger(), 30);

  SetScriptValue(self, "undeclared", Int(1));  // nothing happens, nothing raised
  EXPECT_TRUE(obj->get("undeclared").isAbsent());
  // Reading and writing differ for an undeclared name: the write is ignored, while the read
  // raises.
  EXPECT_THROW(GetScriptValue(self, "undeclared"), Error);
}

TEST(MemberRegister, ArrayElementsGoThroughTheArrayDescriptor) {
  ClassPtr cls = Extend(ObjectClass(), "Lists");
  // The member getter answers a copy; element access still reaches the field itself.
  auto copying = MakeFunction("get", [](const Values&) -> Values {
    // The zeros differ from the stored 10, 20, 30, so an element read that went through this
    // getter would give 0 and be noticed.
    return {Value(Table::List({Int(0), Int(0), Int(0)}))};
  });
  MemberRegister(cls, "items", Descriptor(ScriptTypes().ArrayType, {Value(), Value(copying)}));
  MemberRegister(cls, "scalar", Descriptor(ScriptTypes().IntType));
  TablePtr obj = Construct(cls);
  obj->set("items", Value(Table::List({Int(10), Int(20), Int(30)})));
  const Value self(obj);

  // Indexes start at 1, so index 2 of 10, 20, 30 is 20.
  EXPECT_EQ(*GetArrayValueByIndex(self, "items", Int(2)).asInteger(), 20);
  SetArrayValueByIndex(self, "items", Int(2), Int(99));
  EXPECT_EQ(*obj->get("items").asTable()->at(2).asInteger(), 99);

  SetArrayValueByIndex(self, "undeclared", Int(1), Int(1));  // nothing happens
  EXPECT_THROW(GetArrayValueByIndex(self, "undeclared", Int(1)), Error);
  // A declared member whose descriptor is not an array raises on both read and write, unlike an
  // undeclared name, where only the read raises.
  EXPECT_THROW(GetArrayValueByIndex(self, "scalar", Int(1)), Error);
  EXPECT_THROW(SetArrayValueByIndex(self, "scalar", Int(1), Int(1)), Error);
}

TEST(MemberRegister, AnObjectsOwnDescriptorMapAnswersForThatObjectAlone) {
  ClassPtr cls = Extend(ObjectClass(), "PerObject");
  MemberRegister(cls, "value");
  TablePtr special = Construct(cls);
  TablePtr ordinary = Construct(cls);
  auto own = Table::Make();
  Value path = Descriptor(ScriptTypes().FilePathType);
  // This descriptor does not pass through MemberRegister, so its name has to be set by hand.
  types::SetKeyname(path, "value");
  own->rawset("value", path);
  // Both objects share one class, and only this one gets a map of its own. A descriptor found
  // there takes precedence over the one the class registered under the same name.
  special->set("__typeinfos", Value(own));
  EXPECT_TRUE(isMemberTypeFilePath(Value(special), "value"));
  EXPECT_FALSE(isMemberTypeFilePath(Value(ordinary), "value"));
  // The map changes which descriptor answers, not which members are visited: the list still comes
  // from the class and "value" appears once.
  EXPECT_EQ(Names(mpairs(Value(special))), (std::vector<std::string>{"value"}));
}

TEST(MemberIteration, PlainRecordsAbsentFieldsAndForeignClasses) {
  auto plain = Table::Make();
  plain->rawset("x", Int(1));
  plain->rawset("y", Int(2));
  // A table with no class link is iterated by its own fields, so x and y give two entries.
  EXPECT_EQ(mpairs(Value(plain)).size(), 2u);

  ClassPtr cls = Extend(ObjectClass(), "Holes");
  MemberRegister(cls, "a");
  MemberRegister(cls, "b");
  TablePtr obj = Construct(cls);
  obj->set("a", Int(1));
  // Set on the object but not registered on the class, so iteration must leave it out: two
  // entries, not three.
  obj->set("notamember", Int(3));
  auto entries = mpairs(Value(obj));
  // The lines below index into the list, so a wrong size has to stop the test here.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(*entries[0].value.asInteger(), 1);
  EXPECT_TRUE(entries[1].value.isAbsent());  // b is visited with an absent value

  // A record linked to a class outside the Object family has no member list.
  auto foreign = std::make_shared<ClassRecord>();
  auto record = Table::Make();
  record->setClassLink(foreign);
  EXPECT_THROW(mpairs(Value(record)), Error);
  EXPECT_THROW(mpairs(Value()), Error);
}

TEST(MemberIteration, NativeObjectsGiveTheirOwnClassMembersBeforeTheirBases) {
  auto node = test::StandInNode::Make("root");
  auto entries = mpairs(Value(node));
  // The order is the reverse of script classes: "Layer", which belongs to the base class, comes
  // last here, whereas script objects list base members first.
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"Name", "Visible", "Target", "Layer"}));
  EXPECT_EQ(*entries[0].value.asString(), "root");
  EXPECT_EQ(*entries[3].value.asInteger(), 1);
  node->Release();
  // The shared pointer still holds the released node. Iterating it gives an empty list, while
  // iterating an absent value raises.
  EXPECT_TRUE(mpairs(Value(node)).empty());
}

TEST(MemberTests, ReferenceAndFilePathMembersOfScriptAndNativeObjects) {
  ClassPtr cls = Extend(ObjectClass(), "Refs");
  MemberRegister(cls, "target",
                 Descriptor(ScriptTypes().ReferenceType, {test::TypeValue(test::StandInNode::Type())}));
  MemberRegister(cls, "image", Descriptor(ScriptTypes().FilePathType, {Value(Table::List({Value("png")}))}));
  MemberRegister(cls, "images", Descriptor(ScriptTypes().FilePathArrayType));
  MemberRegister(cls, "count", Descriptor(ScriptTypes().IntType));
  const Value obj(Construct(cls));
  struct Case {
    const char* key;
    bool reference, filePath;
  };
  // The array of file paths counts as a file path too, and an undeclared key answers false to both
  // questions instead of raising as GetScriptValue does.
  for (const Case& c : {Case{"target", true, false}, Case{"image", false, true}, Case{"images", false, true},
                        Case{"count", false, false}, Case{"missing", false, false}}) {
    SCOPED_TRACE(c.key);
    // The class table is passed in because the answer for a native object depends on it; script
    // objects are asked through the same signature.
    EXPECT_EQ(isReference(runtime::Current().Get<value::ClassTable>(), obj, Value(c.key)), c.reference);
    EXPECT_EQ(isFilePath(obj, Value(c.key)), c.filePath);
  }
  // An absent object, an absent key and a record without a class must each give false, so callers
  // need not check their input first.
  EXPECT_FALSE(isReference(runtime::Current().Get<value::ClassTable>(), Value(), Value("target")));
  EXPECT_FALSE(isReference(runtime::Current().Get<value::ClassTable>(), obj, Value()));
  EXPECT_FALSE(isReference(runtime::Current().Get<value::ClassTable>(), Value(Table::Make()),
                           Value("target")));  // a plain record answers nothing

  const Value node(test::StandInNode::Make("n"));
  // No descriptor is registered for the native node; what makes Target a reference is known from
  // its native class.
  EXPECT_TRUE(isReference(runtime::Current().Get<value::ClassTable>(), node, Value("Target")));
  EXPECT_FALSE(isReference(runtime::Current().Get<value::ClassTable>(), node, Value("Name")));
  EXPECT_FALSE(isReference(runtime::Current().Get<value::ClassTable>(), node, Value("Layer")));
  for (const char* key : {"Target", "Name", "Layer", "missing"})
    EXPECT_FALSE(isFilePath(node, Value(key))) << key;
}

TEST(MemberTests, DescriptorsReadAndWriteNativeMembers) {
  auto node = test::StandInNode::Make("before");
  // This descriptor belongs to no class. The name set on the next line is all that ties it to the
  // native member.
  Value d = Descriptor(ScriptTypes().StringType);
  types::SetKeyname(d, "Name");
  EXPECT_EQ(*types::GetValue(d, Value(node)).asString(), "before");
  types::SetValue(d, Value(node), Value("after"));
  EXPECT_EQ(*node->name.asString(), "after");
  Value layer = Descriptor(ScriptTypes().IntType);
  types::SetKeyname(layer, "Layer");  // a base-class member
  types::SetValue(layer, Value(node), Int(7));
  EXPECT_EQ(*node->layer.asInteger(), 7);
}

}  // namespace
}  // namespace glimmora::core

namespace glimmora::core {
namespace {

TEST(MemberOperations, AreFoundByNameOnEveryObject) {
  ClassPtr cls = Extend(ObjectClass(), "ByName");
  // Called on the class record itself, since members are registered on the class and not on its
  // objects.
  CallMethod(Value(cls), "MemberRegister", {Value("count"), Value(Construct(types::ScriptTypes().IntType))});
  MemberRegister(cls, "items", Value(Construct(types::ScriptTypes().ArrayType)));
  const Value obj(Construct(cls));
  CallMethod(obj, "SetScriptValue", {Value("count"), Int(3)});
  EXPECT_EQ(*CallMethod(obj, "GetScriptValue", {Value("count")}).front().asInteger(), 3);
  obj.asTable()->set("items", Value(Table::List({Int(1)})));
  CallMethod(obj, "SetArrayValueByIndex", {Value("items"), Int(1), Int(8)});
  EXPECT_EQ(*CallMethod(obj, "GetArrayValueByIndex", {Value("items"), Int(1)}).front().asInteger(), 8);
  EXPECT_FALSE(CallMethod(obj, "isMemberTypeReference", {Value("count")}).front().truthy());
  EXPECT_FALSE(CallMethod(obj, "isMemberTypeFilePath", {Value("count")}).front().truthy());
  // The property list has to be built before _SetScriptValue and _GetScriptValue are called below,
  // because both raise without it.
  TablePtr list = CallMethod(obj, "_GetScriptProperty").front().asTable();
  ASSERT_TRUE(list && list->has("count"));
  // The arguments are the property name, the member key and the value. For a scalar the two names
  // are the same; for a vector component they differ, as in "posx" and "pos".
  CallMethod(obj, "_SetScriptValue", {Value("count"), Value("count"), Int(5)});
  EXPECT_EQ(*CallMethod(obj, "_GetScriptValue", {Value("count"), Value("count")}).front().asInteger(), 5);
  TablePtr copy = CallMethod(obj, "_Duplicate", {Value(Table::Make())}).front().asTable();
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy->get("count").asInteger(), 5);
  // The copy must hold a different items table. With a shared one, changing an element in the copy
  // would change the original as well.
  EXPECT_NE(copy->get("items").asTable(), obj.asTable()->get("items").asTable());
}

}  // namespace
}  // namespace glimmora::core

namespace glimmora::core {
namespace {

TEST(MemberTests, WritingAnUnknownNativeMemberIsLoggedAndChangesNothing) {
  // The capture has to exist before the write, since the error is logged during SetValue.
  corelib::LogCapture log;
  auto node = test::StandInNode::Make("n");
  Value d = Value(Construct(types::ScriptTypes().BaseType));
  types::SetKeyname(d, "Missing");
  types::SetValue(d, Value(node), Int(1));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "member Missing of native type"));
  // Reading the unknown member answers absent and does not raise.
  EXPECT_TRUE(types::GetValue(d, Value(node)).isAbsent());
}

}  // namespace
}  // namespace glimmora::core

namespace glimmora::core {
namespace {

// A value that a native member's setter refuses answers false through the default accessors, the
// descriptor's SetValue and SetScriptValue; it is logged once, by the setter, and the member keeps
// its value. Setters that answer nothing (as script setters do) still count as having taken it.
TEST(MemberTests, ARefusedNativeValueAnswersFalseAllTheWayUp) {
  // The gauge takes some values and refuses others: in this test 3, 4 and 8 are stored, while 20,
  // 0.5 and -3 are refused.
  auto gauge = std::make_shared<test::StandInGauge>();
  const Value native(gauge);
  Value level = Value(Construct(ScriptTypes().IntType));
  types::SetKeyname(level, "Level");
  {
    corelib::LogCapture log;
    EXPECT_TRUE(types::SetValue(level, native, Int(3)));
    EXPECT_FALSE(types::SetValue(level, native, Int(20)));
    EXPECT_EQ(*gauge->level.asInteger(), 3);
    // Called by name, the answer comes back as the first result. The refused 0.5 is followed by an
    // accepted 4, which shows that a refusal does not block later writes.
    EXPECT_FALSE(CallMethod(level, "SetValue", {native, Num(0.5)}).front().truthy());
    EXPECT_TRUE(CallMethod(level, "SetValue", {native, Int(4)}).front().truthy());
    EXPECT_EQ(*gauge->level.asInteger(), 4);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "StandInGauge.Level: the value 20 is refused"));
    EXPECT_FALSE(log.Contains("cannot be written")) << "a refusal is not an unknown member";
  }
  {
    corelib::LogCapture log;
    Value missing = Value(Construct(ScriptTypes().IntType));
    types::SetKeyname(missing, "Missing");
    // An unknown member also answers false, so only the logged message tells it apart from a
    // refused value.
    EXPECT_FALSE(types::SetValue(missing, native, Int(1)));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "member Missing of native type"));
  }

  // A script object whose member is kept on the gauge by its own setter.
  ClassPtr cls = Extend(ObjectClass(), "GaugeHolder");
  // The accessors hold the gauge by shared pointer, which keeps it alive for as long as the
  // functions exist.
  auto getter = MakeFunction("get", [gauge](const Values&) -> Values { return {gauge->level}; });
  auto setter = MakeFunction("set", [gauge](const Values& a) -> Values {
    // The result of Set is returned so that SetScriptValue can pass the refusal on. With an empty
    // result the write would count as taken.
    return {Value::boolean(runtime::Current().Get<value::ClassTable>().Set(*gauge, "Level", Arg(a, 1)))};
  });
  auto silent = MakeFunction("set", [](const Values& a) -> Values {
    Arg(a, 0).asTable()->set("_silent", Arg(a, 1));
    return {};
  });
  MemberRegister(cls, "level",
                 Descriptor(ScriptTypes().IntType, {Int(0), Int(10), Value(getter), Value(setter)}));
  // The absent value keeps the getter's place, so that the function lands in the setter's.
  MemberRegister(cls, "silent", Descriptor(ScriptTypes().IntType, {Int(0), Int(10), Value(), Value(silent)}));
  MemberRegister(cls, "plain");
  const Value self(Construct(cls));
  corelib::LogCapture log;
  const struct {
    const char* key;
    Value value;
    bool stored;
  } cases[] = {
      {"level", Int(8), true}, {"level", Int(-3), false},     {"silent", Int(99), true},
      {"plain", Int(1), true}, {"undeclared", Int(1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + ToText(c.value));
    // Every case is written twice, by function and by name. Repeating the same value leaves the
    // same state, so the checks after the loop hold for both.
    EXPECT_EQ(SetScriptValue(self, c.key, c.value), c.stored);
    EXPECT_EQ(CallMethod(self, "SetScriptValue", {Value(c.key), c.value}).front().truthy(), c.stored);
  }
  // The refused -3 came after 8, so 8 must still be there.
  EXPECT_EQ(*gauge->level.asInteger(), 8);
  EXPECT_EQ(*self.asTable()->get("_silent").asInteger(), 99);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "StandInGauge.Level: the value -3 is refused"));
}

}  // namespace
}  // namespace glimmora::core
