// A part's parse-time placement from its keys: the anchor's depth, the scale and the first corners.
#include "sticker/sticker2d/part_geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "core/json/orvel_json.h"
#include "sticker/template/facedefined.h"

namespace glimmora::sticker::sticker2d {
namespace {

// Builds a part record from JSON and follows it through GeometryOf to InitialCorners. The frame is
// 100 by 50 with its anchor point in the middle, and there is no scale key, so the scale is 1. The
// record is dereferenced unchecked, so the JSON must keep the required keys.
PartRecord Part(std::int64_t positionType, std::int64_t anchorIndex) {
  const std::string json = R"({"width": 100, "height": 50, "positionRelationType": 1, "positionType": )" +
                           std::to_string(positionType) +
                           R"(, "position": {"positionX": [{"x": 50, "y": 25, "index": )" +
                           std::to_string(anchorIndex) + "}]}}";
  return *ReadPartRecord(core::LoadJsonString(value::Value(json)));
}

TEST(StickerPartGeometry, AFaceBoundPartSitsOnItsAnchorAtItsDepth) {
  const PartRecord part = Part(1, 46);
  const auto geometry = GeometryOf(part);
  ASSERT_TRUE(geometry);
  EXPECT_DOUBLE_EQ(geometry->scale, 1.0);
  EXPECT_NEAR(geometry->local.z, 0.0633, 1e-12);
  EXPECT_TRUE(geometry->anchor.nosePin);
  const Corners corners = InitialCorners(part, *geometry, {720, 1280});
  // The anchor is the origin and y points up, so the top-left corner of the frame lies at -50 and
  // 25 before this factor is applied.
  const double k = facedefined::ModelToWorldVal * 0.95;
  EXPECT_NEAR(corners[0], -50 * k, 1e-7);  // top-left x
  EXPECT_NEAR(corners[1], 25 * k, 1e-7);   // top-left y
}

TEST(StickerPartGeometry, ABackgroundPartOnARelativelyWiderScreenReachesBelowTheBottom) {
  const PartRecord part = Part(65536, 0);
  const auto geometry = GeometryOf(part);
  ASSERT_TRUE(geometry);
  const facedefined::Size canvas = facedefined::Template().cavasSize;
  // Cutting the height to 0.8 at full width gives a ratio of 0.8. The top stays at 1 and the
  // bottom falls to 1 - 2 / 0.8 = -1.5, which is number 5, the bottom-left y.
  const Corners corners = InitialCorners(part, *geometry, {canvas.width, canvas.height * 0.8});
  EXPECT_NEAR(corners[5], -1.5, 1e-6);
  EXPECT_NEAR(corners[0], -1.0, 1e-6);
}

TEST(StickerPartGeometry, AnAnchorBeyondTheDepthTableHasNoPlacement) {
  EXPECT_FALSE(GeometryOf(Part(1, 115)));
}

}  // namespace
}  // namespace glimmora::sticker::sticker2d
