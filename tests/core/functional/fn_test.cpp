#include "core/functional/fn.h"

#include <gtest/gtest.h>

#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "testing/test_class.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

Values Elements(const Value& list) {
  Values out;
  TablePtr t = list.asTable();
  for (std::int64_t i = 1; t && i <= t->length(); ++i) out.push_back(t->at(i));
  return out;
}
Values Ints(std::initializer_list<std::int64_t> ints) {
  Values out;
  for (auto i : ints) out.push_back(Int(i));
  return out;
}
Value Twice(const Value& v) {
  return Int(*v.asInteger() * 2);
}

TEST(Fn, ChainsListOperations) {
  FnPtr numbers = Fn::Just(glimmora::testing::Classes(), Ints({1, 2, 3, 4}));
  EXPECT_EQ(Elements(numbers->Map(Twice)->Get()), Ints({2, 4, 6, 8}));
  EXPECT_EQ(Elements(numbers->Filter([](const Value& v) { return Bool(*v.asInteger() % 2 == 0); })->Get()),
            Ints({2, 4}));
  // Absent and false drop an element; anything else (0 included) keeps it.
  EXPECT_EQ(
      Elements(numbers->Filter([](const Value& v) { return *v.asInteger() == 1 ? Value() : Int(0); })->Get()),
      Ints({2, 3, 4}));
  EXPECT_EQ(numbers
                ->Reduce(Int(10), [](const Value& acc,
                                     const Value& v) { return Int(*acc.asInteger() + *v.asInteger()); })
                ->Get(),
            Int(20));
  EXPECT_EQ(Elements(numbers->Concat(Value(Table::List({Int(5)})))->Get()), Ints({1, 2, 3, 4, 5}));
  EXPECT_EQ(Elements(numbers->FlatMap([](const Value& v) {
                              return Value(Table::List({v, v}));
                            })
                         ->Get()),
            Ints({1, 1, 2, 2, 3, 3, 4, 4}));
  EXPECT_EQ(numbers->First()->Get(), Int(1));
  EXPECT_EQ(numbers->Last()->Get(), Int(4));
  // Nothing above changed the wrapped list.
  EXPECT_EQ(Elements(numbers->Get()), Ints({1, 2, 3, 4}));
}

TEST(Fn, EmptyLists) {
  FnPtr empty = Fn::Just(glimmora::testing::Classes(), {});
  ASSERT_TRUE(empty->Get().isTable());
  EXPECT_EQ(empty->Get().asTable()->count(), 0u);
  for (const FnPtr& result :
       {empty->Map(Twice), empty->Filter(Twice), empty->Dedup(), empty->FlatMap(Twice)}) {
    ASSERT_TRUE(result->Get().isTable());
    EXPECT_EQ(result->Get().asTable()->count(), 0u);
  }
  EXPECT_EQ(empty->Reduce(Value("seed"), [](const Value&, const Value&) { return Value("step"); })->Get(),
            Value("seed"));
  EXPECT_TRUE(empty->First()->Get().isAbsent());
  EXPECT_TRUE(empty->Last()->Get().isAbsent());
}

TEST(Fn, DedupKeepsFirstOccurrences) {
  EXPECT_EQ(Elements(Fn::Just(glimmora::testing::Classes(), Ints({3, 1, 3, 2, 1}))->Dedup()->Get()),
            Ints({3, 1, 2}));
  TablePtr a = Table::Make(), b = Table::Make();
  Values mixed{Value("x"), Value(a), Value("x"), Value(b), Value(a), Num(1.0), Int(1)};
  EXPECT_EQ(Elements(Fn::Just(glimmora::testing::Classes(), mixed)->Dedup()->Get()),
            (Values{Value("x"), Value(a), Value(b), Num(1.0)}));
}

