/*
 * Pins down how Table orders, counts, finds and forgets its entries. Values are written with
 * rawset, where an absent value erases the key, and read back with rawget, length, count or a walk
 * over the table. The walk gives the list part first and then the remaining keys in insertion
 * order. Later tests cover weak tables, whose entries go when the referenced object dies, and the
 * shape count, which bounds how long the answer "this text key is absent" may be relied on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "value/class_record.h"
#include "value/error.h"
#include "value/function.h"
#include "value/shared_text.h"
#include "value/table.h"

namespace glimmora::value {
namespace {

// Lists the keys in walking order, as text, so that one comparison checks both content and order.
// Integer 2 and text "2" come out alike, and a key of any other kind has no integer to read, so
// use it on tables with text and integer keys.
std::vector<std::string> Keys(const Table& t) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : t) keys.push_back(k.isString() ? *k.asString() : std::to_string(*k.asInteger()));
  return keys;
}

TEST(Table, IteratesMapPartInInsertionOrder) {
  auto t = Table::Make();
  for (const char* k : {"zeta", "alpha", "mid", "beta"}) t->rawset(k, Int(1));
  EXPECT_EQ(Keys(*t), (std::vector<std::string>{"zeta", "alpha", "mid", "beta"}));
  t->rawset("alpha", Value());  // erase keeps the others' order
  t->rawset("alpha", Int(2));   // re-insert goes last
  EXPECT_EQ(Keys(*t), (std::vector<std::string>{"zeta", "mid", "beta", "alpha"}));
}

TEST(Table, ListPartFirstThenMapPart) {
  auto t = Table::Make();
  t->rawset("name", Value("x"));
  t->rawset(Int(2), Value("b"));
  t->rawset(Int(1), Value("a"));  // 2 migrates into the list part
  // Key 2 was written before key 1 existed, yet both count now; "name" went in first but is walked
  // last.
  EXPECT_EQ(t->length(), 2);
  EXPECT_EQ(Keys(*t), (std::vector<std::string>{"1", "2", "name"}));
}

TEST(Table, LengthStopsAtFirstAbsentElement) {
  auto t = Table::List({Int(1), Int(2), Int(3), Int(4)});
  EXPECT_EQ(t->length(), 4);
  // An absent value erases key 2 of 1 to 4, so the length falls from 4 to 1 although 3 and 4 can
  // still be read.
  t->rawset(Int(2), Value());
  EXPECT_EQ(t->length(), 1);
  EXPECT_EQ(*t->rawget(Int(3)).asInteger(), 3);  // later elements are kept
  EXPECT_EQ(*t->rawget(Int(4)).asInteger(), 4);
  t->rawset(Int(2), Int(20));  // filling the hole joins them again
  EXPECT_EQ(t->length(), 4);
  // push appends at length + 1, here 5, which is why the hole has to be filled first.
  t->push(Int(5));
  EXPECT_EQ(*t->at(5).asInteger(), 5);

  auto sparse = Table::Make();
  // The length counts up from key 1, so a lone key 2 gives 0.
  sparse->rawset(Int(2), Int(2));
  EXPECT_EQ(sparse->length(), 0);
}

TEST(Table, AbsentFalseZeroAndZeroTextAreDistinct) {
  auto t = Table::Make();
  t->rawset("f", Bool(false));
  t->rawset("z", Int(0));
  t->rawset("s", Value("0"));
  EXPECT_TRUE(t->rawget("missing").isAbsent());
  // A stored false is an entry like the others: has() finds it, although its value is not truthy.
  // The number 0 and the text "0" are both truthy.
  EXPECT_TRUE(t->has("f"));
  EXPECT_FALSE(t->rawget("f").truthy());
  EXPECT_TRUE(t->rawget("z").truthy());
  EXPECT_TRUE(t->rawget("s").truthy());
  EXPECT_NE(t->rawget("f"), t->rawget("z"));
  EXPECT_NE(t->rawget("z"), t->rawget("s"));
  // Three writes give three entries; reading "missing" added none.
  EXPECT_EQ(t->count(), 3u);
}

TEST(Table, IntegerAndNumberStayDistinctKindsButShareKeys) {
  auto t = Table::Make();
  t->rawset("i", Int(1));
  t->rawset("n", Num(1.0));
  EXPECT_TRUE(t->rawget("i").isInteger());
  EXPECT_TRUE(t->rawget("n").isNumber());
  EXPECT_EQ(t->rawget("i"), t->rawget("n"));  // equal by value

  t->rawset(Num(1.0), Value("one"));  // 1.0 names the key 1
  EXPECT_EQ(*t->rawget(Int(1)).asString(), "one");
  // The length of 1 shows that 1.0 went in as the list key 1, while 1.5 stays a key of its own.
  EXPECT_EQ(t->length(), 1);
  t->rawset(Num(1.5), Value("half"));
  EXPECT_EQ(*t->rawget(Num(1.5)).asString(), "half");
  EXPECT_TRUE(t->rawget(Value("1")).isAbsent());  // the text "1" is another key
}

TEST(Table, RefusesAbsentAndNaNKeys) {
  auto t = Table::Make();
  EXPECT_THROW(t->rawset(Value(), Int(1)), Error);
  // NaN does not equal itself, so an entry under it could not be found again by comparison.
  EXPECT_THROW(t->rawset(Num(std::nan("")), Int(1)), Error);
  // Reading with an absent key is allowed and finds nothing; the refusal concerns writing.
  EXPECT_TRUE(t->rawget(Value()).isAbsent());
}

TEST(Table, ReferenceKeysByIdentity) {
  auto t = Table::Make();
  auto a = Table::Make();
  auto b = Table::Make();
  // Both tables are empty, so a comparison by content would let the second write replace the
  // first.
  t->rawset(Value(a), Value("a"));
  t->rawset(Value(b), Value("b"));
  EXPECT_EQ(*t->rawget(Value(a)).asString(), "a");
  EXPECT_EQ(*t->rawget(Value(b)).asString(), "b");
}

TEST(Table, ManyErasuresCompactWithoutLosingEntries) {
  auto t = Table::Make();
  for (int i = 0; i < 200; ++i) t->rawset("k" + std::to_string(i), Int(i));
  for (int i = 0; i < 200; i += 2) t->rawset("k" + std::to_string(i), Value());
  for (int i = 200; i < 260; ++i) t->rawset("k" + std::to_string(i), Int(i));
  // 200 entries less the 100 even ones plus 60 new ones leave 160. k0 was erased, so k1 leads, and
  // k259 was written last.
  EXPECT_EQ(t->count(), 160u);
  EXPECT_EQ(*t->rawget("k199").asInteger(), 199);
  EXPECT_TRUE(t->rawget("k100").isAbsent());
  std::vector<std::string> keys = Keys(*t);
  EXPECT_EQ(keys.front(), "k1");
  EXPECT_EQ(keys.back(), "k259");
}

TEST(Table, ErasingWhileIteratingIsSafe) {
  auto t = Table::Make();
  for (int i = 0; i < 20; ++i) t->rawset("k" + std::to_string(i), Int(i));
  int seen = 0;
  for (const auto& [k, v] : *t) {
    // Each pass erases the entry it stands on; the walk must still reach all 20, neither skipping
    // nor repeating one.
    t->rawset(k, Value());
    ++seen;
  }
  EXPECT_EQ(seen, 20);
  EXPECT_TRUE(t->empty());

  auto list = Table::List({Int(1), Int(2), Int(3)});
  int visits = 0;
  for (const auto& [k, v] : *list) {
    // Clearing on the first visit leaves nothing to walk to, so the loop body runs once for a list
    // of three.
    list->clear();
    ++visits;
  }
  EXPECT_EQ(visits, 1);
}

TEST(Table, WeakValuesDropWhenTheOnlyStrongHolderLetsGo) {
  auto weak = Table::Make(WeakMode::Values);
  auto held = Table::Make();
  {
    auto temporary = Table::Make();
    weak->rawset("temporary", Value(temporary));
    weak->rawset("held", Value(held));
    weak->rawset("text", Value("strings are values"));
    // All three entries count while the local still holds its table. After the block "temporary"
    // is gone, and "held" and the text remain, which makes 2.
    EXPECT_EQ(weak->count(), 3u);
  }
  EXPECT_TRUE(weak->rawget("temporary").isAbsent());
  EXPECT_EQ(weak->rawget("held").asTable(), held);
  EXPECT_EQ(weak->count(), 2u);

  auto callback = MakeFunction("cb", [](const Values&) -> Values { return {}; });
  weak->rawset(Int(1), Value(callback));
  EXPECT_EQ(weak->length(), 1);
  // This was the last strong reference to the function, so the length drops from 1 to 0 without a
  // write to the table.
  callback.reset();
  EXPECT_EQ(weak->length(), 0);
}

TEST(Table, WeakKeysDropTheirEntries) {
  auto weak = Table::Make(WeakMode::Keys);
  auto keep = Table::Make();
  weak->rawset(Value(keep), Int(1));
  {
    auto gone = Table::Make();
    weak->rawset(Value(gone), Int(2));
  }
  EXPECT_EQ(weak->count(), 1u);
  EXPECT_EQ(*weak->rawget(Value(keep)).asInteger(), 1);
  // A new key that happens to reuse a dead key's address is a fresh entry.
  for (int i = 0; i < 8; ++i) {
    auto fresh = Table::Make();
    // The lookup comes before the write: a leftover entry of an earlier pass at the same address
    // would show up here as its old number.
    EXPECT_TRUE(weak->rawget(Value(fresh)).isAbsent());
    weak->rawset(Value(fresh), Int(i));
    EXPECT_EQ(*weak->rawget(Value(fresh)).asInteger(), i);
  }
}

// The shape count grows when a key gains or loses its entry, the table is cleared or its class link
// set, and stays when a present entry is written over (directly or through a prepared slot) or a
// write changes nothing.
TEST(Table, TheShapeCountFollowsEntriesComingAndGoing) {
  auto t = Table::Make();
  auto cls = std::make_shared<ClassRecord>();
  // The slot names the same key as the text writes below, so the steps reach one entry by both
  // routes.
  Table::FieldSlot slot(Value("name"));
  struct Step {
    const char* change;
    std::function<void()> apply;
    bool changesShape;
  };
  // The steps share one table and depend on their order: "erased through the slot", for instance,
  // needs the entry that the earlier steps left there.
  const std::vector<Step> steps = {
      {"a text key added", [&] { t->rawset("name", Int(1)); }, true},
      {"written over", [&] { t->rawset("name", Value("other")); }, false},
      {"written over through a slot", [&] { t->rawset(slot, Int(2)); }, false},
      {"a slot written over in place", [&] { t->rawset(slot, Int(3)); }, false},
      {"erased through the slot", [&] { t->rawset(slot, Value()); }, true},
      {"added through the slot", [&] { t->rawset(slot, Int(4)); }, true},
      {"an absent key erased", [&] { t->rawset("missing", Value()); }, false},
      {"a key erased", [&] { t->rawset("name", Value()); }, true},
      {"many keys, the map rebuilt",
       [&] {
         for (int i = 0; i < 40; ++i) t->rawset("k" + std::to_string(i), Int(i));
       },
       true},
      {"a reference key", [&] { t->rawset(Value(cls), Int(1)); }, true},
      {"the class link set", [&] { t->setClassLink(cls); }, true},
      {"cleared", [&] { t->clear(); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    // Each step is compared with the count just before it. The test asks whether the count moved,
    // not by how much.
    const std::uint64_t before = t->shapeChanges();
    step.apply();
    EXPECT_EQ(t->shapeChanges() != before, step.changesShape);
  }
}

// A typed class's bound name (its C++ field may be set without a write of the table).
class BoundName : public Table {
 public:
  // Claims the name "bound" even while the field is empty: it answers true and hands out an absent
  // value.
  bool GetBound(std::string_view name, Value& out) const override {
    if (name != "bound") return false;
    out = field;
    return true;
  }
  Value field;
};

// An absent text key lasts (until the shape changes) only where nothing but a new entry can make it
// present: not for a bound name, nor for a weak entry whose value died (a write over it fills it in
// place).
TEST(Table, AnAbsentTextKeyLastsOnlyWhereOnlyANewEntryCanFillIt) {
  auto plain = Table::Make();
  plain->rawset("present", Int(1));
  auto weak = Table::Make(WeakMode::Values);
  {
    auto dying = Table::Make();
    // The entry outlives its value: the table dies at the end of the block and leaves "died" with
    // nothing to read.
    weak->rawset("died", Value(dying));
  }
  auto bound = std::make_shared<BoundName>();
  struct Case {
    const char* what;
    TablePtr table;
    const char* key;
    bool present;
    bool lasting;
  };
  const Case cases[] = {
      {"absent from a plain table", plain, "absent", false, true},
      {"present in a plain table", plain, "present", true, false},
      {"absent from a weak table", weak, "absent", false, true},
      {"a weak entry whose value died", weak, "died", false, false},
      {"a bound name, empty", bound, "bound", false, false},
      {"another name of a typed class", bound, "absent", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts as the opposite of the expected answer, so a rawget that left it unset would fail the
    // check.
    bool lasting = !c.lasting;
    const Value found = c.table->rawget(c.key, TextHash(c.key), lasting);
    EXPECT_EQ(!found.isAbsent(), c.present);
    EXPECT_EQ(lasting, c.lasting);
  }
}

}  // namespace
}  // namespace glimmora::value
