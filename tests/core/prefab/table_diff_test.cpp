/*
 * Checks that Difference and Patch fit together: patching a record with its difference to a second
 * record gives that second record. A difference is itself a table, with changed or new values
 * under "set", removed keys under "del" and nested differences under "sub", so it can be stored as
 * text and read back. Patch builds a new record and can report each change to a callback. Odd or
 * damaged differences have to be tolerated, since they come from stored text.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/prefab/prefab_tool.h"
#include "core/prefab/table_diff.h"
#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

// Records are written in the difference text in tests, so that cases read as they are stored.
TablePtr Rec(const std::string& text) {
  Value v = PrefabTool::UnserializeTable(Value(text));
  EXPECT_TRUE(v.isTable()) << text;
  return v.asTable();
}

std::string Show(const TablePtr& t) {
  return PrefabTool::SerializeTable(Value(t)).value_or("<none>");
}

TEST(TableDiff, EqualRecordsGiveAnEmptyDifference) {
  const std::string node = "{\n[\"__typename\"]=\"Node\",\n[\"Children\"]={\n[1]={\n[\"x\"]=1,\n},\n},\n}";
  EXPECT_TRUE(Difference(Rec(node), Rec(node))->empty());
  // A null record counts as an empty one, so two of them do not differ.
  EXPECT_TRUE(Difference(nullptr, nullptr)->empty());
  // An integer and an equal floating-point number are the same value.
  auto a = Table::Make();
  a->rawset("n", Int(3));
  auto b = Table::Make();
  b->rawset("n", Num(3.0));
  EXPECT_TRUE(Difference(a, b)->empty());
}

TEST(TableDiff, PatchingTheOriginGivesTheTarget) {
  // Includes changes of kind, where a map becomes a text and the reverse. Removing [2] from a list
  // leaves a gap, as [3] keeps its key and does not move down. The keys 1 and "1" swap values,
  // which fails if the two are mixed up.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{[\"a\"]=1,}", "{[\"a\"]=2,}"},
      {"{[\"a\"]=1,}", "{[\"a\"]=1,[\"b\"]=\"new\",}"},
      {"{[\"a\"]=1,[\"b\"]=true,}", "{[\"a\"]=1,}"},
      {"{[\"a\"]={[\"x\"]=1,[\"y\"]=2,},}", "{[\"a\"]={[\"x\"]=1,[\"y\"]=3,[\"z\"]=false,},}"},
      {"{[\"a\"]={[\"x\"]=1,},}", "{[\"a\"]=\"flat\",}"},
      {"{[\"a\"]=\"flat\",}", "{[\"a\"]={[\"x\"]={},},}"},
      {"{[1]=\"p\",[2]=\"q\",[3]=\"r\",}", "{[1]=\"p\",[3]=\"r\",}"},
      {"{[1]=\"p\",}", "{[1]=\"p\",[2]=\"q\",[3]=\"r\",}"},
      {"{[1]=1,[\"1\"]=2,}", "{[1]=2,[\"1\"]=1,}"},
      {"{}", "{[\"deep\"]={[\"deeper\"]={[1]=true,},},}"},
      {"{[\"deep\"]={[\"deeper\"]={[1]=true,},},}", "{}"},
  };
  for (const auto& [from, to] : cases) {
    TablePtr a = Rec(from), b = Rec(to);
    TablePtr difference = Difference(a, b);
    EXPECT_TRUE(DeepEqual(Value(Patch(a, difference)), Value(b))) << from << " -> " << to;
    // The same through the stored text of the difference.
    Value stored = PrefabTool::UnserializeTable(Value(Show(difference)));
    EXPECT_TRUE(DeepEqual(Value(Patch(a, stored.asTable())), Value(b))) << from << " -> " << to;
  }
}

TEST(TableDiff, PatchLeavesItsArgumentsAlone) {
  TablePtr a = Rec("{[\"in\"]={[\"x\"]=1,},}");
  TablePtr b = Rec("{[\"in\"]={[\"x\"]=2,},[\"added\"]={[\"y\"]=1,},}");
  TablePtr difference = Difference(a, b);
  const std::string before = Show(a), diffBefore = Show(difference);
  TablePtr patched = Patch(a, difference);
  // Writes into a map that came from the difference. If Patch handed over that table itself, the
  // 99 would show up in the difference, and if Difference had shared it as well, in b too.
  patched->rawget("added").asTable()->rawset("y", Num(99));
  EXPECT_EQ(Show(a), before);
  EXPECT_EQ(Show(difference), diffBefore);
  EXPECT_EQ(b->rawget("added").asTable()->rawget("y"), Num(1));
}

// The callback hears the field's own name without the path to it, so both id changes arrive as
// "__reference_uuid" and only their values tell them apart.
TEST(TableDiff, PatchReportsEveryChangedValueWithItsFieldName) {
  TablePtr prefab =
      Rec("{[\"__reference_uuid\"]=\"P0\",[\"Name\"]=\"root\",[\"Old\"]=1,"
          "[\"Children\"]={[1]={[\"__reference_uuid\"]=\"P1\",[\"Name\"]=\"child\",},},}");
  TablePtr instance =
      Rec("{[\"__reference_uuid\"]=\"I0\",[\"Name\"]=\"root\",[\"New\"]=2,"
          "[\"Children\"]={[1]={[\"__reference_uuid\"]=\"I1\",[\"Name\"]=\"child\",},},}");
  std::vector<std::tuple<Value, Value, Value>> heard;
  Patch(prefab, Difference(prefab, instance),
        [&](const Value& field, const Value& oldValue, const Value& newValue) {
          heard.emplace_back(field, oldValue, newValue);
        });
  auto has = [&](const Value& f, const Value& o, const Value& n) {
    for (const auto& [hf, ho, hn] : heard)
      if (hf == f && ho == o && hn == n) return true;
    return false;
  };
  // Two replaced ids, one removed field and one added field. The equal names are not reported, and
  // neither is "Children" as a whole, only the change inside it. An absent new value means
  // removed, an absent old value means added.
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_TRUE(has(Value("__reference_uuid"), Value("P0"), Value("I0")));
  EXPECT_TRUE(has(Value("__reference_uuid"), Value("P1"), Value("I1")));
  EXPECT_TRUE(has(Value("Old"), Num(1), Value()));
  EXPECT_TRUE(has(Value("New"), Value(), Num(2)));
}

TEST(TableDiff, DifferencesOfAnyShapePatchWithoutHarm) {
  TablePtr record = Rec("{[\"a\"]=1,[\"m\"]=\"not a map\",}");
  // Parts that are not maps are ignored, as are unknown keys and a nested difference for a number.
  // A nested difference with a "set" turns the text at "m" into a map. In "del", a key marked
  // false is kept, and a marked key that is not there does no harm.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{[\"set\"]=5,[\"del\"]=\"x\",[\"sub\"]=true,}", "{[\"a\"]=1,[\"m\"]=\"not a map\",}"},
      {"{[\"sub\"]={[\"a\"]=5,},}", "{[\"a\"]=1,[\"m\"]=\"not a map\",}"},
      {"{[\"sub\"]={[\"m\"]={[\"set\"]={[\"k\"]=1,},},},}", "{[\"a\"]=1,[\"m\"]={[\"k\"]=1,},}"},
      {"{[\"del\"]={[\"a\"]=false,[\"gone\"]=true,},}", "{[\"a\"]=1,[\"m\"]=\"not a map\",}"},
      {"{[\"unknown\"]={},}", "{[\"a\"]=1,[\"m\"]=\"not a map\",}"},
  };
  for (const auto& [difference, expected] : cases)
    EXPECT_TRUE(DeepEqual(Value(Patch(record, Rec(difference))), Value(Rec(expected)))) << difference;
  // With no record to start from, the difference is applied to an empty one, and the result holds
  // just what "set" brings.
  EXPECT_TRUE(DeepEqual(Value(Patch(nullptr, Rec("{[\"set\"]={[\"a\"]=1,},}"))), Value(Rec("{[\"a\"]=1,}"))));
}

}  // namespace
}  // namespace glimmora::core
