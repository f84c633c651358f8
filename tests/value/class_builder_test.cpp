/*
 * Checks how ClassBuilder turns C++ fields, member functions and lambdas into members and
 * operations that a ClassTable can look up and call. Widget is the native specimen: BindWidget
 * enters it in the current runtime's table, CallOn finds an operation by name and runs its body,
 * and the tests then compare the object's state with the lines a LogCapture caught. Later tests
 * turn to hooks, frame slots, script class records and a second runtime. The bindings belong to a
 * runtime's table and not to the C++ class, so a test that calls Widget's operations binds them
 * first.
 */
#include "value/class_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/corelib/install.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "value/class_record.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::value {
namespace {

// A small native class with typed fields and operations, bound only through the builder.
class Widget : public NativeObject {
 public:
  // The function-local static gives one record, at one address, for the whole process. The table
  // is searched by that address, so both runtimes of the last test ask with the same key.
  static const NativeTypeRecord& Type() {
    static const auto record = std::make_shared<NativeTypeRecord>("BuilderWidget", nullptr);
    return *record;
  }
  std::int32_t count = 3;
  std::uint8_t shade = 7;
  float ratio = 0.5f;
  bool on = false;
  std::string label = "w";
  std::shared_ptr<Widget> partner;
  // Counts entries into SetCount, Rename and Pair. When it stays 0 after a refused call, the
  // argument was turned down before the C++ function ran.
  int calls = 0;

  void SetCount(std::int32_t c) {
    ++calls;
    count = c;
  }
  // The int32 is widened before the addition, so 2 + 2^40 keeps its full value.
  std::int64_t Sum(std::int32_t a, std::int64_t b) const { return a + b; }
  void Rename(const std::string& text) {
    ++calls;
    label = text;
  }
  void Pair(std::shared_ptr<Widget> other) {
    ++calls;
    partner = std::move(other);
  }
  const std::string& Label() const { return label; }
  // Up to four bytes are accepted. A false answer leaves the label as it was and must surface as a
  // refused write, like a value of the wrong type.
  bool SetLabelIfShort(const std::string& text) {
    if (text.size() > 4) return false;
    label = text;
    return true;
  }

