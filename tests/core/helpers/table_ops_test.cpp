#include "core/helpers/table_ops.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

Values Elements(const TablePtr& list) {
  Values out;
  for (std::int64_t i = 1; i <= list->length(); ++i) out.push_back(list->at(i));
  return out;
}

TEST(TableOps, SizesCountEveryEntry) {
  TablePtr t = Table::List({Int(1), Int(2)});
  t->rawset("x", Int(3));
  t->rawset(10, Int(4));
  EXPECT_EQ(TableSize(Value(t)), 4);
  EXPECT_EQ(getlength(Value(t)), 4);
  EXPECT_EQ(getlength(Value()), 0);

  corelib::LogCapture log;
  EXPECT_EQ(TableSize(Value()), 0);
  EXPECT_EQ(getlength(Value("text")), 0);
  EXPECT_EQ(log.Count("a table is required"), 2u);
}

TEST(TableOps, KeyByValueComparesPlainValuesByValueAndTablesByIdentity) {
  TablePtr inner = Table::Make();
  TablePtr t = Table::Make();
  t->rawset("a", Int(1));
  t->rawset("b", Num(2));
  t->rawset("c", Value(inner));
  t->rawset("d", Int(2));
  EXPECT_EQ(getkeybyvalue(Value(t), Int(2)), Value("b"));  // the first in iteration order; 2 == 2.0
  EXPECT_EQ(getkeybyvalue(Value(t), Value(inner)), Value("c"));
  EXPECT_TRUE(getkeybyvalue(Value(t), Value(Table::Make())).isAbsent());
  EXPECT_TRUE(getkeybyvalue(Value(t), Value("1")).isAbsent());
}

TEST(TableOps, MargeCopiesTheSecondIntoTheFirst) {
  TablePtr first = Table::Make(), second = Table::Make();
  first->rawset("a", Int(1));
  first->rawset("b", Int(2));
  second->rawset("b", Int(5));
  second->rawset("c", Int(6));
  marge(Value(first), Value(second));
  EXPECT_EQ(first->rawget("a"), Int(1));
  EXPECT_EQ(first->rawget("b"), Int(5));
  EXPECT_EQ(first->rawget("c"), Int(6));
  EXPECT_EQ(second->count(), 2u);
}

TEST(TableOps, AppendJoinsTheValuesOfEveryArgument) {
  EXPECT_EQ(Elements(append({Value(Table::List({Int(1), Int(2)})), Value(Table::List({Int(3)}))})),
            (Values{Int(1), Int(2), Int(3)}));
  TablePtr mixed = Table::List({Value("l1"), Value("l2")});
  mixed->rawset("k", Value("m"));
  EXPECT_EQ(Elements(append({Value(mixed)})), (Values{Value("l1"), Value("l2"), Value("m")}));

  ::testing::internal::CaptureStdout();
  TablePtr none = append({});
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "empty var\n");
  EXPECT_EQ(none->count(), 0u);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(append({Value()})->count(), 0u);  // an absent value is no argument
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "empty var\n");

  corelib::LogCapture log;
  EXPECT_EQ(Elements(append({Value(Table::List({Int(1)})), Int(5), Value(Table::List({Int(2)}))})),
            (Values{Int(1), Int(2)}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "append: a table is required"));
}

TEST(TableOps, EnumAndCoefficientTables) {
  TablePtr names = Table::List({Value("A"), Value("B"), Value("C")});
  TablePtr from10 = CreatEnumTable(Value(names), Int(10));
  EXPECT_EQ(from10->rawget("A"), Int(11));
  EXPECT_EQ(from10->rawget("B"), Int(12));
  EXPECT_EQ(from10->rawget("C"), Int(13));
  EXPECT_EQ(CreatEnumTable(Value(names))->rawget("A"), Int(1));
  EXPECT_EQ(CreatEnumTable(Value(names), Num(0.5))->rawget("B"), Num(2.5));

  TablePtr twice = Table::List({Value("A"), Value("B"), Value("A")});
  twice->rawset(5, Value("after a gap"));
  TablePtr e = CreatEnumTable(Value(twice));
  EXPECT_EQ(e->rawget("A"), Int(3));  // the later position
  EXPECT_EQ(e->count(), 2u);          // the list stops at its first gap

  EXPECT_EQ(Elements(CreatCoefTable(Value(twice))), (Values{Int(0), Int(0), Int(0)}));
}

TEST(TableOps, SaveSelfBindsItsTarget) {
  TablePtr target = Table::Make();
  FunctionPtr method = MakeFunction("method", [](const Values& args) -> Values {
    return {args.at(0), Int(static_cast<std::int64_t>(args.size()))};
  });
  FunctionPtr bound = saveSelf(Value(target), Value(method));
  Values results = Call(Value(bound), {Int(7), Int(8)});
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0], Value(target));
  EXPECT_EQ(results[1], Int(3));
}

TEST(TableOps, SortedPairsWalkKeysInAscendingOrder) {
  TablePtr t = Table::Make();
  for (int k : {3, 1, 2}) t->rawset(k, Int(k * 10));
  std::vector<std::int64_t> keys;
  for (const auto& [k, v] : myPairs(Value(t))) {
    keys.push_back(*k.asInteger());
    EXPECT_EQ(*v.asInteger(), *k.asInteger() * 10);
  }
  EXPECT_EQ(keys, (std::vector<std::int64_t>{1, 2, 3}));

  TablePtr texts = Table::Make();
  for (const char* k : {"b", "B", "a", "ab"}) texts->rawset(k, Bool(true));
  EXPECT_EQ(myPairs(Value(texts)).keys(), (Values{Value("B"), Value("a"), Value("ab"), Value("b")}));

  // Keys are fixed when the walk starts; values are read as the walk reaches them.
  std::vector<std::string> seen;
  for (const auto& [k, v] : myPairs(Value(texts))) {
    seen.push_back(*k.asString() + "=" + (v.isAbsent() ? "nil" : "set"));
    if (*k.asString() == "B") {
      texts->rawset("ab", Value());
      texts->rawset("c", Bool(true));
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"B=set", "a=set", "ab=nil", "b=set"}));

  TablePtr mixed = Table::Make();
  mixed->rawset("z", Int(1));
  mixed->rawset(2, Int(1));
  mixed->rawset(Num(0.5), Int(1));
  EXPECT_EQ(myPairs(Value(mixed)).keys(), (Values{Num(0.5), Int(2), Value("z")}));
}

TEST(TableOps, ReachableTablesVisitsEachTableOnceRootFirst) {
  // A config whose record holds itself, a list twice and a nested record: each table once, the root
  // first, and plain values are no tables.
  TablePtr root = Table::Make();
  TablePtr list = Table::List({Int(1), Value("text")});
  TablePtr inner = Table::Make();
  TablePtr deepest = Table::Make();
  inner->rawset("deeper", Value(deepest));
  root->rawset("self", Value(root));
  root->rawset("list", Value(list));
  root->rawset("again", Value(list));
  root->rawset("inner", Value(inner));
  deepest->rawset("up", Value(root));

  const std::vector<TablePtr> tables = ReachableTables(root);
  ASSERT_EQ(tables.size(), 4u);
  EXPECT_EQ(tables.front(), root);
  for (const TablePtr& t : {list, inner, deepest})
    EXPECT_EQ(std::count(tables.begin(), tables.end(), t), 1) << "every reachable table once";
  EXPECT_EQ(ReachableTables(Table::Make()).size(), 1u);
  root->rawset("self", Value());  // the cycles hold their tables: break them so the test leaks nothing
  deepest->rawset("up", Value());
}

}  // namespace
}  // namespace glimmora::core
