#include <gtest/gtest.h>

#include "behaviortree/class_builder.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/function.h"

namespace glimmora::behaviortree {
namespace {

using value::Int;
using value::Value;
using value::Values;

// A ctor that stores its first argument under `key` on the instance.
value::FunctionPtr StoringCtor(const char* key) {
  return value::MakeFunction("ctor", [key](const Values& args) {
    value::Arg(args, 0).asTable()->rawset(key, value::Arg(args, 1));
    return Values{};
  });
}

value::TablePtr New(const value::ClassPtr& cls, Values args = {}) {
  return value::CallFirst(cls->rawget("new"), args).asTable();
}

TEST(ClassBuilder, ScriptClassesLookUpThroughTheirSuper) {
  glimmora::testing::TestRuntime rt;
  value::ClassPtr base = Class("Base");
  EXPECT_EQ(base->rawget("__cname"), Value("Base"));
  EXPECT_EQ(base->rawget("__ctype"), Int(2));
  EXPECT_TRUE(base->rawget("super").isAbsent());
  base->rawset("ctor", Value(StoringCtor("made")));
  base->rawset("kind", Value("base"));

  value::ClassPtr derived = Class("Derived", Value(base));
  EXPECT_EQ(derived->rawget("super").asTable(), base);
  EXPECT_EQ(derived->get("kind"), Value("base")) << "a lookup on the class goes on in its super";
  derived->rawset("kind", Value("derived"));

  value::TablePtr object = New(derived, {Int(7)});
  ASSERT_TRUE(object);
  EXPECT_EQ(object->rawget("class").asTable(), derived);
  EXPECT_EQ(object->rawget("made"), Int(7)) << "the inherited ctor ran with the arguments";
  EXPECT_EQ(object->get("kind"), Value("derived"));
  EXPECT_FALSE(object->has("kind")) << "instances start empty";
  base->rawset("late", Int(1));
  EXPECT_EQ(object->get("late"), Int(1)) << "lookups are live, not copies";
}

TEST(ClassBuilder, NativeBackedClassesCopyTheirClassOntoWhatTheCreatorMakes) {
  glimmora::testing::TestRuntime rt;
  int created = 0;
  auto creator = value::MakeFunction("create", [&created](const Values& args) {
    ++created;
    value::TablePtr made = value::Table::Make();
    made->rawset("native", value::Arg(args, 0));
    return Values{Value(made)};
  });
  value::ClassPtr native = Class("Native", Value(creator));
  EXPECT_EQ(native->rawget("__ctype"), Int(1));
  EXPECT_TRUE(native->rawget("ctor").isFunction()) << "a ctor that does nothing";
  native->rawset("shared", Value("x"));

  value::ClassPtr sub = Class("Sub", Value(native));
  EXPECT_EQ(sub->rawget("__ctype"), Int(1));
  EXPECT_EQ(sub->rawget("__cname"), Value("Sub"));
  EXPECT_EQ(sub->rawget("super").asTable(), native);
  EXPECT_EQ(sub->rawget("shared"), Value("x")) << "fields of the super are copied";
  sub->rawset("ctor", Value(StoringCtor("initialised")));

  value::TablePtr object = New(sub, {Int(3)});
  ASSERT_TRUE(object);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(object->rawget("native"), Int(3));
  EXPECT_EQ(object->rawget("initialised"), Int(3));
  EXPECT_EQ(object->rawget("shared"), Value("x")) << "the class's fields are copied onto the object";
  EXPECT_EQ(object->rawget("class").asTable(), sub);
}

TEST(ClassBuilder, AnythingElseCountsAsNoSuper) {
  glimmora::testing::TestRuntime rt;
  value::ClassPtr cls = Class("Plain", Int(5));
  EXPECT_EQ(cls->rawget("__ctype"), Int(2));
  EXPECT_TRUE(cls->rawget("super").isAbsent());
  EXPECT_TRUE(New(cls));
}

TEST(ClassBuilder, NewDoesNotKeepItsClassAlive) {
  glimmora::testing::TestRuntime rt;
  std::weak_ptr<value::ClassRecord> weak;
  Value newOp;
  {
    value::ClassPtr cls = Class("Transient");
    weak = cls;
    newOp = cls->rawget("new");
  }
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(value::CallFirst(newOp, {}).isAbsent());
}

}  // namespace
}  // namespace glimmora::behaviortree