TEST(Fn, MapsKeysValuesAndMerge) {
  TablePtr first = Table::Make(), second = Table::Make();
  first->rawset("a", Int(1));
  first->rawset("b", Int(2));
  second->rawset("b", Int(5));
  TablePtr merged = Fn::Of(glimmora::testing::Classes(), Value(first))->Merge(Value(second))->Get().asTable();
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->count(), 2u);
  EXPECT_EQ(merged->rawget("a"), Int(1));
  EXPECT_EQ(merged->rawget("b"), Int(5));
  EXPECT_EQ(first->rawget("b"), Int(2));

  EXPECT_EQ(Elements(Fn::Of(glimmora::testing::Classes(), Value(first))->TableKeys()->Get()),
            (Values{Value("a"), Value("b")}));
  EXPECT_EQ(Elements(Fn::Of(glimmora::testing::Classes(), Value(first))->TableValues()->Get()), Ints({1, 2}));
}

TEST(Fn, ForEachAndWrapHandTheVeryList) {
  TablePtr items = Table::List({Value(Table::Make()), Value(Table::Make())});
  FnPtr wrapper = Fn::Of(glimmora::testing::Classes(), Value(items));
  FnPtr after = wrapper->ForEach([](const Value& item) {
    item.asTable()->rawset("seen", Bool(true));
    return Value();
  });
  EXPECT_NE(after, wrapper);
  EXPECT_EQ(after->Get().asTable(), items);
  EXPECT_EQ(items->at(1).asTable()->rawget("seen"), Bool(true));

  Values wrapped = Elements(wrapper->Wrap()->Get());
  ASSERT_EQ(wrapped.size(), 1u);
  EXPECT_EQ(wrapped[0].asTable(), items);
}

TEST(Fn, ElementsAppendedMeanwhileAreNotVisited) {
  TablePtr list = Table::List({Int(1), Int(2)});
  int calls = 0;
  FnPtr mapped = Fn::Of(glimmora::testing::Classes(), Value(list))->Map([&](const Value& v) {
    ++calls;
    list->push(Int(99));
    return v;
  });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Elements(mapped->Get()), Ints({1, 2}));
}

TEST(Fn, OperationsByNameOnAnUnnamedClass) {
  EXPECT_TRUE(Fn::Class(glimmora::testing::Classes())->rawget("__name").isAbsent());
  EXPECT_TRUE(Fn::Class(glimmora::testing::Classes())->rawget("__typeid").isAbsent());

  FunctionPtr addOne =
      MakeFunction("addOne", [](const Values& a) -> Values { return {Int(*a.at(0).asInteger() + 1)}; });
  FunctionPtr sum = MakeFunction(
      "sum", [](const Values& a) -> Values { return {Int(*a.at(0).asInteger() + *a.at(1).asInteger())}; });
  Value just = CallFirst(Fn::Class(glimmora::testing::Classes())->rawget("Just"), Ints({1, 2, 3}));
  Value mapped = CallMethod(just, "Map", {Value(addOne)}).at(0);
  EXPECT_EQ(Elements(CallMethod(mapped, "Get").at(0)), Ints({2, 3, 4}));
  EXPECT_EQ(CallMethod(CallMethod(mapped, "Reduce", {Int(0), Value(sum)}).at(0), "Get").at(0), Int(9));
  EXPECT_EQ(Elements(mapped.asTable()->get("tab")), Ints({2, 3, 4}));  // the wrapped value as a field
}

TEST(Fn, AWrappedValueThatIsNoListIsLoggedAndCountsAsEmpty) {
  corelib::LogCapture log;
  FnPtr odd = Fn::Of(glimmora::testing::Classes(), Int(5));
  EXPECT_EQ(odd->Map(Twice)->Get().asTable()->count(), 0u);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Fn:Map"));
  EXPECT_EQ(odd->Wrap()->Get().asTable()->at(1), Int(5));
  EXPECT_EQ(Elements(Fn::Just(glimmora::testing::Classes(), Ints({1}))
                         ->FlatMap([](const Value& v) { return v; })
                         ->Get()),
            Values{});
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Fn:FlatMap"));
}

}  // namespace
}  // namespace glimmora::core
