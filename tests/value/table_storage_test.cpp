#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"
#include "value/text_keys.h"

namespace glimmora::value {
namespace {

size_t Walked(const Table& t) {
  size_t n = 0;
  for (auto it = t.begin(); it != t.end(); ++it) ++n;
  return n;
}

std::string Name(int i) {
  return "field" + std::to_string(i);
}

// Map parts of every size class: scanned, indexed with one, two and four bytes a slot.
TEST(TableStorage, FieldsStayFoundThroughErasureAndReinsertionAtEverySize) {
  for (int size : {3, 8, 9, 254, 256, 70000}) {
    SCOPED_TRACE(size);
    auto t = Table::Make();
    for (int i = 0; i < size; ++i) t->rawset(Name(i), Int(i));
    for (int i = 0; i < size; i += 2) t->rawset(Name(i), Value());
    for (int i = 0; i < size; i += 4) t->rawset(Name(i), Int(-i));  // back in, now last
    const size_t expected = size - (size + 1) / 2 + (size + 3) / 4;
    EXPECT_EQ(t->count(), expected);
    EXPECT_EQ(Walked(*t), expected);
    for (int i = 0; i < size; ++i) {
      const Value v = t->rawget(Name(i));
      if (i % 4 == 0)
        ASSERT_EQ(v, Int(-i)) << Name(i);
      else if (i % 2 == 0)
        ASSERT_TRUE(v.isAbsent()) << Name(i);
      else
        ASSERT_EQ(v, Int(i)) << Name(i);
    }
    std::vector<Value> keys;
    for (const auto& [k, v] : *t) keys.push_back(k);
    EXPECT_EQ(keys.front(), Value(Name(size > 1 ? 1 : 0)));
    EXPECT_EQ(keys.back(), Value(Name((size - 1) / 4 * 4)));
  }
}

TEST(TableStorage, EveryKeyKindIsFoundPastTheScannedSize) {
  auto t = Table::Make();
  auto table_key = Table::Make();
  auto function_key = MakeFunction("f", [](const Values&) -> Values { return {}; });
  const maths::Matrix44 matrix(2.0f);
  const std::vector<std::pair<Value, Value>> cases = {
      {Int(100), Value("integer")},
      {Num(1.5), Value("number")},
      {Bool(true), Value("true")},
      {Bool(false), Value("false")},
      {Value(table_key), Value("table")},
      {Value(function_key), Value("function")},
      {Value(maths::vector3(1, 2, 3)), Value("vector")},
      {Value(maths::Color{0.5f, 0.5f, 0.5f, 1}), Value("color")},
      {Value(matrix), Value("matrix")},
      {Value("text"), Value("string")},
  };
  for (int i = 0; i < 20; ++i) t->rawset(Name(i), Int(i));  // indexed from here on
  for (const auto& [k, v] : cases) t->rawset(k, v);
  for (const auto& [k, v] : cases) EXPECT_EQ(t->rawget(k), v) << *v.asString();
  EXPECT_EQ(t->rawget(Value(maths::vector3(1, 2, 3))), Value("vector"));  // maths keys by value
  EXPECT_EQ(t->rawget(Value(maths::Matrix44(2.0f))), Value("matrix"));
  EXPECT_EQ(t->rawget(Num(100.0)), Value("integer"));
  EXPECT_TRUE(t->rawget(Value(Table::Make())).isAbsent());
  for (const auto& [k, v] : cases) t->rawset(k, Value("again"));  // replaces, never adds
  EXPECT_EQ(t->count(), 20u + cases.size());
  for (const auto& [k, v] : cases) EXPECT_EQ(t->rawget(k), Value("again")) << *v.asString();
  for (const auto& [k, v] : cases) t->rawset(k, Value());
  EXPECT_EQ(t->count(), 20u);
}

TEST(TableStorage, CountStaysExactThroughListAndMapChanges) {
  auto t = Table::List({Int(1), Int(2), Int(3), Int(4), Int(5)});
  t->rawset("a", Int(1));
  t->rawset(Int(9), Int(9));
  EXPECT_EQ(t->count(), 7u);
  t->rawset(Int(2), Value());  // 3..5 move to the map part
  EXPECT_EQ(t->count(), 6u);
  t->rawset(Int(2), Int(2));  // and back
  EXPECT_EQ(t->length(), 5);
  EXPECT_EQ(t->count(), 7u);
  t->rawset("a", Value());
  t->rawset("a", Value());  // erasing twice counts once
  EXPECT_EQ(t->count(), 6u);
  EXPECT_EQ(Walked(*t), 6u);
  t->clear();
  EXPECT_EQ(t->count(), 0u);
  EXPECT_TRUE(t->empty());
}

TEST(TableStorage, WeakKeysDieAndReturnPastTheScannedSize) {
  auto weak = Table::Make(WeakMode::Keys);
  std::vector<TablePtr> kept;
  for (int i = 0; i < 40; ++i) {
    auto key = Table::Make();
    weak->rawset(Value(key), Int(i));
    if (i % 2 == 0) kept.push_back(key);
  }
  EXPECT_EQ(weak->count(), 20u);
  for (size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(weak->rawget(Value(kept[i])), Int(static_cast<int>(i) * 2));
  for (int i = 0; i < 40; ++i) weak->rawset(Value(Table::Make()), Int(i));  // dead on arrival
  for (int i = 0; i < 40; ++i) weak->rawset(Name(i), Int(i));               // texts are held strongly
  EXPECT_EQ(weak->count(), 60u);
  for (size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(weak->rawget(Value(kept[i])), Int(static_cast<int>(i) * 2));
  EXPECT_EQ(weak->rawget(Name(39)), Int(39));
}

TEST(TableStorage, AStringKeySharesTheTextItWasSetWith) {
  auto t = Table::Make();
  const Value key("a name used by many tables");
  t->rawset(key, Int(1));
  const Value stored = (*t->begin()).first;
  EXPECT_EQ(stored.asText(), key.asText());
  EXPECT_EQ(t->rawget("a name used by many tables"), Int(1));  // the same key by its text
  t->rawset("a name used by many tables", Int(2));
  EXPECT_EQ(t->count(), 1u);
  EXPECT_EQ(t->rawget(key), Int(2));
}

// Keys are kept in one word (integers, numbers, booleans, texts) or in a box (references, maths
// values): walking a table must give every key back as the kind it was set as, scanned or indexed.
TEST(TableStorage, WalksGiveEveryKeyBackAsItsKind) {
  auto table_key = Table::Make();
  auto function_key = MakeFunction("f", [](const Values&) -> Values { return {}; });
  const std::vector<Value> keys = {Int(-7),
                                   Num(2.5),
                                   Bool(true),
                                   Bool(false),
                                   Value("text"),
                                   Value(table_key),
                                   Value(function_key),
                                   Value(maths::vector2(1, 2)),
                                   Value(maths::Quaternion(1, 0, 0, 0)),
                                   Value(maths::Matrix33(3.0f))};
  for (int padding : {0, 30}) {
    SCOPED_TRACE(padding);
    auto t = Table::Make();
    for (const Value& k : keys) t->rawset(k, Value(std::string(KindName(k.kind()))));
    for (int i = 0; i < padding; ++i) t->rawset(Name(i), Int(i));
    size_t seen = 0;
    for (const auto& [k, v] : *t) {
      if (seen < keys.size()) {
        EXPECT_EQ(k.kind(), keys[seen].kind()) << *v.asString();
        EXPECT_EQ(k, keys[seen]) << *v.asString();
      }
      ++seen;
    }
    EXPECT_EQ(seen, keys.size() + padding);
    EXPECT_EQ(t->rawget(Num(-7.0)), Value("integer")) << "an integral number is the integer key";
    EXPECT_TRUE(t->rawget(Value("-7")).isAbsent()) << "the text is another key";
  }
}

// Keys given as plain text take the runtime's one copy of the text, so many tables with the same
// field names hold each name once; texts nothing else holds are let go as the set fills up.
TEST(TableStorage, PlainTextKeysShareTheRuntimesTexts) {
  auto a = Table::Make(), b = Table::Make();
  a->rawset("position", Int(1));
  b->set(std::string("position"), Int(2));
  EXPECT_EQ((*a->begin()).first.asText(), (*b->begin()).first.asText());
  const std::string longName(TextKeys::kLongest + 1, 'x');
  auto longA = Table::Make(), longB = Table::Make();
  longA->rawset(longName, Int(3));
  longB->rawset(longName, Int(4));
  EXPECT_NE((*longA->begin()).first.asText(), (*longB->begin()).first.asText())
      << "long texts are not shared";
  EXPECT_EQ(longB->rawget(longName), Int(4));

  auto& keys = runtime::Current().Get<TextKeys>();
  for (int i = 0; i < 20000; ++i) Table::Make()->rawset("short lived " + std::to_string(i), Int(i));
  EXPECT_LT(keys.size(), 2000u) << "texts held by nothing else go";
  auto c = Table::Make();
  c->rawset("position", Int(5));
  EXPECT_EQ((*c->begin()).first.asText(), (*a->begin()).first.asText()) << "texts still held stay";

  // Without a runtime current (a worker thread) a key gets a text of its own.
  TablePtr made;
  std::thread([&] {
    made = Table::Make();
    made->rawset("position", Int(6));
  }).join();
  EXPECT_NE((*made->begin()).first.asText(), (*a->begin()).first.asText());
  EXPECT_EQ(made->rawget("position"), Int(6));
}

// Texts are compared and hashed a word at a time, with overlapping words for the last bytes: a
// difference at any position of any length must tell two keys apart.
TEST(TableStorage, TextsDifferingInAnyByteAreDifferentKeys) {
  for (size_t n = 0; n <= 40; ++n) {
    std::string a;
    for (size_t i = 0; i < n; ++i) a.push_back(static_cast<char>('a' + i % 26));
    EXPECT_TRUE(SameText(a, std::string(a))) << n;
    EXPECT_FALSE(SameText(a, a + "!")) << n;
    auto t = Table::Make();
    t->rawset(a, Int(-1));
    for (size_t i = 0; i < n; ++i) {
      std::string b = a;
      b[i] = '#';
      ASSERT_FALSE(SameText(a, b)) << n << " at " << i;
      t->rawset(b, Int(static_cast<std::int64_t>(i)));
    }
    EXPECT_EQ(t->count(), n + 1);
    EXPECT_EQ(t->rawget(a), Int(-1)) << n;
    EXPECT_EQ(t->rawget(Value(a)), Int(-1)) << n;
  }
}

TEST(TableStorage, PresizedTablesBehaveAsOthers) {
  auto t = Table::Make(4, 16);
  t->push(Int(1));
  t->rawset("x", Int(2));
  EXPECT_EQ(t->length(), 1);
  EXPECT_EQ(t->count(), 2u);
  EXPECT_TRUE(Table::Make(0, 0)->empty());
}

// The list part grows by moving its cells' bytes: every kind it holds, strong and weak, keeps its
// value and its owners through many growths, a cut and a clear.
TEST(TableStorage, ListCellsKeepEveryKindThroughGrowthCutAndClear) {
  constexpr int kElements = 5000;
  std::vector<TablePtr> held;
  for (int i = 0; i < 8; ++i) held.push_back(Table::Make());
  const auto element = [&](int i) {
    switch (i % 4) {
      case 0:
        return Int(i);
      case 1:
        return Num(i + 0.5);
      case 2:
        return Value(Name(i) + std::string(40, 'x'));  // a text too long to sit inline
      default:
        return Value(held[static_cast<size_t>(i) % held.size()]);
    }
  };
  for (WeakMode mode : {WeakMode::None, WeakMode::Values}) {
    SCOPED_TRACE(static_cast<int>(mode));
    auto t = Table::Make(mode);
    for (int i = 0; i < kElements; ++i) t->push(element(i));
    ASSERT_EQ(t->length(), kElements);
    for (int i = 0; i < kElements; ++i) ASSERT_EQ(t->at(i + 1), element(i)) << i;
    const long owners = mode == WeakMode::None ? 1 + kElements / 8 : 1;  // i = 3 (mod 8)
    EXPECT_EQ(held[3].use_count(), owners);
    t->rawset(Int(kElements / 2), Value());  // the cells above move to the map part
    EXPECT_EQ(t->length(), kElements / 2 - 1);
    EXPECT_EQ(t->rawget(Int(kElements)), element(kElements - 1));
    t->clear();
    EXPECT_TRUE(t->empty());
    EXPECT_EQ(held[3].use_count(), 1);
    for (int i = 0; i < 100; ++i) t->push(element(i));  // the cleared list grows again
    EXPECT_EQ(t->at(100), element(99));
  }
}

TEST(ValueStorage, CopiesShareTextsAndAssignmentsSurviveAliasing) {
  const Value a("shared");
  Value b = a;
  EXPECT_EQ(a.asText(), b.asText());
  EXPECT_EQ(b, Value(std::string("shared")));

  auto holder = Table::Make();
  holder->rawset("inner", Value(Table::Make()));
  Value v(holder);
  v = v.asTable()->rawget("inner");  // the old value holds the new one's only other owner
  holder.reset();
  ASSERT_TRUE(v.isTable());
  EXPECT_TRUE(v.asTable()->empty());
  Value& self = v;
  v = self;
  EXPECT_TRUE(v.isTable());
  v = Value();
  EXPECT_TRUE(v.isAbsent());
}

}  // namespace
}  // namespace glimmora::value
