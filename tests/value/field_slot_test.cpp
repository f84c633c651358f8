#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "value/table.h"

namespace glimmora::value {
namespace {

using Entries = std::vector<std::pair<Value, Value>>;

Entries EntriesOf(const Table& t) {
  Entries entries;
  for (const auto& entry : t) entries.push_back(entry);
  return entries;
}

// A value of one of the kinds a member takes: scalars, a vector, texts and tables (counted).
Value AnyValue(std::mt19937& random, const std::vector<TablePtr>& tables) {
  switch (random() % 6) {
    case 0:
      return Int(static_cast<std::int64_t>(random() % 100));
    case 1:
      return Num(static_cast<double>(random() % 1000) / 8.0);
    case 2:
      return Bool(random() % 2 == 0);
    case 3:
      return Value(maths::vector3(1.0f, 2.0f, static_cast<float>(random() % 9)));
    case 4:
      return Value("text" + std::to_string(random() % 5));
    default:
      return Value(tables[random() % tables.size()]);
  }
}

// Writes through field slots and writes by key leave two tables alike, and reads through the slots
// answer what reads by key answer, whatever else happens to the table between the writes: other fields
// added and erased (compactions, the index growing), the slot's own field erased and written again,
// written by a key of another text, and the whole table cleared.
TEST(FieldSlot, WritesWhatRawsetWritesThroughEveryChangeOfTheTable) {
  std::mt19937 random(7);
  const std::vector<TablePtr> tables{Table::Make(), Table::Make()};
  auto byKey = Table::Make(), bySlot = Table::Make();
  std::vector<Table::FieldSlot> slots;
  for (int i = 0; i < 6; ++i) slots.emplace_back(Value("member" + std::to_string(i)));
  for (int step = 0; step < 4000; ++step) {
    const unsigned op = random() % 100;
    Table::FieldSlot& slot = slots[random() % slots.size()];
    if (op < 55) {
      const Value value = AnyValue(random, tables);
      byKey->rawset(slot.key(), value);
      bySlot->rawset(slot, value);
    } else if (op < 62) {
      byKey->rawset(slot.key(), Value());
      bySlot->rawset(slot, Value());
    } else if (op < 70) {  // the same name as another text
      const Value key(std::string(*slot.key().asString()));
      byKey->rawset(key, Int(step));
      bySlot->rawset(key, Int(step));
    } else if (op < 97) {
      const Value other("other" + std::to_string(random() % 40));
      const Value value = random() % 3 == 0 ? Value() : Int(step);
      byKey->rawset(other, value);
      bySlot->rawset(other, value);
    } else {
      byKey->clear();
      bySlot->clear();
    }
    ASSERT_EQ(EntriesOf(*bySlot), EntriesOf(*byKey)) << "after step " << step << " (op " << op << ")";
    for (const Table::FieldSlot& read : slots)
      ASSERT_EQ(bySlot->rawget(read), byKey->rawget(read.key())) << "after step " << step;
  }
}

// A name that a typed class binds reaches its setter on every write and never becomes an entry.
class Bound : public Table {
 public:
  bool GetBound(std::string_view name, Value& out) const override {
    if (name != "bound") return false;
    out = field;
    return true;
  }
  bool SetBound(std::string_view name, const Value& value) override {
    if (name != "bound") return false;
    field = value;
    ++writes;
    return true;
  }
  Value field;
  int writes = 0;
};

TEST(FieldSlot, ABoundNameIsWrittenThroughItsSetterEachTime) {
  auto t = std::make_shared<Bound>();
  Table::FieldSlot slot(Value("bound"));
  for (int i = 1; i <= 3; ++i) t->rawset(slot, Int(i));
  EXPECT_EQ(t->writes, 3);
  EXPECT_EQ(t->field, Int(3));
  EXPECT_EQ(t->rawget(slot), Int(3));
  EXPECT_TRUE(EntriesOf(*t).empty());
}

TEST(FieldSlot, AWeakTableHoldsWhatASlotWritesWeakly) {
  auto t = Table::Make(WeakMode::Values);
  Table::FieldSlot slot(Value("held"));
  auto object = Table::Make();
  t->rawset(slot, Value(object));
  EXPECT_EQ(t->rawget("held"), Value(object));
  EXPECT_EQ(t->rawget(slot), Value(object));
  object.reset();
  EXPECT_TRUE(t->rawget("held").isAbsent());
  EXPECT_TRUE(t->rawget(slot).isAbsent());
  t->rawset(slot, Num(2.5));
  EXPECT_EQ(t->rawget("held"), Num(2.5));
}

TEST(FieldSlot, AKeyThatIsNoTextWritesAsRawsetDoes) {
  auto t = Table::Make();
  Table::FieldSlot slot(Int(3));
  t->rawset(slot, Value("three"));
  t->rawset(slot, Value("again"));
  EXPECT_EQ(t->rawget(Int(3)), Value("again"));
  EXPECT_EQ(t->rawget(slot), Value("again"));
}

}  // namespace
}  // namespace glimmora::value
