/*
 * Checks the script object model from three sides: class records built with Extend, objects built
 * with Construct or Newinstance, and the registry that finds both script classes and native types
 * by name. The tests share a fixture that takes the registry from the current runtime and installs
 * a native "Node" before the test body runs. Extend with a name also enters the class in that
 * registry, and the first holder of a name keeps it, so the class names used in tests matter. Type
 * questions are asked through free functions and through operations found by lookup, and the two
 * have to agree.
 */
#include <gtest/gtest.h>

#include "core/object_model.h"
#include "core/rtti_manager.h"
#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::core {
namespace {

// A native type as the engine registers its types: "Node" can be made deactivated.
class StandInNode : public value::NativeObject {
 public:
  explicit StandInNode(bool active) : active(active) {}
  static const value::NativeTypeRecord& Type() {
    // Built on the first call and kept for the rest of the process. The factory ignores its first
    // argument and stores the inverse of its flag: deactive = true gives active = false.
    static const NativeTypePtr record = MakeNativeType("Node", nullptr, [](const NativePtr&, bool deactive) {
      return std::make_shared<StandInNode>(!deactive);
    });
    return testing::InstalledClass(record);
  }
  bool active;

 protected:
  // Refers back to the record whose factory makes these objects, so an instance and its registered
  // type agree on the name "Node".
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

class ObjectModel : public ::testing::Test {
 protected:
  // Called for its side effect: the type has to be installed before a test asks the registry for
  // "Node". The returned reference is not needed.
  void SetUp() override { StandInNode::Type(); }
  RttiManager& rtti = runtime::Current().Get<RttiManager>();
};

// The root ends each chain made with Extend, so asking for its name, id or base gives an absent
// value and not an error. It is not in the registry either, so "Object" is no name to look up
// there.
TEST_F(ObjectModel, RootRecordHasNoNameIdOrBase) {
  const ClassPtr& root = ObjectClass();
  EXPECT_TRUE(GetTypeName(Value(root)).isAbsent());
  EXPECT_TRUE(GetTypeID(Value(root)).isAbsent());
  EXPECT_TRUE(root->get("super").isAbsent());
  // The root owns a member list that is present but empty, unlike its name, id and base, which are
  // absent.
  EXPECT_EQ(root->rawget("__members").asTable()->length(), 0);
  EXPECT_FALSE(rtti.HaveClass(Value("Object")));
}

TEST_F(ObjectModel, FieldLookupClimbsTheChainAndOwnFieldsHide) {
  ClassPtr a = Extend(ObjectClass(), "A");
  a->rawset("greeting", Value("from A"));
  a->rawset("shared", Int(1));
  ClassPtr b = Extend(a, "B");
  b->rawset("shared", Int(2));
  TablePtr obj = Construct(b);
  // Neither the object nor B holds "greeting", so the lookup goes object, B, A and stops at A.
  // "shared" stops one step earlier, at B, which gives 2 and hides A's 1.
  EXPECT_EQ(*obj->get("greeting").asString(), "from A");
  EXPECT_EQ(*obj->get("shared").asInteger(), 2);
  obj->set("shared", Int(3));  // writes the object's own field
  EXPECT_EQ(*obj->get("shared").asInteger(), 3);
  EXPECT_EQ(*b->get("shared").asInteger(), 2);
  EXPECT_TRUE(obj->get("nothing").isAbsent());
  EXPECT_EQ(obj->get("super").asTable(), a);  // an object's super is its class's base
}

// An extension without a name reads its base's name and id, so neither of them can tell the two
// records apart. Only the record pointer does.
TEST_F(ObjectModel, UnnamedExtensionKeepsItsBaseNameAndIsNotRegistered) {
  const std::string name = "Named";
  ClassPtr named = Extend(ObjectClass(), name);
  ClassPtr unnamed = Extend(named);
  EXPECT_EQ(GetTypeNameText(Value(unnamed)), name);
  EXPECT_EQ(GetTypeID(Value(unnamed)), GetTypeID(Value(named)));
  EXPECT_EQ(rtti.GetClass(Value(name)), named);
  TablePtr made = rtti.Newinstance(Value(name)).asTable();
  EXPECT_EQ(made->classLink(), named);  // the name creates the base
  // True in both directions, although named does not descend from unnamed. Code that needs the
  // real direction of the chain cannot get it from this test when an unnamed class is involved.
  EXPECT_TRUE(IsTypeOrDriverType(Value(unnamed), Value(named)));
  EXPECT_TRUE(IsTypeOrDriverType(Value(named), Value(unnamed)));
}

// A repeated name is no error: it is logged at Info level, and creation by name goes on giving the
// first class. The second record is reachable only through the pointer that Extend returned.
TEST_F(ObjectModel, SecondExtendWithTheSameNameIsLoggedAndTheFirstStays) {
  corelib::LogCapture log;
  const std::string name = "Twice";
  ClassPtr first = Extend(ObjectClass(), name);
  ClassPtr second = Extend(ObjectClass(), name);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "class " + name + " is duplicate"));
  EXPECT_EQ(rtti.Newinstance(Value(name)).asTable()->classLink(), first);
  EXPECT_EQ(Construct(second)->classLink(), second);  // the second record still works
}

