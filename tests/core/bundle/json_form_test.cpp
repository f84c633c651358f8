// The JSON form of bundles (what `glimmora bundle dump` prints and `encode` reads).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/bundle/fdecoder.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/json_form.h"
#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "testing/bounded_run.h"
#include "testing/test_class.h"

namespace glimmora::core::bundle {
namespace {

using Json = core::Json;

// The keys are chosen so that mistakes show: "z" stands before "a", so sorting would change the
// order, and 3 stands beside 3.0. "#3" is the number key 3, "3" is a text key, and the doubled
// hash of "##tag" stores the text "#tag".
const char* kSample = R"json([
  {
    "version": 2,
    "typename": "Scene",
    "attributes": {
      "__typename": "Scene",
      "__reference_uuid": "0001",
      "z": 3,
      "a": 3.0,
      "visible": true,
      "#3": "number key",
      "3": "text key",
      "##tag": "text key with a hash",
      "list": {
        "__typename": "table",
        "#1": {"__typename": "reference", "refid": "0002", "fieldName": 1, "fieldCount": 1,
               "parentName": "list", "number": 1}
      }
    }
  }
])json";

// The decoder counts fields from 1 in stored order, with the type name and reference id as fields
// 1 and 2. So z is field 3, a is field 4, and the three odd keys are fields 6 to 8. Moving a
// member in the sample means changing these numbers.
TEST(JsonForm, DumpKeepsStoredOrderKindsAndKeys) {
  std::string error;
  auto bytes = BundleFromJson(Json::parse(kSample), error);
  ASSERT_TRUE(bytes) << error;

  auto decoder = FSerializer::Make()->GetDecoderFromBuffer(*bytes);
  ASSERT_TRUE(decoder);
  EXPECT_EQ(decoder->GetFieldType(3), FDatatype::DT_INT);
  EXPECT_EQ(decoder->GetFieldType(4), FDatatype::DT_DOUBLE);
  EXPECT_EQ(decoder->GetFieldName(6), Int(3));
  EXPECT_EQ(decoder->GetFieldName(7), Value("3"));
  EXPECT_EQ(decoder->GetFieldName(8), Value("#tag"));

  auto json = BundleToJson(*bytes);
  ASSERT_TRUE(json);
  EXPECT_EQ(*json, Json::parse(kSample));
  // The texts are compared too, because equality of the parsed values need not tell 3 from 3.0.
  EXPECT_EQ(json->dump(), Json::parse(kSample).dump()) << "same order, 3 and 3.0 kept apart";
}

// Equal bytes need both directions to hold: the dump must keep whatever the encoder uses, and the
// encoder must write the same input the same way twice.
TEST(JsonForm, EncodingTheDumpGivesTheSameBytes) {
  std::string error;
  auto bytes = BundleFromJson(Json::parse(kSample), error);
  ASSERT_TRUE(bytes) << error;
  auto again = BundleFromJson(*BundleToJson(*bytes), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(*again, *bytes);
}

// Each text is valid JSON, so parsing succeeds and the refusal comes from BundleFromJson. The last
// column is only a fragment of the expected message, often the path of the bad member, such as
// attributes/n. The number 4294967296 is 2^32, one past the largest unsigned 32-bit value.
TEST(JsonForm, MalformedFormsAreRefusedWithTheirPlace) {
  struct Case {
    const char* name;
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {"not a list", R"({"version": 2})", "a list with one entry"},
      {"no version", R"([{"attributes": {"__typename": "T"}}])", "\"version\""},
      {"no type name", R"([{"version": 2, "attributes": {"x": 1}}])", "attributes: an entry needs"},
      {"bad number key", R"([{"version": 2, "attributes": {"__typename": "T", "#x": 1}}])", "\"#x\""},
      {"key beyond 32 bits", R"([{"version": 2, "attributes": {"__typename": "T", "#4294967296": 1}}])",
       "#4294967296"},
      {"integer beyond 32 bits", R"([{"version": 2, "attributes": {"__typename": "T", "n": 4294967296}}])",
       "attributes/n"},
      {"array value", R"([{"version": 2, "attributes": {"__typename": "T", "l": [1]}}])", "attributes/l"},
      {"null value", R"([{"version": 2, "attributes": {"__typename": "T", "l": null}}])", "attributes/l"},
      {"reference without id",
       R"([{"version": 2, "attributes": {"__typename": "T", "r": {"__typename": "reference"}}}])", "refid"},
      {"nested entry without type name", R"([{"version": 2, "attributes": {"__typename": "T", "c": {}}}])",
       "attributes/c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh string for each case keeps an earlier message from satisfying a later search.
    std::string error;
    EXPECT_FALSE(BundleFromJson(Json::parse(c.json), error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(JsonForm, NestingDeeperThanReadersAcceptIsRefused) {
  // Builds from the inside out: the innermost table is level 1 and each pass wraps it once more
  // under "#1". For levels = 3 the loop runs twice, giving three tables in all, the outermost
  // being the attributes themselves.
  auto nested = [](int levels) {
    Json entry = {{"__typename", "table"}};
    for (int i = 1; i < levels; ++i) entry = Json{{"__typename", "table"}, {"#1", std::move(entry)}};
    return Json::array({Json{{"version", 2}, {"attributes", std::move(entry)}}});
  };
  std::string error;
  // The limit is tested from both sides: 500 levels encode and can be dumped again, while 501 are
  // refused.
  auto bytes = BundleFromJson(nested(500), error);
  ASSERT_TRUE(bytes) << error;
  EXPECT_TRUE(BundleToJson(*bytes));
  EXPECT_FALSE(BundleFromJson(nested(501), error));
  EXPECT_NE(error.find("deeper"), std::string::npos);
}

TEST(JsonForm, DumpOfABadBufferIsNone) {
  // The capture has to exist before the call whose message it is asked for.
  corelib::LogCapture log;
  EXPECT_FALSE(BundleToJson("not a bundle"));
  EXPECT_TRUE(log.Contains("Flatbuffer deserializer: Invalid buffer"));
}

TEST(JsonForm, AHundredThousandMembersEncodeAndDumpInTheirOrderWithinBounds) {
  constexpr int kMembers = 100000;
  std::string text = R"json([{"version": 2, "typename": "Scene", "attributes": {"__typename": "Scene")json";
  // 7919 shares no factor with 100000, so the remainders run through 0 to 99999 once each and no
  // name repeats. They come scattered: i = 1 gives m7919 and i = 13 gives m2947. The largest
  // product, 99999 * 7919, is about 792 million and fits a 32-bit int.
  for (int i = 0; i < kMembers; ++i)
    text += ", \"m" + std::to_string((i * 7919) % kMembers) + "\": " + std::to_string(i);
  text += "}}]";
  glimmora::testing::FinishWithin(std::chrono::seconds(120), [&] {
    std::string error;
    const auto bytes = BundleFromJson(Json::parse(text), error);
    // A failed ASSERT leaves only this lambda, so the memory check after the run is still reached.
    ASSERT_TRUE(bytes) << error;
    const auto dumped = BundleToJsonText(*bytes, -1, error);
    ASSERT_TRUE(dumped) << error;
    EXPECT_EQ(*dumped, Json::parse(text).dump());
  });
  EXPECT_LT(glimmora::testing::PeakResidentBytes(), glimmora::testing::kMostHostileBytes);
}

}  // namespace
}  // namespace glimmora::core::bundle
