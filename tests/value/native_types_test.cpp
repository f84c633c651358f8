/*
 * Checks type ids made from names, and the class table that installs type records and creates
 * objects from them. A record carries a name, an optional base and an optional factory; once
 * installed, it can be found by name and its factory run. Thing is the object those factories
 * make, and it reports whatever record the test gives it. The table belongs to a runtime, so
 * installs in one do not show in another.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/class_table.h"
#include "value/hash_code.h"

namespace glimmora::value {
namespace {

TEST(HashCode, EqualNamesEqualIdsAndDistinctNamesDistinctIds) {
  EXPECT_EQ(HashCode("Node"), HashCode("Node"));
  std::set<TypeId> ids;
  for (int i = 0; i < 5000; ++i) ids.insert(HashCode("Type" + std::to_string(i)));
  EXPECT_EQ(ids.size(), 5000u);
}

TEST(HashCodeDeathTest, ACollisionStopsLoudly) {
  // Recording this hash under a second name forces a collision without having to find two names
  // that really collide. FirstName must be recorded first, or there would be nothing to collide
  // with.
  const std::uint64_t taken = detail::Fnv1a("FirstName");
  EXPECT_EQ(runtime::Current().Get<TypeIds>().Record("FirstName"),
            HashCode("FirstName"));  // a class named so
  EXPECT_DEATH(runtime::Current().Get<TypeIds>().Record(taken, "SecondName"),
               "collision between type names 'FirstName' and 'SecondName'");
}

class Thing : public NativeObject {
 public:
  explicit Thing(bool active) : active(active) {}
  bool active;
  // Stays null until a test sets it, because the factory builds a Thing without telling it its
  // record.
  const NativeTypeRecord* type = nullptr;

 protected:
  const NativeTypeRecord* BoundType() const override { return type; }
};

TEST(ClassTable, InstallsOnceAndCreatesByName) {
  auto& classes = runtime::Current().Get<ClassTable>();
  // The flag is inverted: Newinstance ends with active true, NewinstanceDeactive with active
  // false.
  auto factory = [](const NativePtr&, bool deactive) { return std::make_shared<Thing>(!deactive); };
  const NativeTypePtr base = MakeNativeType("TestBaseThing", nullptr, factory);
  const NativeTypePtr first = MakeNativeType("TestThing", base.get(), factory);
  // Same name as the record above but a separate object with no base, so the pointer comparisons
  // below can tell which one the name leads to.
  const NativeTypePtr other = MakeNativeType("TestThing", nullptr);
  NativeClass& firstClass = classes.Install(*first);
  EXPECT_EQ(&classes.Install(*first), &firstClass);
  classes.Install(*other);                          // the name stays the first record's
  EXPECT_TRUE(classes.haveClass("TestBaseThing"));  // bases are installed first
  EXPECT_TRUE(classes.haveClass("TestThing"));
  EXPECT_FALSE(classes.haveClass("TestNothing"));
  EXPECT_EQ(classes.GetRtti("TestThing"), first.get());
  EXPECT_EQ(classes.GetRttiShared("TestThing"), first);
  EXPECT_TRUE(first->isType(*base));
  EXPECT_FALSE(base->isType(*first));
  EXPECT_TRUE(first->isTypeOrDriverType(base->id()));

  auto made = std::dynamic_pointer_cast<Thing>(classes.Newinstance("TestThing", nullptr));
  auto deactive = std::dynamic_pointer_cast<Thing>(classes.NewinstanceDeactive("TestThing", nullptr));
  ASSERT_TRUE(made && deactive);
  made->type = first.get();
  EXPECT_TRUE(made->active);
  EXPECT_FALSE(deactive->active);
  EXPECT_EQ(made->GetTypeName(), "TestThing");
  made->Release();
  EXPECT_TRUE(made->isReleased());
  // The type field still points at the record here, so the null answer comes from the release.
  EXPECT_EQ(made->RTTI(), nullptr);
  EXPECT_EQ(classes.Newinstance("TestNothing", nullptr), nullptr);
}

TEST(ClassTable, ATypeInstalledInOneRuntimeIsUnknownInAnother) {
  const NativeTypePtr record = MakeNativeType("TestLonelyThing", nullptr);
  runtime::Current().Get<ClassTable>().Install(*record);
  runtime::Runtime other;
  // Makes the second runtime current before the test types are installed into it; the first is
  // current again when the scope ends.
  runtime::RuntimeScope scope(other);
  glimmora::testing::InstallTestRuntime(other);
  EXPECT_FALSE(other.Get<ClassTable>().haveClass("TestLonelyThing"));
  EXPECT_EQ(other.Get<ClassTable>().Find(record.get()), nullptr);
}

}  // namespace
}  // namespace glimmora::value