// Native types take precedence over script classes of the same name. Extend still returns a
// record, but the name goes on creating the native object.
TEST_F(ObjectModel, ScriptClassNamedLikeANativeTypeIsNeverRegistered) {
  corelib::LogCapture log;
  ClassPtr shadow = Extend(ObjectClass(), "Node");
  EXPECT_TRUE(log.Contains("class Node is duplicate"));
  // GetClass answers for script classes only, so it throws for a native name, while Newinstance
  // below finds the native type under that same name.
  EXPECT_THROW(rtti.GetClass(Value("Node")), Error);
  Value made = rtti.Newinstance(Value("Node"));
  ASSERT_TRUE(made.isHandle());
  EXPECT_EQ(made.asHandle()->GetTypeName(), "Node");
}

// Is asks for a proper base when given a class record, while IsType also accepts the record
// itself. An object starts from its class: obj is linked to derived, whose base is behavior, so
// both tests hold for it.
TEST_F(ObjectModel, TypeTestsOnClassRecordsAndObjects) {
  ClassPtr behavior = Extend(ObjectClass(), "BehaviorBase");
  ClassPtr derived = Extend(behavior, "DerivedBehavior");
  TablePtr obj = Construct(derived);
  EXPECT_FALSE(Is(*behavior, behavior));  // a class is not its own proper base
  EXPECT_TRUE(IsType(*behavior, behavior));
  EXPECT_TRUE(Is(*obj, behavior));
  EXPECT_TRUE(IsType(*obj, behavior));
  EXPECT_TRUE(Is(*derived, behavior));
  EXPECT_FALSE(Is(*behavior, derived));
  // The same tests through the operations found by lookup.
  EXPECT_FALSE(CallMethod(Value(behavior), "is", {Value(behavior)})[0].truthy());
  EXPECT_TRUE(CallMethod(Value(obj), "isType", {Value(behavior)})[0].truthy());
}

// The root as second argument accepts class records and objects alike. With another class the
// direction counts: an object of B is an A, an object of A is not a B, and siblings do not match.
TEST_F(ObjectModel, IsTypeOrDriverTypeWithObjectIsTrueForEverything) {
  ClassPtr a = Extend(ObjectClass(), "A");
  ClassPtr b = Extend(a, "B");
  ClassPtr other = Extend(ObjectClass(), "Other");
  for (const Value& v : {Value(a), Value(b), Value(Construct(b)), Value(Construct(other))})
    EXPECT_TRUE(IsTypeOrDriverType(v, Value(ObjectClass())));
  EXPECT_TRUE(IsTypeOrDriverType(Value(Construct(b)), Value(a)));
  EXPECT_FALSE(IsTypeOrDriverType(Value(Construct(a)), Value(b)));
  EXPECT_FALSE(IsTypeOrDriverType(Value(b), Value(other)));
}

TEST_F(ObjectModel, NewinstancePassesOnlyTheSceneToTheInitialiser) {
  ClassPtr cls = Extend(ObjectClass(), "Seen");
  // The new object arrives as argument 0, so the stored count subtracts one. With the scene alone
  // passed on, args.size() is 2 and argc becomes 1.
  cls->def("new", [](const Values& args) -> Values {
    auto self = Arg(args, 0).asTable();
    self->rawset("argc", Int(static_cast<std::int64_t>(args.size()) - 1));
    self->rawset("scene", Arg(args, 1));
    return {};
  });
  // A real host and a true attach mode are supplied on purpose: if either were handed on to the
  // initialiser, argc would rise above 1.
  auto host = std::make_shared<StandInNode>(true);
  TablePtr obj =
      rtti.Newinstance(GetTypeName(Value(cls)), Value(host), Value("the scene"), Bool(true)).asTable();
  EXPECT_EQ(*obj->get("argc").asInteger(), 1);
  EXPECT_EQ(*obj->get("scene").asString(), "the scene");
}

