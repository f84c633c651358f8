/*
 * Converts parsed JSON to values and values back to JSON, and checks what each direction keeps and
 * refuses. Order is checked by listing a table's keys as they are iterated, encoding by comparing
 * the dumped text. Refusals come back as an absent value or an empty optional, with the reason in
 * the error string passed in.
 */
#include "core/json/json_value.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/value_names.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

// Gives the dumped text, or the reason behind "error: ", so one comparison covers both outcomes.
// Lists with wide gaps are refused unless sparse is set.
std::string Write(const Value& v, bool sparse = false) {
  std::string error;
  std::optional<Json> json = ValueToJson(v, sparse, &error);
  return json ? json->dump() : "error: " + error;
}

// Lists keys in iteration order. Position 1 comes out as "#1" and the text key "1" as "1", so the
// two can't be confused. Keys must be texts or integers, since asInteger is dereferenced
// unchecked.
std::vector<std::string> Keys(const TablePtr& t) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : *t)
    keys.push_back(k.isString() ? *k.asString() : "#" + std::to_string(*k.asInteger()));
  return keys;
}

TEST(JsonValue, DecodingKeepsKeyOrderAndKinds) {
  Value v =
      JsonToValue(Json::parse(R"({"z":1,"a":2.5,"m":{"y":true,"b":"t\u00e9xt"},"l":[1,null,"3"],"n":null,
                                        "big":18446744073709551615,"neg":-9223372036854775808,"1":"text key"})"));
  TablePtr t = v.asTable();
  ASSERT_TRUE(t);
  EXPECT_EQ(Keys(t), (std::vector<std::string>{"z", "a", "m", "l", "big", "neg", "1"}));  // null left out
  EXPECT_EQ(t->rawget("z").kind(), Kind::Integer);
  EXPECT_EQ(t->rawget("a"), Num(2.5));
  EXPECT_EQ(Keys(t->rawget("m").asTable()), (std::vector<std::string>{"y", "b"}));
  EXPECT_EQ(t->rawget("m").asTable()->rawget("b"), Value("t\xc3\xa9xt"));
  TablePtr list = t->rawget("l").asTable();
  EXPECT_EQ(list->at(1), Int(1));
  EXPECT_TRUE(list->at(2).isAbsent());  // the position stays empty
  EXPECT_EQ(list->at(3), Value("3"));
  // 18446744073709551615 is 2^64 - 1, beyond the signed 64-bit range, so it becomes a floating
  // number, while the lowest signed value below still fits and stays an integer.
  EXPECT_EQ(t->rawget("big"), Num(18446744073709551615.0));
  EXPECT_EQ(t->rawget("neg"), Int(INT64_MIN));
  EXPECT_EQ(t->rawget("1"), Value("text key"));  // a text key, not the position 1
  EXPECT_TRUE(t->rawget(1).isAbsent());
  EXPECT_TRUE(JsonToValue(Json::parse("null")).isAbsent());
}

TEST(JsonValue, EncodingListsMapsAndScalars) {
  EXPECT_EQ(Write(Value(Table::List({Int(1), Num(2.5), Value("x"), Bool(false)}))), R"([1,2.5,"x",false])");
  EXPECT_EQ(Write(Value(Table::Make())), "{}");
  EXPECT_EQ(Write(Value()), "null");
  TablePtr gaps = Table::Make();
  // One missing position is filled with null, so positions 1 and 3 still make a list of three.
  gaps->rawset(1, Int(1));
  gaps->rawset(3, Int(3));
  EXPECT_EQ(Write(Value(gaps)), "[1,null,3]");
  TablePtr map = Table::Make();
  map->rawset("b", Int(1));
  map->rawset("a", Value(Table::List({Value("n")})));
  // One text key is enough to make the whole table an object, and the numeric keys 7 and 0.5 are
  // then written as texts.
  map->rawset(7, Int(2));
  map->rawset(Num(0.5), Int(3));
  EXPECT_EQ(Write(Value(map)), R"({"b":1,"a":["n"],"7":2,"0.5":3})");  // insertion order, keys as text
}

TEST(JsonValue, WhatJsonCannotHoldIsRefused) {
  TablePtr cycle = Table::Make();
  cycle->rawset("me", Value(cycle));
  TablePtr boolKey = Table::Make();
  boolKey->rawset(Bool(true), Int(1));
  TablePtr sparse = Table::Make();
  // Two elements spread over 100 positions are too sparse for a list padded with nulls, unlike the
  // single gap at position 2 in the encoding test.
  sparse->rawset(1, Int(1));
  sparse->rawset(100, Int(2));
  const std::pair<Value, const char*> cases[] = {
      {Value(MakeFunction("f", [](const Values&) { return Values{}; })), "function"},
      {Num(std::nan("")), "cannot be written"},
      {Num(INFINITY), "cannot be written"},
      {Value(maths::vector2(1, 2)), "vector2"},
      {Value(boolKey), "a table key must be a number or a text"},
      {Value(cycle), "nests deeper"},
      {Value(sparse), "too many gaps"},
  };
  // Each reason needs to be only a part of the error text, so the wording around it may change.
  // The table that holds itself is reported through the nesting limit.
  for (const auto& [value, reason] : cases) {
    std::string error;
    EXPECT_FALSE(ValueToJson(value, false, &error)) << reason;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
  cycle->rawset("me", Value());
  // With sparse lists allowed, the positions become keys.
  EXPECT_EQ(Write(Value(sparse), true), R"({"1":1,"100":2})");
}

TEST(JsonValue, DeepDocumentsAreRefused) {
  // Json::parse takes this depth; it is the conversion to a Value that refuses it, so the error is
  // looked for there.
  std::string deep(kMaxJsonDepth + 5, '[');
  deep += std::string(kMaxJsonDepth + 5, ']');
  std::string error;
  EXPECT_TRUE(JsonToValue(Json::parse(deep), &error).isAbsent());
  EXPECT_NE(error.find("deeper"), std::string::npos);
}

}  // namespace
}  // namespace glimmora::core
