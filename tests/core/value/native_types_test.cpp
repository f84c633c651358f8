/*
 * Checks that type names map to distinct ids and that the native registry creates objects by name.
 * Both keep what they are given beyond one call, so a name once used stays taken.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/value/hash_code.h"
#include "core/value/native_registry.h"

namespace glimmora::core {
namespace {

TEST(HashCode, EqualNamesEqualIdsAndDistinctNamesDistinctIds) {
  EXPECT_EQ(HashCode("Node"), HashCode("Node"));
  std::set<TypeId> ids;
  // A repeated id would leave the set smaller than 5000.
  for (int i = 0; i < 5000; ++i) ids.insert(HashCode("Type" + std::to_string(i)));
  EXPECT_EQ(ids.size(), 5000u);
}

TEST(HashCodeDeathTest, ACollisionStopsLoudly) {
  const std::uint64_t taken = detail::Fnv1a("FirstName");
  HashCode("FirstName");
  // Hands over the hash already recorded for FirstName with another name, which forces a collision
  // without having to find a real one.
  EXPECT_DEATH(detail::RecordTypeId(taken, "SecondName"),
               "collision between type names 'FirstName' and 'SecondName'");
}

// The static type must point to a registered record before objects are asked for their type name.
class Thing : public NativeObject {
 public:
  explicit Thing(bool active) : active(active) {}
  bool active;
  static const NativeTypeRecord* type;

 protected:
  const NativeTypeRecord* BoundType() const override { return type; }
};
const NativeTypeRecord* Thing::type = nullptr;

TEST(NativeRegistry, RegistersOnceAndCreatesByName) {
  auto& registry = NativeRegistry::Instance();
  // The flag is inverted: Newinstance passes false and gets an active object.
  auto factory = [](const NativePtr&, bool deactive) { return std::make_shared<Thing>(!deactive); };
  const auto& base = registry.Register(std::make_shared<NativeTypeRecord>("TestBaseThing", nullptr, factory));
  const auto& first = registry.Register(std::make_shared<NativeTypeRecord>("TestThing", &base, factory));
  // The name is taken, so the first record comes back and keeps its base and factory.
  const auto& again = registry.Register(std::make_shared<NativeTypeRecord>("TestThing", nullptr));
  Thing::type = &first;
  EXPECT_EQ(&first, &again);
  EXPECT_TRUE(registry.haveClass("TestThing"));
  EXPECT_FALSE(registry.haveClass("TestNothing"));
  EXPECT_EQ(registry.GetRtti("TestThing"), &first);
  EXPECT_TRUE(first.isType(base));
  EXPECT_FALSE(base.isType(first));
  EXPECT_TRUE(first.isTypeOrDriverType(base.id()));

  auto made = std::dynamic_pointer_cast<Thing>(registry.Newinstance("TestThing", nullptr));
  auto deactive = std::dynamic_pointer_cast<Thing>(registry.NewinstanceDeactive("TestThing", nullptr));
  ASSERT_TRUE(made && deactive);
  EXPECT_TRUE(made->active);
  EXPECT_FALSE(deactive->active);
  EXPECT_EQ(made->GetTypeName(), "TestThing");
  made->Release();
  EXPECT_TRUE(made->isReleased());
  // The object still exists after Release but no longer gives a type.
  EXPECT_EQ(made->RTTI(), nullptr);
  EXPECT_EQ(registry.Newinstance("TestNothing", nullptr), nullptr);
}

}  // namespace
}  // namespace glimmora::core