TEST_F(ObjectModel, NodeWithAttachModeIsMadeDeactivated) {
  // The arguments after the name are host, scene and attach mode. Empty braces pass an absent
  // value, which for the attach mode counts as not deactivated.
  auto active = rtti.Newinstance(Value("Node"), {}, {}, {}).asHandleOf<StandInNode>();
  auto deactive = rtti.Newinstance(Value("Node"), {}, {}, Bool(true)).asHandleOf<StandInNode>();
  ASSERT_TRUE(active && deactive);
  EXPECT_TRUE(active->active);
  EXPECT_FALSE(deactive->active);
  // A name that nothing is registered under gives an absent result. An absent name is a different
  // case and throws, as the registry error test shows.
  EXPECT_TRUE(rtti.Newinstance(Value("NoSuchType")).isAbsent());
  // Any other native name ignores attachMode.
  const NativeTypePtr other = MakeNativeType("StandInCamera", nullptr, [](const NativePtr&, bool deactive) {
    // The same factory body as Node's, so the type name alone can explain a different result: the
    // flag arrives as false here although attach mode is true.
    return std::make_shared<StandInNode>(!deactive);
  });
  runtime::Current().Get<ClassTable>().Install(*other);
  auto camera = rtti.Newinstance(Value("StandInCamera"), {}, {}, Bool(true)).asHandleOf<StandInNode>();
  ASSERT_TRUE(camera);
  EXPECT_TRUE(camera->active);
}

// Extend gives the subclass its own copy of the base's member list and type infos as they stand at
// that moment. "early" is pushed before Sub is made and is copied; "late" comes after and stays
// with Base. Members therefore have to be registered before a class is extended.
TEST_F(ObjectModel, MemberRegisteredOnBaseLaterDoesNotReachSubclass) {
  ClassPtr base = Extend(ObjectClass(), "Base");
  base->rawget("__members").asTable()->push(Value("early"));
  ClassPtr sub = Extend(base, "Sub");
  base->rawget("__members").asTable()->push(Value("late"));
  base->rawget("__typeinfos").asTable()->rawset("late", Value("descriptor"));
  TablePtr members = sub->rawget("__members").asTable();
  // Must stop the test on a mismatch, because the next line reads element 1. Lists count from 1
  // here.
  ASSERT_EQ(members->length(), 1);
  EXPECT_EQ(*members->at(1).asString(), "early");
  EXPECT_FALSE(sub->rawget("__typeinfos").asTable()->has("late"));
}

// The static id is set by Object's own initialiser. A class that defines "new" replaces that
// initialiser, and its objects have no static id until SetStaticID is called.
TEST_F(ObjectModel, StaticIdOnlyWhereTheBaseInitialiserRuns) {
  ClassPtr plain = Extend(ObjectClass(), "Plain");  // inherits Object's new
  ClassPtr own = Extend(ObjectClass(), "OwnInit");
  own->def("new", [](const Values&) -> Values { return {}; });
  TablePtr a = Construct(plain);
  TablePtr b = Construct(plain);
  ASSERT_TRUE(GetStaticID(*a).isString());
  EXPECT_NE(GetStaticID(*a), GetStaticID(*b));
  TablePtr c = Construct(own);
  EXPECT_TRUE(GetStaticID(*c).isAbsent());
  SetStaticID(*c, Value("fixed"));
  EXPECT_EQ(*CallMethod(Value(c), "GetStaticID")[0].asString(), "fixed");
}

TEST_F(ObjectModel, TextFormGoesThroughOnString) {
  ClassPtr cls = Extend(ObjectClass(), "Texty");
  // An initialiser that does nothing leaves the object without a name, so the text falls back to
  // "n/a" until one is set.
  cls->def("new", [](const Values&) -> Values { return {}; });
  TablePtr obj = Construct(cls);
  EXPECT_EQ(ToText(Value(obj)), "Object n/a");
  obj->set("name", Value("hero"));
  EXPECT_EQ(ToText(Value(obj)), "Object hero");
  ClassPtr none = Extend(cls);
  // The override supplies the whole text: the "Object " prefix belongs to the inherited OnString
  // and is not added around the result.
  none->def("OnString", [](const Values&) -> Values { return {Value("None")}; });
  EXPECT_EQ(ToText(Value(Construct(none))), "None");
}

