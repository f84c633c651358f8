#include <gtest/gtest.h>

#include "core/support/native_stand_ins.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::value {
namespace {

TEST(NativeMembers, OwnClassFirstThenBasesWithKindsGettersAndSetters) {
  auto node = core::test::StandInNode::Make("n");
  const value::ClassTable& members = runtime::Current().Get<value::ClassTable>();
  std::vector<std::string> names;
  for (const NativeMember* m : members.All(*node)) names.push_back(m->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Visible", "Target", "Layer"}));

  EXPECT_EQ(members.Lookup(*node, "Visible")->kind, NativeType::DT_BOOL);
  EXPECT_EQ(members.TypeOf(*node, "Target"), MemberType::MT_REFRENCE);
  EXPECT_EQ(members.TypeOf(*node, "Layer"), MemberType::MT_VALUE);  // found on the base
  EXPECT_FALSE(members.TypeOf(*node, "missing").has_value());

  // The write goes through a StandInNode although Layer is bound on its base, so setters are found
  // along the same path as kinds.
  EXPECT_TRUE(members.Set(*node, "Layer", Int(4)));
  EXPECT_EQ(*members.Get(*node, "Layer").asInteger(), 4);
  EXPECT_FALSE(members.Set(*node, "missing", Int(1)));
  EXPECT_TRUE(members.Get(*node, "missing").isAbsent());

  // An actor has only the base's members.
  auto actor = std::make_shared<core::test::StandInActor>();
  EXPECT_EQ(members.All(*actor).size(), 1u);
  EXPECT_EQ(members.Lookup(*actor, "Name"), nullptr);
}

TEST(NativeMembers, ReadOnlyMembersAndRepeatedNames) {
  static const value::NativeTypeRecord record("NativeMembersReadOnly", nullptr);
  value::NativeClass& binding = runtime::Current().Get<value::ClassTable>().Install(record);
  binding.add({"Fixed",
               NativeType::DT_FLOAT,
               MemberType::MT_VALUE,
               [](const value::NativeObject&) { return Num(1.5); },
               {}});
  // The repeat differs in kind and getter, so the kind read back below tells which of the two was
  // kept.
  binding.add({"Fixed",
               NativeType::DT_BOOL,
               MemberType::MT_VALUE,
               [](const value::NativeObject&) { return Bool(true); },
               {}});
  ASSERT_EQ(binding.members().size(), 1u);  // a name bound twice keeps the first
  EXPECT_EQ(binding.find("Fixed")->kind, NativeType::DT_FLOAT);
}

// A setter that refuses a value makes Set answer false and leaves the member as it was; a setter
// that answers nothing takes every value.
TEST(NativeMembers, ARefusedValueAnswersFalseAndChangesNothing) {
  const value::ClassTable& members = runtime::Current().Get<value::ClassTable>();
  auto gauge = std::make_shared<core::test::StandInGauge>();
  EXPECT_TRUE(members.Writable(*gauge, "Level"));
  EXPECT_FALSE(members.Writable(*gauge, "missing"));
  const struct {
    const char* what;
    Value value;
    bool taken;
  } cases[] = {
      {"in range", Int(7), true},   {"the lowest", Int(0), true},    {"too high", Int(11), false},
      {"negative", Int(-1), false}, {"a fraction", Num(2.5), false}, {"text", Value("3"), false},
      {"absent", Value(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts again from 5, a value no case writes, so a refused write shows as 5 and a
    // taken one as 7 or 0.
    gauge->level = Int(5);
    // A fresh capture for each case keeps an error logged by an earlier refusal from counting for
    // this one.
    corelib::LogCapture log;
    EXPECT_EQ(members.Set(*gauge, "Level", c.value), c.taken);
    // The case's value is read as an integer only if it was taken; the text and absent cases hold
    // none to dereference.
    EXPECT_EQ(*gauge->level.asInteger(), c.taken ? *c.value.asInteger() : 5);
    EXPECT_EQ(log.Contains(corelib::LogLevel::Error, "StandInGauge.Level: the value "), !c.taken);
  }
  EXPECT_TRUE(members.Set(*gauge, "Label", Value("any")));
  EXPECT_EQ(*gauge->label.asString(), "any");
}

}  // namespace
}  // namespace glimmora::value
