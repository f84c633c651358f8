// Reading a 2D part's keys: the required ones, the defaults, and the package's compress_root.
#include "sticker/sticker2d/part_record.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "core/json/orvel_json.h"

namespace glimmora::sticker::sticker2d {
namespace {

// Feeds JSON text to ReadPartRecord and ReadCompressRoot and checks the records they return. A
// part is read whole or not at all: a missing or wrongly typed required key gives an empty result,
// while an optional key falls back to a default or stays empty. The overload with a string also
// reports the faults it found.
value::Value Json(std::string_view text) {
  return core::LoadJsonString(value::Value(std::string(text)));
}

// blendMode, triggerDelay and targetFPS differ from their defaults of 0, 0 and 30, so a key that
// is not read shows up in the checks.
constexpr std::string_view kWholePart = R"({"width": 120, "height": 80,
  "position": {"positionX": [{"x": 60, "y": 40, "index": 46}, {"x": 70, "y": 40, "index": 45}]},
  "scale": {"scaleX": {"pointA": [{"index": 0, "x": 0, "y": 0}], "pointB": [{"index": 32, "x": 100, "y": 0}]}},
  "positionType": 1, "positionRelationType": 1, "blendMode": 2, "zPosition": 5,
  "triggerType": 2, "triggerLoop": 3, "triggerDelay": 4, "triggerStop": true,
  "original_image_size": [240, 160], "targetFPS": 15})";

TEST(StickerPartRecord, AWholePartReadsEveryKey) {
  const auto record = ReadPartRecord(Json(kWholePart));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->frame.width, 120);
  // The size is asserted before indexing, since a shorter list would make the access to entry 1
  // undefined.
  ASSERT_EQ(record->anchors.size(), 2u);
  EXPECT_EQ(record->anchors[1].index, 45);
  ASSERT_TRUE(record->scale);
  EXPECT_EQ(record->scale->pointB.x, 100);
  EXPECT_EQ(record->positionRelationType, 1);
  EXPECT_EQ(record->blendMode, 2);
  EXPECT_EQ(record->zPosition, 5.0);
  EXPECT_EQ(record->triggerType, 2);
  EXPECT_EQ(record->triggerDelay, 4);
  EXPECT_TRUE(record->triggerStop);
  ASSERT_TRUE(record->originalImageSize);
  EXPECT_EQ(record->originalImageSize->height, 160);
  EXPECT_EQ(record->targetFPS, 15);
}

TEST(StickerPartRecord, OptionalKeysTakeTheirDefaults) {
  // The text gives positionRelationType as 1, so the 0 expected below is forced by positionType 0
  // and is not a default.
  const auto record = ReadPartRecord(Json(R"({"width": 1, "height": 1,
    "position": {"positionX": [{"x": 0, "y": 0, "index": 0}]}, "positionType": 0, "positionRelationType": 1})"));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->positionRelationType, 0);  // a foreground part never moves with the head
  EXPECT_EQ(record->blendMode, 0);
  // An absent zPosition stays empty instead of becoming 0, because RenderOrder uses the creation
  // index when there is none.
  EXPECT_FALSE(record->zPosition);
  EXPECT_FALSE(record->scale);
  EXPECT_FALSE(record->triggerType);
  EXPECT_EQ(record->triggerDelay, 0);
  EXPECT_EQ(record->targetFPS, 30);
}

TEST(StickerPartRecord, AMissingRequiredKeyReadsNothing) {
  // Each text breaks one thing, in this order: no width, no position, an empty positionX, an
  // anchor without y, no positionType, no positionRelationType, and a list in place of a record.
  const char* broken[] = {
      R"({"height": 1, "position": {"positionX": [{"x": 0, "y": 0, "index": 0}]}, "positionType": 1, "positionRelationType": 1})",
      R"({"width": 1, "height": 1, "positionType": 1, "positionRelationType": 1})",
      R"({"width": 1, "height": 1, "position": {"positionX": []}, "positionType": 1, "positionRelationType": 1})",
      R"({"width": 1, "height": 1, "position": {"positionX": [{"x": 0, "index": 0}]}, "positionType": 1, "positionRelationType": 1})",
      R"({"width": 1, "height": 1, "position": {"positionX": [{"x": 0, "y": 0, "index": 0}]}, "positionRelationType": 1})",
      R"({"width": 1, "height": 1, "position": {"positionX": [{"x": 0, "y": 0, "index": 0}]}, "positionType": 1})",
      R"([1, 2])",
  };
  for (const char* part : broken) EXPECT_FALSE(ReadPartRecord(Json(part))) << part;
  EXPECT_FALSE(ReadPartRecord(value::Value()));
}

TEST(StickerPartRecord, APartThatReadsNothingSaysWhichKeysAreWrong) {
  // The first part shows that reading goes on after a fault: all five are collected and joined
  // with semicolons. Types are strict, so true does not count as a whole number, and neither does
  // 1.5.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"width": "wide", "height": [1], "positionType": "front", "positionRelationType": true, "position": "here"})",
       "width is a string, not a number; height is a table, not a number; positionType is a string, not a "
       "whole "
       "number; positionRelationType is a boolean, not a whole number; position.positionX has no first entry "
       "with the numbers x, y and index"},
      {R"({"height": 1, "position": {"positionX": [{"x": 0, "y": 0, "index": 0}]}, "positionType": 1, "positionRelationType": 1})",
       "width is missing"},
      {R"({"width": 1, "height": 1, "position": {"positionX": [{"x": 0, "y": 0, "index": 0}]}, "positionType": 1.5, "positionRelationType": 1})",
       "positionType is a number, not a whole number"},
  };
  for (const auto& [part, fault] : cases) {
    std::string said;
    EXPECT_FALSE(ReadPartRecord(Json(part), said)) << part;
    EXPECT_EQ(said, fault) << part;
  }
  // The same string serves several calls. The exact match on the second message shows that a new
  // fault replaces the old text and is not appended to it.
  std::string said;
  EXPECT_FALSE(ReadPartRecord(Json("7"), said));
  EXPECT_EQ(said, "the part is an integer, not a record");
  EXPECT_FALSE(ReadPartRecord(value::Value(), said));
  EXPECT_EQ(said, "the part is missing");
  // Cleared by hand, so the check below only needs a successful read to write nothing.
  said.clear();
  EXPECT_TRUE(ReadPartRecord(Json(kWholePart), said));
  EXPECT_EQ(said, "") << "a part that reads says nothing";
}

TEST(StickerPartRecord, CompressRootReadsItsFourKeys) {
  const auto root = ReadCompressRoot(Json(
      R"({"compress_ext": ".ktx", "compress_split": true, "compress_rgb_fix": "_rgb", "compress_alpha_fix": "_alpha"})"));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->ext, ".ktx");
  EXPECT_TRUE(root->split);
  EXPECT_EQ(root->rgbFix, "_rgb");
  EXPECT_EQ(root->alphaFix, "_alpha");
  // A package without the record gives an empty result, the value that ProbeFrames and MaterialOf
  // take as no compression.
  EXPECT_FALSE(ReadCompressRoot(value::Value()));
}

}  // namespace
}  // namespace glimmora::sticker::sticker2d