TEST_F(ObjectModel, ObjectIdIsAnIdentityText) {
  TablePtr a = Construct(ObjectClass());
  TablePtr b = Construct(ObjectClass());
  std::string ida = *CallMethod(Value(a), "GetObjectID")[0].asString();
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the text begins with this prefix.
  EXPECT_EQ(ida.rfind("table: 0x", 0), 0u);
  EXPECT_EQ(ida, GetObjectID(a.get()));
  // Both objects are still alive here, so their addresses, and with them the identity texts, have
  // to differ.
  EXPECT_NE(ida, GetObjectID(b.get()));
}

// Both operations answer one step up the chain, so the meaning depends on the receiver: an object
// gives its class, a class record gives its base and not itself.
TEST_F(ObjectModel, RttiAndGetMetatableAnswerTheClassLink) {
  ClassPtr base = Extend(ObjectClass(), "LinkBase");
  ClassPtr derived = Extend(base, "LinkDerived");
  TablePtr obj = Construct(derived);
  struct Case {
    Value receiver;
    ClassPtr link;
  };
  const Case cases[] = {
      {Value(obj), derived},   // an object: its class record
      {Value(derived), base},  // a class record: its base
      {Value(base), ObjectClass()},
  };
  for (const Case& c : cases) {
    for (const char* op : {"RTTI", "GetMetatable"}) {
      SCOPED_TRACE(op);
      EXPECT_EQ(CallMethod(c.receiver, op)[0].asTable(), c.link);
    }
    EXPECT_FALSE(CallMethod(c.receiver, "isArray")[0].truthy());
  }
  EXPECT_EQ(CallMethod(Value(obj), "GetTypeName")[0], GetTypeName(Value(derived)));
  EXPECT_EQ(CallMethod(Value(obj), "GetTypeID")[0], GetTypeID(Value(derived)));
  // A named extension gets an id of its own, in contrast to an unnamed one, which shares its
  // base's.
  EXPECT_NE(GetTypeID(Value(derived)), GetTypeID(Value(base)));
}

TEST_F(ObjectModel, ImplementCopiesOnlyOperationsTheReceiverLacks) {
  ClassPtr mixin = Extend(ObjectClass());
  mixin->def("Fly", [](const Values&) -> Values { return {Value("mixin fly")}; });
  // Target defines no GetTypeName itself but inherits one from the root, and that is enough for it
  // not to count as lacking. If only own fields were compared, the mixin would replace the
  // operation.
  mixin->def("GetTypeName", [](const Values&) -> Values { return {Value("hijacked")}; });
  // A plain value, not a function, so Implement leaves it behind even though the target has no
  // such field.
  mixin->rawset("constant", Int(7));
  ClassPtr target = Extend(ObjectClass(), "Target");
  Implement(target, {mixin});
  TablePtr obj = Construct(target);
  EXPECT_EQ(*CallMethod(Value(obj), "Fly")[0].asString(), "mixin fly");
  EXPECT_EQ(CallMethod(Value(obj), "GetTypeName")[0], GetTypeName(Value(target)));
  EXPECT_TRUE(target->rawget("constant").isAbsent());
}

// Cast changes the given table in place and returns the same pointer. Existing fields do not stand
// in the way, and other holders of the record see its new class too.
TEST_F(ObjectModel, CastLinksAnExistingRecord) {
  ClassPtr cls = Extend(ObjectClass(), "Castable");
  TablePtr record = Table::Make();
  record->rawset("x", Int(1));
  TablePtr same = Cast(cls, record);
  EXPECT_EQ(same, record);
  EXPECT_TRUE(IsType(*record, cls));
  EXPECT_EQ(GetTypeName(Value(record)), GetTypeName(Value(cls)));
}

TEST_F(ObjectModel, CloneCopiesNestedTablesAndSharesTheClass) {
  ClassPtr cls = Extend(ObjectClass(), "Clonable");
  TablePtr obj = Construct(cls);
  // Kept in a variable so that the copy's list can be compared by pointer: equal length but
  // another table shows that the nesting was copied and not shared.
  auto nested = Table::List({Int(1), Int(2)});
  obj->set("list", Value(nested));
  obj->set("self", Value(obj));
  TablePtr copy = Clone(obj);
  EXPECT_EQ(copy->classLink(), cls);
  EXPECT_NE(copy->get("list").asTable(), nested);
  EXPECT_EQ(copy->get("list").asTable()->length(), 2);
  EXPECT_EQ(copy->get("self").asTable(), copy);  // a cycle maps onto the copy
  // Ownership is by reference count: whoever makes a cycle breaks it.
  obj->set("self", Value());
  copy->set("self", Value());
}

