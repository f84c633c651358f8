/*
 * Reads JSON text straight into a Value and compares the result with the two-step way, which
 * parses a Json document and converts it. Both results go back to text through one writer, so the
 * comparison covers key order and nesting as well as values. Refusals are told by an empty
 * optional together with an error text.
 */
#include "core/json/json_reader.h"

#include <gtest/gtest.h>

#include "core/json/json_value.h"
#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

// Sparse lists are allowed so that a list such as [null,null,4], which holds only position 3, does
// not fail for its gaps. A failed write comes back as an "error: " text, which shows up in the
// failure message of the comparison.
std::string Written(const Value& v) {
  std::string error;
  std::optional<Json> json = ValueToJson(v, /*sparseLists=*/true, &error);
  return json ? json->dump() : "error: " + error;
}

// The reader gives the values that decoding a parsed document gives.
TEST(JsonReader, ReadsWhatDecodingADocumentReads) {
  for (const char* text : {
           R"({"z":1,"a":2.5,"m":{"y":true,"b":"t\u00e9xt"},"l":[1,null,"3"],"n":null})",
           R"({"big":18446744073709551615,"neg":-9223372036854775808,"1":"text key","e":1e300})",
           R"([[],{},[null,null,4],{"k":[{"x":false}]}])",
           R"({"a":1,"b":2,"a":3})",     // a repeated key keeps its first place, takes its last value
           R"({"a":1,"b":2,"a":null})",  // and null removes it
           R"("just text")",
           "42",
           "true",
           "[]",
       }) {
    std::string error;
    std::optional<Value> read = ReadJsonText(text, error);
    ASSERT_TRUE(read) << text << ": " << error;
    EXPECT_EQ(Written(*read), Written(JsonToValue(Json::parse(text)))) << text;
  }
  // A bare null is a successful read of an absent value: the optional is set and the Value in it
  // is absent, whereas refused text leaves the optional itself empty.
  std::string error;
  std::optional<Value> null = ReadJsonText("null", error);
  ASSERT_TRUE(null);
  EXPECT_TRUE(null->isAbsent());
}

TEST(JsonReader, RefusesTextThatIsNotJson) {
  // The limit is inclusive: exactly kMaxJsonDepth open brackets are read, one more is refused.
  const std::string deep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
  const std::string fine = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  for (const std::string& bad : {std::string("{broken"), std::string("[1,]"), std::string("{} trailing"),
                                 std::string(""), std::string("\"\xff\""), deep}) {
    std::string error;
    EXPECT_EQ(ReadJsonText(bad, error), std::nullopt) << bad.substr(0, 20);
    EXPECT_FALSE(error.empty()) << bad.substr(0, 20);
  }
  std::string error;
  EXPECT_TRUE(ReadJsonText(fine, error)) << error;
}

TEST(JsonReader, AnObjectOfManyKeysKeepsTheirOrder) {
  constexpr int kKeys = 100000;
  std::string text = "{";
  // The keys run downwards, k100000 first and k1 last, so a table that sorted its keys upwards
  // would fail at the first one.
  for (int i = kKeys; i > 0; --i)
    text += (i == kKeys ? "\"k" : ",\"k") + std::to_string(i) + "\":" + std::to_string(i);
  text += "}";
  std::string error;
  std::optional<Value> read = ReadJsonText(text, error);
  ASSERT_TRUE(read) << error;
  int expected = kKeys;
  for (const auto& [k, v] : *read->asTable()) {
    ASSERT_EQ(*k.asString(), "k" + std::to_string(expected));
    ASSERT_EQ(v, Int(expected));
    --expected;
  }
  // The count falls by one for each entry, so ending at 0 proves that none of the keys was lost.
  EXPECT_EQ(expected, 0);
}

}  // namespace
}  // namespace glimmora::core
