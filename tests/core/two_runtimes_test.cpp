// Objects of the core library made in one runtime keep using that runtime's classes and services
// while another runtime is current on the thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/global_flags.h"
#include "core/nodes/actor_node.h"
#include "core/nodes/native_node_access.h"
#include "core/profiling/profile_scope.h"
#include "core/support/native_stand_ins.h"
#include "core/types/descriptor.h"
#include "core/types/script_types.h"
#include "core/value_names.h"
#include "platform/corelib/profiler.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "testing/test_class.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/native_type_record.h"
#include "value/text_form.h"

namespace glimmora::core {
namespace {

// A second runtime with the same libraries as the test's own, current while it lives.
using SecondRuntime = glimmora::testing::TestRuntime;

// A native type whose members only the runtime that binds them knows (its record does not install
// itself into the runtime current when it is asked for).
class Probe : public value::NativeObject {
 public:
  static const value::NativeTypeRecord& Type() {
    static const value::NativeTypePtr record = value::MakeNativeType("TwoRuntimesProbe", nullptr);
    return *record;
  }
  Value level = Int(5);

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

TEST(TwoRuntimes, ADescriptorReadsAndWritesNativeMembersOfTheRuntimeThatMadeIt) {
  value::ClassBuilder<Probe>(glimmora::testing::Classes())
      .Member(
          "Level", value::NativeType::DT_INT, [](const Probe& p) { return p.level; },
          [](Probe& p, const Value& v) { p.level = v; });
  auto probe = std::make_shared<Probe>();
  const Value descriptor(Construct(types::ScriptTypes().IntType));
  types::SetKeyname(descriptor, "Level");

  SecondRuntime second;
  EXPECT_EQ(types::GetValue(descriptor, Value(probe)), Int(5));
  EXPECT_TRUE(types::SetValue(descriptor, Value(probe), Int(3)));
  EXPECT_EQ(probe->level, Int(3));
}

// The stand-in node's access is bound in the test's runtime only.
TEST(TwoRuntimes, AnActorWrapperForwardsThroughTheNodeAccessOfItsOwnRuntime) {
  NativeNodeAccess access;
  access.getName = [](const value::NativeObject& node) {
    return "access:" + ToText(static_cast<const test::StandInNode&>(node).name);
  };
  value::ClassBuilder<test::StandInNode>(glimmora::testing::Classes()).NodeAccess(access);
  auto wrapper = ConstructAs<ActorNode>(ActorNode::Class(glimmora::testing::Classes()));
  ASSERT_TRUE(wrapper);
  wrapper->SetNativeNode(Value(test::StandInNode::Make("probe")));

  SecondRuntime second;
  EXPECT_EQ(wrapper->GetName(), Value("access:probe"));
}

TEST(TwoRuntimes, AProfiledOperationEntersTheProfilerItsNameWasRegisteredWith) {
  SetFlag(kProfilerFlag, Value::boolean(true));
  auto& profiler = runtime::Current().Get<corelib::OrvelProfiler>();
  profiler.Start();
  const Value wrapped =
      ProfileScope(Value(MakeFunction("probe", [](const Values&) { return Values{Value("done")}; })),
                   "two-runtimes:Probe");
  {
    SecondRuntime second;
    EXPECT_EQ(Call(wrapped, {}), Values{Value("done")});
  }
  profiler.Stop();
  EXPECT_NE(profiler.Report().find("two-runtimes:Probe calls=1 "), std::string::npos) << profiler.Report();
}

}  // namespace
}  // namespace glimmora::core