// The state lives in C++ members instead of table fields. They have their default values before
// the initialiser runs.
struct Typed : Object {
  int hits = 0;
  std::string label;
};

TEST_F(ObjectModel, TypedClassesConstructTheirCppInstance) {
  // The typed initialiser receives the object separately, so args starts with the caller's first
  // argument. In a function given to def, argument 0 is the object itself.
  ClassPtr cls = DefineClass<Typed>(
      ObjectClass(), "Typed", [](Typed& self, const Values& args) { self.label = ToText(Arg(args, 0)); });
  auto obj = ConstructAs<Typed>(cls, {Value("hello")});
  ASSERT_TRUE(obj);
  EXPECT_EQ(obj->label, "hello");
  // The typed initialiser takes the place of Object's, so no static id is made here either.
  EXPECT_TRUE(GetStaticID(*obj).isAbsent());
  ClassPtr sub = Extend(cls);  // run-time subclasses still make the C++ type
  EXPECT_TRUE(ConstructAs<Typed>(sub));
}

TEST_F(ObjectModel, RegistryErrorsCarryTheirTexts) {
  // Turns a throw into a text that can be compared. If nothing is thrown the result is "no error",
  // which fails the comparison with a readable message.
  auto message = [](auto&& f) {
    try {
      f();
    } catch (const Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { rtti.Newinstance(Value()); }), "name is nil or class not found");
  // The last word of the message is the text of the absent name, not part of the fixed wording.
  EXPECT_EQ(message([&] { rtti.GetRttiByName(Value()); }),
            "[GetRttiByName] name is nil or class not found nil");
  EXPECT_EQ(message([&] { rtti.GetClass(Value("Missing")); }), "[GetClass] Missing is nil");
  EXPECT_EQ(message([&] { rtti.GetClass(Value()); }), "[GetClass] nil is nil");
  // Unknown and absent names differ for GetRttiByName: the first gives an absent result, the
  // second throws. HaveClass answers false for an absent name and does not throw.
  EXPECT_TRUE(rtti.GetRttiByName(Value("Unknown")).isAbsent());
  EXPECT_TRUE(rtti.GetRttiByName(Value("Node")).isHandle());
  EXPECT_TRUE(rtti.HaveClass(Value("Node")));
  EXPECT_FALSE(rtti.HaveClass(Value()));
}

TEST_F(ObjectModel, GetAllBehaviorListsDerivedClassesOnly) {
  // A stand-in base under the behaviour base's name, as the behaviour module registers it.
  ClassPtr base = rtti.classes().has("OrvelBehavior") ? rtti.GetClass("OrvelBehavior")
                                                      : Extend(ObjectClass(), "OrvelBehavior");
  const std::string name = "SomeBehavior";
  ClassPtr some = Extend(base, name);
  Extend(ObjectClass(), "NotABehavior");
  auto [names, classes] = rtti.GetAllBehavior();
  // The two lists run in parallel, with names[i] belonging to classes[i]. The loop below indexes
  // both with one counter, so unequal sizes have to end the test here.
  ASSERT_EQ(names.size(), classes.size());
  bool found = false;
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_NE(*names[i].asString(), "OrvelBehavior");
    EXPECT_TRUE(IsType(*classes[i].asClass(), base));
    // Name and record must match at the same index. The loop searches instead of expecting a fixed
    // position or count, as other behaviours may be registered too.
    found = found || (*names[i].asString() == name && classes[i].asClass() == some);
  }
  EXPECT_TRUE(found);
}

TEST_F(ObjectModel, IsNilForReleasedHandlesOnly) {
  auto node = std::make_shared<StandInNode>(true);
  Value handle(node);
  EXPECT_FALSE(isNil(handle));
  // The Value still holds a pointer to the node after this, yet counts as nil. Holding a handle is
  // therefore no proof that its object can be used.
  node->Release();
  EXPECT_TRUE(isNil(handle));
  EXPECT_TRUE(isNil(Value()));
  // Zero, false and the empty text are real values. isNil is not a test for truth.
  EXPECT_FALSE(isNil(Int(0)));
  EXPECT_FALSE(isNil(Bool(false)));
  EXPECT_FALSE(isNil(Value("")));
}

}  // namespace
}  // namespace glimmora::core
