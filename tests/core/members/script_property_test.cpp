/*
 * Checks the property list that _GetScriptProperty builds from an object's members, and the reads
 * and writes made through its entries. The list is kept on the object under "propertys" and must
 * exist before _GetScriptValue or _SetScriptValue is called. Numbers and booleans give one entry
 * each, a vector gives one per component, and a FloatArrayType member is exported because of its
 * descriptor. Component entries share the vector found when the list was built and hand it back
 * whole to the member's setter. Writes answer whether the value was stored.
 */
#include <gtest/gtest.h>

#include "core/members/member_register.h"
#include "core/members/script_property.h"
#include "core/types/script_types.h"
#include "core/value_names.h"
#include "value/error.h"

namespace glimmora::core {
namespace {

using types::ScriptTypes;

// A class with one member of every exported kind, and a counter of the position setter's calls.
struct Exported {
  ClassPtr cls;
  TablePtr obj;
  // Shared with the setter, which can then count calls without pointing back into this struct.
  std::shared_ptr<int> positionSets = std::make_shared<int>(0);

  Exported() {
    cls = Extend(ObjectClass(), "Exported");
    MemberRegister(cls, "speed");
    MemberRegister(cls, "count");
    MemberRegister(cls, "enabled");
    // The lambda takes a copy of the pointer instead of capturing this, so it stays valid after
    // the struct is gone.
    auto counter = positionSets;
    auto setter = MakeFunction("set", [counter](const Values& a) -> Values {
      ++*counter;
      Arg(a, 0).asTable()->set("pos", Arg(a, 1));
      return {};
    });
    // BaseType takes the getter first and the setter second, with no range before them. The absent
    // getter leaves reading at its default.
    MemberRegister(cls, "pos", Value(Construct(ScriptTypes().BaseType, {Value(), Value(setter)})));
    MemberRegister(cls, "uv");
    MemberRegister(cls, "label");
    MemberRegister(cls, "absent");
    // The argument is the tuple size used when a flat list is written. No value is set for this
    // member below, yet it is still exported.
    MemberRegister(cls, "points", Value(Construct(ScriptTypes().FloatArrayType, {Int(3)})));
    obj = Construct(cls);
    obj->set("speed", Num(2.5));
    obj->set("count", Int(4));
    obj->set("enabled", Bool(true));
    // Setting the field directly goes past the member's setter, so the counter is still 0 when a
    // test begins.
    obj->set("pos", Value(maths::vector3(1, 2, 3)));
    obj->set("uv", Value(maths::vector2(0.25f, 0.75f)));
    obj->set("label", Value("text"));
  }
};

TEST(ScriptProperty, EntriesFollowTheKindOfEachFieldValue) {
  Exported e;
  TablePtr list = _GetScriptProperty(e.obj);
  EXPECT_TRUE(e.obj->get("propertys") == Value(list));
  struct Case {
    const char* property;
    const char* key;
    const char* subkey;
    NativeType type;
  };
  const Case cases[] = {
      {"speed", "speed", "", NativeType::DT_FLOAT},
      {"count", "count", "", NativeType::DT_FLOAT},
      {"enabled", "enabled", "", NativeType::DT_BOOL},
      {"posx", "pos", "x", NativeType::DT_FLOAT},
      {"posy", "pos", "y", NativeType::DT_FLOAT},
      {"posz", "pos", "z", NativeType::DT_FLOAT},
      {"uvx", "uv", "x", NativeType::DT_FLOAT},
      {"uvy", "uv", "y", NativeType::DT_FLOAT},
      {"points", "points", "", NativeType::DT_FLOAT_ARRAY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    TablePtr entry = list->rawget(c.property).asTable();
    ASSERT_TRUE(entry);
    EXPECT_EQ(*entry->rawget("Key").asString(), c.key);
    EXPECT_EQ(*entry->rawget("Subkey").asString(), c.subkey);
    EXPECT_EQ(PropertyType(*entry), c.type);
  }
  // The nine entries are three scalars, three components of pos, two of uv, and points.
  EXPECT_EQ(list->count(), std::size(cases));  // texts, absent fields and whole vectors have no entry
  for (const char* none : {"label", "absent", "pos", "posw", "uvz"}) EXPECT_FALSE(list->has(none)) << none;
}

TEST(ScriptProperty, ScalarsAreReadAndWrittenThroughTheDescriptors) {
  Exported e;
  const Value self(e.obj);
  _GetScriptProperty(e.obj);
  EXPECT_EQ(*_GetScriptValue(self, "speed", Value("speed")).asNumber(), 2.5);
  _SetScriptValue(self, "speed", Value("speed"), Num(4.0));
  EXPECT_EQ(*e.obj->get("speed").asNumber(), 4.0);
  _SetScriptValue(self, "enabled", Value("enabled"), Bool(false));
  EXPECT_FALSE(e.obj->get("enabled").truthy());
}

TEST(ScriptProperty, VectorComponentsWriteTheWholeVectorThroughTheMemberSetter) {
  Exported e;
  const Value self(e.obj);
  _GetScriptProperty(e.obj);
  EXPECT_FLOAT_EQ(*_GetScriptValue(self, "posy", Value("pos")).asNumber(), 2.0);
  // The shared vector (1, 2, 3) becomes (1, 5, 3) and is stored with a single setter call, not one
  // per component.
  _SetScriptValue(self, "posy", Value("pos"), Num(5.0));
  EXPECT_EQ(*e.positionSets, 1);
  EXPECT_EQ(*e.obj->get("pos").as<maths::vector3>(), maths::vector3(1, 5, 3));
  _SetScriptValue(self, "posz", Value("pos"), Num(6.0));  // the entries share the vector they were built on
  EXPECT_EQ(*e.obj->get("pos").as<maths::vector3>(), maths::vector3(1, 5, 6));

  // Given another vector later, the member is no longer what the entries address.
  e.obj->set("pos", Value(maths::vector3(9, 9, 9)));
  // The answer is 1.0 and not 9, because the entry still reads the vector it was built on. Only a
  // new _GetScriptProperty call would pick up the replacement.
  EXPECT_FLOAT_EQ(*_GetScriptValue(self, "posx", Value("pos")).asNumber(), 1.0);
  _SetScriptValue(self, "posx", Value("pos"), Value("not a number"));  // refused, nothing stored
  // The two counted calls are the writes of 5.0 and 6.0; the text is turned down before it reaches
  // the setter.
  EXPECT_EQ(*e.positionSets, 2);
}

TEST(ScriptProperty, FloatArraysRegroupAFlatListIntoTuplesOfTheDimension) {
  Exported e;
  const Value self(e.obj);
  _GetScriptProperty(e.obj);
  // Seven numbers with dimension 3 give (1, 2, 3), (4, 5, 6) and (7). The incomplete last tuple is
  // kept, not dropped or padded.
  _SetScriptValue(self, "points", Value("points"),
                  Value(Table::List({Num(1), Num(2), Num(3), Num(4), Num(5), Num(6), Num(7)})));
  TablePtr tuples = e.obj->get("points").asTable();
  ASSERT_TRUE(tuples);
  ASSERT_EQ(tuples->length(), 3);
  EXPECT_EQ(tuples->at(1).asTable()->length(), 3);
  EXPECT_EQ(tuples->at(2).asTable()->length(), 3);
  EXPECT_EQ(tuples->at(3).asTable()->length(), 1);
  EXPECT_EQ(*tuples->at(2).asTable()->at(1).asNumber(), 4.0);
  EXPECT_EQ(*tuples->at(3).asTable()->at(1).asNumber(), 7.0);
  // get answers the stored tuples unchanged.
  EXPECT_TRUE(_GetScriptValue(self, "points", Value("points")) == Value(tuples));
  // Something other than a list is refused and the member keeps its tuples.
  _SetScriptValue(self, "points", Value("points"), Num(1));
  EXPECT_TRUE(e.obj->get("points") == Value(tuples));
}

TEST(ScriptProperty, CallsBeforeTheListOrForUnknownNamesRaise) {
  Exported e;
  const Value self(e.obj);
  // No list has been built for this object yet, so even a valid member name raises.
  EXPECT_THROW(_GetScriptValue(self, "speed", Value("speed")), Error);
  EXPECT_THROW(_SetScriptValue(self, "speed", Value("speed"), Num(1)), Error);
  _GetScriptProperty(e.obj);
  // A text member has no entry, so it raises although the class declares it.
  EXPECT_THROW(_GetScriptValue(self, "label", Value("label")), Error);
  // Each call builds the list afresh: a member that became a number is exported now.
  e.obj->set("absent", Num(1));
  TablePtr second = _GetScriptProperty(e.obj);
  EXPECT_TRUE(second->has("absent"));
  EXPECT_TRUE(e.obj->get("propertys") == Value(second));
}

// The object holds the list under "propertys", so an owning reference from an entry back to the
// object would form a cycle, and neither would be freed.
TEST(ScriptProperty, TheListDoesNotKeepItsObjectAlive) {
  std::weak_ptr<Table> weak;
  TablePtr list;
  {
    Exported e;
    list = _GetScriptProperty(e.obj);
    weak = e.obj;
  }
  EXPECT_TRUE(weak.expired());
  // The entry outlives its object, and its getter must then answer absent instead of touching a
  // freed table.
  EXPECT_TRUE(CallFirst(list->rawget("speed").asTable()->rawget("get"), {Value("speed")}).isAbsent());
}

}  // namespace
}  // namespace glimmora::core

namespace glimmora::core {
namespace {

// Entries answer whether the value was stored; a vector that the member's setter refuses leaves
// both the member and the vector the entries share as they were.
TEST(ScriptProperty, ARefusedValueAnswersFalseAndTheSharedVectorStaysAsItWas) {
  ClassPtr cls = Extend(ObjectClass(), "Bounded");
  auto bounded = MakeFunction("set", [](const Values& a) -> Values {
    // The cast gives null for anything but a vector, so the null check must come before the
    // components are read.
    const auto* v = Arg(a, 1).as<maths::vector3>();
    if (!v || v->x > 100 || v->y > 100 || v->z > 100) return {Bool(false)};
    Arg(a, 0).asTable()->set("pos", Arg(a, 1));
    return {Bool(true)};
  });
  MemberRegister(cls, "pos", Value(Construct(ScriptTypes().BaseType, {Value(), Value(bounded)})));
  MemberRegister(cls, "speed");
  MemberRegister(cls, "points", Value(Construct(ScriptTypes().FloatArrayType, {Int(2)})));
  TablePtr obj = Construct(cls);
  obj->set("pos", Value(maths::vector3(1, 2, 3)));
  obj->set("speed", Num(1));
  const Value self(obj);
  _GetScriptProperty(obj);

  EXPECT_TRUE(_SetScriptValue(self, "posy", Value("pos"), Num(50)));
  // The setter sees (1, 50, 500), answers false and stores nothing. The shared vector must then go
  // back to z = 3, which the read below confirms.
  EXPECT_FALSE(_SetScriptValue(self, "posz", Value("pos"), Num(500)));
  EXPECT_EQ(*obj->get("pos").as<maths::vector3>(), maths::vector3(1, 50, 3));
  EXPECT_FLOAT_EQ(*_GetScriptValue(self, "posz", Value("pos")).asNumber(), 3.0);
  // The next component written starts from the vector the member holds.
  EXPECT_TRUE(_SetScriptValue(self, "posx", Value("pos"), Num(7)));
  EXPECT_EQ(*obj->get("pos").as<maths::vector3>(), maths::vector3(7, 50, 3));
  EXPECT_FALSE(_SetScriptValue(self, "posx", Value("pos"), Value("not a number")));

  EXPECT_TRUE(_SetScriptValue(self, "speed", Value("speed"), Num(2)));
  EXPECT_TRUE(_SetScriptValue(self, "points", Value("points"), Value(Table::List({Num(1), Num(2)}))));
  EXPECT_FALSE(_SetScriptValue(self, "points", Value("points"), Num(1)));
  // The same refusal must come through when the operation is found by name, with the answer as the
  // first result.
  EXPECT_FALSE(CallMethod(self, "_SetScriptValue", {Value("posz"), Value("pos"), Num(500)}).front().truthy());
  EXPECT_TRUE(CallMethod(self, "_SetScriptValue", {Value("posz"), Value("pos"), Num(5)}).front().truthy());
}

}  // namespace
}  // namespace glimmora::core
