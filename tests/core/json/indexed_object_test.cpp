// The project's JSON object type against nlohmann's ordered_json: the same documents give the same
// text, below and above the size from which members are indexed, with keys met twice and members
// erased; and objects of 10^5 members are read and written within a generous bound.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "core/json/json_value.h"
#include "testing/bounded_run.h"

namespace glimmora::core {
namespace {

// An object of `count` members named in a scrambled order, the last `twice` of them met again.
std::string Members(int count, int twice) {
  std::string text = "{";
  for (int i = 0; i < count; ++i)
    text += (i ? "," : "") + ("\"k" + std::to_string((i * 7919) % count)) + "\":" + std::to_string(i);
  for (int i = 0; i < twice; ++i) text += ",\"k" + std::to_string((i * 7919) % count) + "\":\"again\"";
  return text + "}";
}

TEST(IndexedObject, GivesTheTextOfOrderedJson) {
  const std::string cases[] = {
      "{}",
      R"({"b":1,"a":2,"b":3})",
      Members(5, 2),
      Members(15, 0),
      Members(16, 3),
      Members(40, 40),
      R"({"nested":{"z":1,"y":[{"x":1,"w":2}]},"a":null})",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 60));
    Json ours = Json::parse(text);
    nlohmann::ordered_json theirs = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(ours.dump(), theirs.dump());
    ours["added"] = 1;
    theirs["added"] = 1;
    ours.erase("k3");
    theirs.erase("k3");
    ours["b"] = "changed";
    theirs["b"] = "changed";
    EXPECT_EQ(ours.dump(), theirs.dump());
    EXPECT_EQ(ours.contains("k1"), theirs.contains("k1"));
    EXPECT_EQ(ours.contains("k2"), theirs.contains("k2"));
    Json copy = ours;
    Json moved = std::move(ours);
    copy.erase(copy.begin());
    theirs.erase(theirs.begin());
    EXPECT_EQ(copy.dump(), theirs.dump());
    EXPECT_EQ(moved.count("added"), 1u);
  }
}

TEST(IndexedObject, AHundredThousandMembersAreReadAndWrittenWithinBounds) {
  const std::string text = Members(100000, 1000);
  glimmora::testing::FinishWithin(std::chrono::seconds(120), [&] {
    const Json json = Json::parse(text);
    ASSERT_EQ(json.size(), 100000u);
    EXPECT_EQ(json.at("k0"), "again");
    EXPECT_EQ(json.begin().key(), "k0");
    EXPECT_EQ(std::next(json.begin()).key(), "k7919");
    Json copy;
    for (const auto& [key, value] : json.items()) copy[key] = value;
    EXPECT_EQ(copy.dump(), json.dump());
  });
}

}  // namespace
}  // namespace glimmora::core