 protected:
  const NativeTypeRecord* BoundType() const override { return &Type(); }
};

// The table is fetched on each call because the current runtime can change: inside the block of
// the last test this would answer the other runtime's table.
ClassTable& Classes() {
  return runtime::Current().Get<ClassTable>();
}

// Uses each binding form the tests rely on: field pointers, a getter with a setter that may
// refuse, a getter alone, member functions, and lambdas taking the object by reference or by
// shared_ptr.
void BindWidget() {
  ClassBuilder<Widget>(Classes())
      .Member("Count", &Widget::count)
      .Member("Shade", &Widget::shade)
      .Member("Ratio", &Widget::ratio)
      .Member("On", &Widget::on)
      .Member("Label", &Widget::Label, &Widget::SetLabelIfShort)
      .Member("Calls", [](const Widget& w) { return w.calls; })
      .Method("SetCount", &Widget::SetCount)
      .Method("Sum", &Widget::Sum)
      .Method("Rename", &Widget::Rename)
      .Method("Pair", &Widget::Pair)
      .Method("Twice", [](Widget& w, std::optional<std::int32_t> by) { return w.count * by.value_or(2); })
      .Method("Self", [](const std::shared_ptr<Widget>& w) { return w; });
}

// Runs an operation as a method call. The receiver goes in front of the arguments, yet refusal
// messages number from the first argument after it. An unknown name fails the test here, since the
// empty result alone would look like a refusal.
Values CallOn(const std::shared_ptr<Widget>& w, const char* name, Values args) {
  FunctionPtr op = Classes().FindOperation(*w, name);
  EXPECT_TRUE(op) << name;
  args.insert(args.begin(), Value(w));
  return op ? op->body(args) : Values{};
}

TEST(ClassBuilder, MembersTakeTheirKindFromTheFieldAndRefuseWhatDoesNotFit) {
  BindWidget();
  auto w = std::make_shared<Widget>();
  const NativeClass* cls = Classes().Find(&Widget::Type());
  ASSERT_TRUE(cls);
  // Count, Ratio and On take their kind from the field's C++ type. Label is bound without a field
  // pointer, so its kind has to come from its accessors.
  EXPECT_EQ(cls->find("Count")->kind, NativeType::DT_INT);
  EXPECT_EQ(cls->find("Ratio")->kind, NativeType::DT_FLOAT);
  EXPECT_EQ(cls->find("On")->kind, NativeType::DT_BOOL);
  EXPECT_EQ(cls->find("Label")->kind, NativeType::DT_STRING);
  EXPECT_FALSE(cls->find("Calls")->set);  // a getter alone is read-only

  const struct {
    const char* member;
    Value value;
    bool taken;
  } cases[] = {
      {"Count", Int(-5), true},
      {"Count", Num(12.0), true},  // a whole number is an integer
      {"Count", Num(1.5), false},
      {"Count", Int(std::int64_t{1} << 40), false},
      {"Count", Value("4"), false},
      {"Count", Value(), false},
      {"Shade", Int(255), true},
      {"Shade", Int(256), false},
      {"Shade", Int(-1), false},
      {"Ratio", Int(2), true},
      {"Ratio", Num(1e300), false},  // no float holds it
      {"Ratio", Bool(true), false},
      {"On", Bool(true), true},
      {"On", Int(1), false},
      {"Label", Value("abc"), true},
      {"Label", Value("too long"), false},  // the setter answered false
      {"Label", Int(3), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " = " + ToText(c.value));
    // A new object for each case, so that a value accepted earlier cannot pass for the unchanged
    // one.
    auto fresh = std::make_shared<Widget>();
    const Value before = Classes().Get(*fresh, c.member);
    corelib::LogCapture log;
    EXPECT_EQ(Classes().Set(*fresh, c.member, c.value), c.taken);
    if (c.taken)
      EXPECT_EQ(Classes().Get(*fresh, c.member), c.value);
    else
      EXPECT_EQ(Classes().Get(*fresh, c.member), before);
    // A refused write logs exactly one line and an accepted one none, whether the conversion
    // failed or the setter answered false.
    EXPECT_EQ(log.Count(std::string("BuilderWidget.") + c.member + ": the value "), c.taken ? 0u : 1u);
  }
}

TEST(ClassBuilder, OperationsConvertTheirArgumentsAndAnswerTheirResults) {
  BindWidget();
  auto w = std::make_shared<Widget>();
  EXPECT_TRUE(CallOn(w, "SetCount", {Int(9)}).empty());
  EXPECT_EQ(w->count, 9);
  // 2^40 passes here because the second parameter is an int64; the same number is refused for
  // SetCount's int32.
  EXPECT_EQ(CallOn(w, "Sum", {Int(2), Int(std::int64_t{1} << 40)}),
            (Values{Int((std::int64_t{1} << 40) + 2)}));
  CallOn(w, "Rename", {Value("named")});
  EXPECT_EQ(w->label, "named");
  auto other = std::make_shared<Widget>();
  CallOn(w, "Pair", {Value(other)});
  EXPECT_EQ(w->partner, other);
  CallOn(w, "Pair", {Value()});  // nil is "none" for an object
  EXPECT_EQ(w->partner, nullptr);
  // count is 9 from the SetCount call above, so the default factor 2 gives 18 and an explicit 3
  // gives 27.
  EXPECT_EQ(CallOn(w, "Twice", {}), (Values{Int(18)}));  // an optional argument may be left out
  EXPECT_EQ(CallOn(w, "Twice", {Int(3)}), (Values{Int(27)}));
  EXPECT_EQ(CallOn(w, "Self", {}), (Values{Value(w)}));
  // Extra arguments are ignored, as a script call ignores them.
  CallOn(w, "SetCount", {Int(4), Value("extra")});
  EXPECT_EQ(w->count, 4);
}

TEST(ClassBuilder, AWrongArgumentIsRefusedWithOneMessageNamingTheOperationAndPosition) {
  BindWidget();
  // A type record wrapped as a value serves as an object that is not a Widget.
  auto notAWidget = std::make_shared<NativeTypeRecord>("BuilderOther", nullptr);
  const struct {
    const char* what;
    const char* operation;
    Values args;
    const char* message;
  } cases[] = {
      {"a text for an integer", "SetCount", {Value("12")}, "BuilderWidget.SetCount: argument 1 is refused"},
      {"2^40 for an int32",
       "SetCount",
       {Int(std::int64_t{1} << 40)},
       "BuilderWidget.SetCount: argument 1 is refused"},
      {"a fraction for an integer", "SetCount", {Num(2.5)}, "BuilderWidget.SetCount: argument 1 is refused"},
      {"nil for an integer", "SetCount", {Value()}, "BuilderWidget.SetCount: argument 1 is refused"},
      {"too few arguments", "SetCount", {}, "BuilderWidget.SetCount: argument 1 is refused"},
      {"the second of two", "Sum", {Int(1), Value("x")}, "BuilderWidget.Sum: argument 2 is refused"},
      {"a number for a text", "Rename", {Num(3.0)}, "BuilderWidget.Rename: argument 1 is refused"},
      {"another class for an object",
       "Pair",
       {Value(notAWidget)},
       "BuilderWidget.Pair: argument 1 is refused"},
      {"a text for an optional integer", "Twice", {Value("2")}, "BuilderWidget.Twice: argument 1 is refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = std::make_shared<Widget>();
    corelib::LogCapture log;
    // Sum and Twice return a value when they run, so an empty result proves their refusal.
    // SetCount, Rename and Pair return void, so for them the untouched fields and calls give the
    // proof.
    EXPECT_TRUE(CallOn(w, c.operation, c.args).empty());
    EXPECT_EQ(w->calls, 0);
    EXPECT_EQ(w->count, 3);
    EXPECT_EQ(w->label, "w");
    EXPECT_EQ(log.Count(c.message), 1u);
    // The expected message must also be the only line, so one bad argument is not reported twice.
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

TEST(ClassBuilder, AReceiverThatIsNoLiveObjectOfTheClassAnswersNothing) {
  BindWidget();
  FunctionPtr op = Classes().FindOperation(&Widget::Type(), "Sum");
  ASSERT_TRUE(op);
  auto released = std::make_shared<Widget>();
  released->Release();
  // The arguments are valid, so the empty answer comes from the receiver alone: nil, a text, or an
  // object already released though its shared_ptr is still held. Unlike a bad argument, this is
  // not logged.
  for (const Value& receiver : {Value(), Value("text"), Value(released)}) {
    corelib::LogCapture log;
    EXPECT_TRUE(op->body({receiver, Int(1), Int(2)}).empty());
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST(ClassBuilder, OperationsAreDirectAndBoundAsTheEngineOwn) {
  BindWidget();
  FunctionPtr op = Classes().FindOperation(&Widget::Type(), "Sum");
  ASSERT_TRUE(op);
  EXPECT_TRUE(op->direct);
  EXPECT_EQ(Classes().OwnerOf(Widget::Type(), "Sum"), std::optional<std::string>(""));
  auto w = std::make_shared<Widget>();
  // Goes through Call with a plain array and a Results to fill, instead of op->body. The receiver
  // still comes first.
  const Value args[] = {Value(w), Int(20), Int(22)};
  Results results;
  Call(Value(op), Args(args), results);
  EXPECT_EQ(results.first(), Int(42));
}

// Hooks of a class and of a script class of the same name are one record, found by type id.
TEST(ClassBuilder, HooksLiveOnOneRecordPerTypeId) {
  struct Note {
    std::string text;
  };
  ClassBuilder<Widget>(Classes()).Hooks<Note>([](Note& n) { n.text = "native"; });
  ClassHooks* byName = Classes().FindHooks("BuilderWidget");
  ASSERT_TRUE(byName);
  // Lookup by name, by type record and by hash code must reach the same address, not merely equal
  // contents.
  EXPECT_EQ(byName, &Classes().Find(&Widget::Type())->hooks());
  EXPECT_EQ(byName, Classes().FindHooks(HashCode("BuilderWidget")));
  ASSERT_TRUE(byName->Find<Note>());
  EXPECT_EQ(byName->Find<Note>()->text, "native");
  // FindHooks only looks and answers null for an unknown name, while HooksOf on the next line
  // creates the record. Within a record, hooks are kept by C++ type, so asking for int finds
  // nothing beside a Note.
  EXPECT_EQ(Classes().FindHooks("BuilderScriptOnly"), nullptr);
  Classes().HooksOf("BuilderScriptOnly").Use<Note>().text = "script";
  EXPECT_EQ(Classes().FindHooks("BuilderScriptOnly")->Find<Note>()->text, "script");
  EXPECT_EQ(Classes().FindHooks("BuilderScriptOnly")->Find<int>(), nullptr);
}

// The frame slots follow the operations in force: replacing Update after they were resolved is
// seen on the next lookup.
TEST(ClassBuilder, FrameSlotsAreResolvedOnceAndFollowReplacements) {
  ClassTable& classes = Classes();
  classes.EngineOperation(Widget::Type(), kUpdateOperation,
                          MakeFunction("Update", [](const Values&) -> Values { return {Int(1)}; }));
  const FrameOperations& first = classes.FrameOf(&Widget::Type());
  ASSERT_TRUE(first.update);
  EXPECT_FALSE(first.start);
  // first is a reference, so the address is taken out now to compare with the slot after the
  // replacement.
  const FunctionObject* resolved = first.update.get();
  EXPECT_EQ(classes.FrameOf(&Widget::Type()).update.get(), resolved);  // nothing changed: the same slot
  // The replacement receives the operation it takes over and wraps it: kept answers 1 and the
  // wrapper adds 1, hence the 2 expected below.
  classes.InstallOperation("a script", Widget::Type(), kUpdateOperation, [](FunctionPtr kept) {
    return MakeFunction("Update", [kept](const Values& args) -> Values {
      return {Int(kept->body(args)[0].asInteger().value_or(0) + 1)};
    });
  });
  const FrameOperations& after = classes.FrameOf(&Widget::Type());
  ASSERT_TRUE(after.update);
  EXPECT_NE(after.update.get(), resolved);
  EXPECT_EQ(after.update->body({})[0], Int(2));
  // A record that was never installed gets empty slots.
  static const NativeTypeRecord notInstalled("BuilderNotInstalled", nullptr);
  EXPECT_FALSE(classes.FrameOf(&notInstalled).update);
}

// A script class's record takes operations the same way, its receiver a table of the C++ class.
TEST(ClassBuilder, AScriptClassRecordTakesTypedOperations) {
  struct Gizmo : Object {
    std::int32_t level = 1;
  };
  auto record = std::make_shared<ClassRecord>();
  // This name is the prefix of the refusal message checked at the end of the test.
  record->rawset("__name", Value("BuilderGizmo"));
  ClassBuilder<Gizmo>(Classes(), record)
      .Method("SetLevel", [](Gizmo& g, std::int32_t level) { g.level = level; })
      .Method("Level", [](const Gizmo& g) { return g.level; });
  auto gizmo = std::make_shared<Gizmo>();
  // Linking the object to the record is what lets gizmo->get find the operations bound there.
  gizmo->setClassLink(record);
  const Value self(std::static_pointer_cast<Table>(gizmo));
  const Value setLevel = gizmo->get("SetLevel");
  ASSERT_TRUE(setLevel.isFunction());
  Call(setLevel, {self, Int(4)});
  EXPECT_EQ(gizmo->level, 4);
  EXPECT_EQ(Call(gizmo->get("Level"), {self}), (Values{Int(4)}));
  corelib::LogCapture log;
  EXPECT_TRUE(Call(setLevel, {self, Value("high")}).empty());
  EXPECT_EQ(gizmo->level, 4);
  EXPECT_EQ(log.Count("BuilderGizmo.SetLevel: argument 1 is refused"), 1u);
  EXPECT_TRUE(Call(setLevel, {Value(Table::Make()), Int(2)}).empty()) << "a table of another class";
}

// A second runtime in the process sees none of the first one's bindings, hooks or slots, and logs its
// own refusals.
TEST(ClassBuilder, TwoRuntimesShareNothing) {
  struct Note {
    int n = 0;
  };
  BindWidget();
  ClassTable& mine = Classes();
  mine.HooksOf("BuilderWidget").Use<Note>().n = 1;
  {
    runtime::OwnedRuntime other;  // current on this thread while it lives
    other->Install(corelib::kLibrary);
    ClassTable& theirs = other->Get<ClassTable>();
    ASSERT_NE(&theirs, &mine);
    // The key is the same record address that finds the class in the first table, so a miss shows
    // that bindings are held per table.
    EXPECT_FALSE(theirs.Find(&Widget::Type()));
    EXPECT_FALSE(theirs.FindOperation(&Widget::Type(), "Sum"));
    EXPECT_FALSE(theirs.FindHooks("BuilderWidget"));
    EXPECT_FALSE(theirs.FrameOf(&Widget::Type()).update);
    // Binding one operation here must not bring in the others that the first runtime has.
    ClassBuilder<Widget>(theirs).Method("SetCount", &Widget::SetCount);
    EXPECT_FALSE(theirs.FindOperation(&Widget::Type(), "Sum")) << "only what was bound there";
    corelib::LogCapture log;
    auto w = std::make_shared<Widget>();
    EXPECT_TRUE(theirs.FindOperation(*w, "SetCount")->body({Value(w), Value("x")}).empty());
    EXPECT_EQ(log.Count("BuilderWidget.SetCount: argument 1 is refused"), 1u);
  }
  // With the second runtime gone, the first still has Sum and its own hook value.
  EXPECT_TRUE(mine.FindOperation(&Widget::Type(), "Sum"));
  EXPECT_EQ(mine.FindHooks("BuilderWidget")->Find<Note>()->n, 1);
}

}  // namespace
}  // namespace glimmora::value
