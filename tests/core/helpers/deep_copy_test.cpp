#include "core/helpers/deep_copy.h"

#include <gtest/gtest.h>

#include "core/object_model.h"
#include "core/value_names.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

TEST(DeepCopy, PlainValuesAreShared) {
  EXPECT_EQ(deepcopy(Int(3)), Int(3));
  EXPECT_EQ(deepcopy(Value("text")), Value("text"));
  FunctionPtr f = MakeFunction("f", [](const Values&) { return Values{}; });
  EXPECT_EQ(deepcopy(Value(f)).address(), f.get());
  EXPECT_TRUE(deepcopy(Value()).isAbsent());
}

TEST(DeepCopy, EveryTableIsNewKeysIncluded) {
  TablePtr key = Table::Make();
  key->rawset("k", Int(1));
  TablePtr nested = Table::List({Int(1), Int(2)});
  TablePtr orig = Table::Make();
  orig->rawset("nested", Value(nested));
  orig->rawset(Value(key), Value("by table key"));

  TablePtr copy = deepcopy(orig);
  ASSERT_NE(copy, orig);
  TablePtr copiedNested = copy->rawget("nested").asTable();
  ASSERT_TRUE(copiedNested);
  EXPECT_NE(copiedNested, nested);
  EXPECT_EQ(copiedNested->length(), 2);
  copiedNested->rawset(1, Int(9));
  EXPECT_EQ(nested->at(1), Int(1));

  ASSERT_EQ(copy->count(), 2u);
  for (const auto& [k, v] : *copy) {
    if (!v.isString()) continue;
    ASSERT_TRUE(k.isTable());
    EXPECT_NE(k.asTable(), key);
    EXPECT_EQ(k.asTable()->rawget("k"), Int(1));
  }
}

TEST(DeepCopy, SharedPartsAndCyclesKeepTheirShape) {
  TablePtr shared = Table::Make();
  TablePtr orig = Table::Make();
  orig->rawset("a", Value(shared));
  orig->rawset("b", Value(shared));
  orig->rawset("self", Value(orig));
  TablePtr copy = deepcopy(orig);
  EXPECT_EQ(copy->rawget("a").asTable(), copy->rawget("b").asTable());
  EXPECT_NE(copy->rawget("a").asTable(), shared);
  EXPECT_EQ(copy->rawget("self").asTable(), copy);
  orig->rawset("self", Value());  // break the cycles the test made
  copy->rawset("self", Value());
}

TEST(DeepCopy, ObjectsStayInstancesOfTheirClass) {
  ClassPtr cls = Extend(ObjectClass(), "DeepCopied");
  TablePtr object = Construct(cls);
  object->rawset("field", Value(Table::Make()));
  object->rawset("type", Value(cls));
  TablePtr copy = deepcopy(object);
  ASSERT_NE(copy, object);
  EXPECT_EQ(copy->classLink(), cls);
  EXPECT_TRUE(IsType(*copy, cls));
  EXPECT_EQ(copy->rawget("type").asClass(), cls);  // a class met as a value is the same class
  EXPECT_NE(copy->rawget("field").asTable(), object->rawget("field").asTable());
}

}  // namespace
}  // namespace glimmora::core
