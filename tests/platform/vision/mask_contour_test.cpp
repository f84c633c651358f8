#include "platform/vision/mask_contour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/vision/segment_components.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::vision {
namespace {

// A ring (or disc when `inner` is 0) about pixel (cx, cy), coverage 255 inside. Outline points are
// in mask pixels whose centres are at +0.5.
std::vector<std::uint8_t> Ring(int width, int height, float cx, float cy, float outer, float inner = 0.0f) {
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float d = std::hypot(x - cx, y - cy);
      if (d <= outer && d >= inner) mask[static_cast<std::size_t>(y) * width + x] = 255;
    }
  return mask;
}

struct DiscCase {
  const char* name;
  ContourSettings settings;
  float expectedRadius;
};

class MaskContourDiscs : public ::testing::TestWithParam<DiscCase> {};

// Points lie on the disc's edge (pushed out by the dilation), spaced by the density along it, their
// directions tangent to it.
TEST_P(MaskContourDiscs, PointsFollowTheEdgeAtTheDensitysSpacing) {
  const DiscCase& c = GetParam();
  const float cx = 60.0f, cy = 50.0f, radius = 30.0f;
  const std::vector<ContourPoint> points =
      TraceMaskContour(Ring(120, 100, cx, cy, radius), 120, 100, c.settings);
  const double perimeter = 2.0 * std::numbers::pi * radius;
  // The outline runs along the pixel staircase, a few percent longer than the circle.
  ASSERT_NEAR(static_cast<double>(points.size()), 1.05 * perimeter / c.settings.density,
              0.05 * perimeter / c.settings.density + 1.0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const maths::vector2 fromCentre = points[i].centre - maths::vector2(cx, cy) - 0.5f;  // pixel centres
    EXPECT_NEAR(glm::length(fromCentre), c.expectedRadius + 0.5f, 1.0f) << i;  // within a pixel of the edge
    EXPECT_NEAR(glm::length(points[i].direction), 1.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(fromCentre), points[i].direction), 0.0f, 0.15f) << i;
    EXPECT_EQ(points[i].textureIndex, static_cast<int>(i) % std::max(1, c.settings.colorNum));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, MaskContourDiscs,
    ::testing::Values(DiscCase{"Default", {}, 30.0f},
                      DiscCase{"Dense", {.colorNum = 3, .density = 5.0}, 30.0f},
                      DiscCase{"DilatedOut", {.colorNum = 2, .density = 10.0, .dilate = 4.0}, 34.0f},
                      DiscCase{"DilatedIn", {.density = 10.0, .dilate = -4.0}, 26.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaskContourShapes, HolesGiveTheirOutlineOnlyWhenInnerContoursAreAsked) {
  const std::vector<std::uint8_t> ring = Ring(120, 120, 60.0f, 60.0f, 40.0f, 20.0f);
  EXPECT_EQ(MaskOutlines(ring, 120, 120).size(), 2u);
  const ContourSettings outerOnly{.density = 10.0, .dilate = 3.0, .inContour = false};
  const std::vector<ContourPoint> outer = TraceMaskContour(ring, 120, 120, outerOnly);
  ContourSettings both = outerOnly;
  both.inContour = true;
  const std::vector<ContourPoint> all = TraceMaskContour(ring, 120, 120, both);
  ASSERT_GT(all.size(), outer.size());
  for (const ContourPoint& p : outer) EXPECT_NEAR(glm::length(p.centre - maths::vector2(60.5f)), 43.5f, 1.0f);
  // The hole's points come after the outer ones and are pushed out of the mask: into the hole.
  for (std::size_t i = outer.size(); i < all.size(); ++i)
    EXPECT_NEAR(glm::length(all[i].centre - maths::vector2(60.5f)), 16.5f, 1.0f) << i;
}

TEST(MaskContourShapes, EmptyFullAndMisfitMasksGiveNoPoints) {
  const std::vector<std::uint8_t> empty(64 * 64, 0);
  EXPECT_TRUE(TraceMaskContour(empty, 64, 64, {}).empty());
  EXPECT_TRUE(TraceMaskContour(empty, 64, 63, {}).empty());
  EXPECT_TRUE(TraceMaskContour({}, 0, 0, {}).empty());
  // A full mask closes along the border: one outline around the whole mask.
  const std::vector<std::uint8_t> full(64 * 64, 255);
  EXPECT_NEAR(static_cast<double>(TraceMaskContour(full, 64, 64, {.density = 8.0}).size()), 4.0 * 64 / 8,
              1.0);
  // A speck shorter than one spacing is noise.
  EXPECT_TRUE(TraceMaskContour(Ring(64, 64, 32.0f, 32.0f, 1.5f), 64, 64, {}).empty());
}

TEST(MaskContourShapes, RandomColoursStayBelowTheColourCountAndRepeatForTheSameMask) {
  const std::vector<std::uint8_t> disc = Ring(100, 100, 50.0f, 50.0f, 35.0f);
  const ContourSettings settings{.colorNum = 4, .density = 4.0, .randomColor = true};
  const std::vector<ContourPoint> first = TraceMaskContour(disc, 100, 100, settings);
  const std::vector<ContourPoint> second = TraceMaskContour(disc, 100, 100, settings);
  ASSERT_EQ(first.size(), second.size());
  std::vector<int> seen(4, 0);
  for (std::size_t i = 0; i < first.size(); ++i) {
    ASSERT_GE(first[i].textureIndex, 0);
    ASSERT_LT(first[i].textureIndex, 4);
    EXPECT_EQ(first[i].textureIndex, second[i].textureIndex);
    ++seen[static_cast<std::size_t>(first[i].textureIndex)];
  }
  for (int count : seen) EXPECT_GT(count, 0);
}

// The segmentation component answers the list its users read: count, mask size, then three entries a
// point; nothing for an id it did not give.
TEST(SegmentContours, GetContourListsPointsOfTheHandedMask) {
  auto scene = tamrixcore::Scene::Make("contours");
  SegmentComponent segment(scene->CreateNode(tamrixcore::CT_NODE));
  EXPECT_EQ(segment.Density, 25.0);
  const std::int64_t id = segment.InitContour();
  EXPECT_EQ(segment.InitContour(), id + 1);
  EXPECT_EQ(segment.GetContour(id).asTable()->length(), 0);  // no mask yet
  EXPECT_FALSE(segment.SetMaskCoverage(10, 10, std::vector<std::uint8_t>(5)));
  ASSERT_TRUE(segment.SetMaskCoverage(90, 160, Ring(90, 160, 45.0f, 80.0f, 30.0f)));
  segment.ColorNum = 2;
  segment.Density = 10.0;
  const value::TablePtr list = segment.GetContour(id).asTable();
  ASSERT_TRUE(list);
  const auto entry = [&](std::int64_t i) { return *list->rawget(value::Int(i)).as<maths::vector2>(); };
  const auto n = static_cast<std::int64_t>(entry(1).x);
  EXPECT_NEAR(static_cast<double>(n), 1.05 * 2.0 * std::numbers::pi * 30.0 / 10.0, 2.0);
  EXPECT_EQ(list->length(), 2 + 3 * n);
  EXPECT_EQ(entry(2), maths::vector2(160.0f, 90.0f));
  for (std::int64_t i = 1; i <= n; ++i) {
    EXPECT_NEAR(glm::length(entry(3 * i) - maths::vector2(45.5f, 80.5f)), 30.5f, 1.0f);
    EXPECT_EQ(entry(3 * i + 2).x, static_cast<float>((i - 1) % 2));
  }
  EXPECT_EQ(segment.GetContour(id + 2).asTable()->length(), 0);
  scene->Release();
}

}  // namespace
}  // namespace glimmora::vision

namespace glimmora::vision {
namespace {

// Scripts write the shared settings by member name and call the two operations.
TEST(SegmentContours, ScriptsReachTheSettingsAndTheOperations) {
  RegisterTextureResultComponents(runtime::Current().Get<value::ClassTable>());
  auto& classes = runtime::Current().Get<value::ClassTable>();
  auto scene = tamrixcore::Scene::Make("contour members");
  auto segment = std::make_shared<SegmentComponent>(scene->CreateNode(tamrixcore::CT_NODE));
  EXPECT_TRUE(classes.Set(*segment, "ColorNum", value::Int(3)));
  EXPECT_TRUE(classes.Set(*segment, "Density", value::Num(12.5)));
  EXPECT_TRUE(classes.Set(*segment, "DilateFactor", value::Num(2)));
  EXPECT_TRUE(classes.Set(*segment, "EnableInContour", value::Bool(false)));
  EXPECT_TRUE(classes.Set(*segment, "EnableRandomColor", value::Bool(true)));
  EXPECT_FALSE(classes.Set(*segment, "Density", value::Value("dense")));
  EXPECT_EQ(segment->ColorNum, 3);
  EXPECT_EQ(segment->Density, 12.5);
  EXPECT_EQ(segment->DilateFactor, 2.0);
  EXPECT_FALSE(segment->EnableInContour);
  EXPECT_TRUE(segment->EnableRandomColor);
  EXPECT_EQ(*classes.Get(*segment, "Density").asNumber(), 12.5);
  const value::FunctionPtr init = classes.FindOperation(*segment, "InitContour");
  const value::FunctionPtr get = classes.FindOperation(*segment, "GetContour");
  ASSERT_TRUE(init && get);
  const value::Value self(std::static_pointer_cast<value::NativeObject>(segment));
  const value::Values id = init->body({self});
  ASSERT_EQ(id.size(), 1u);
  ASSERT_TRUE(segment->SetMaskCoverage(64, 64, Ring(64, 64, 32.0f, 32.0f, 20.0f)));
  const value::Values list = get->body({self, id[0]});
  ASSERT_EQ(list.size(), 1u);
  EXPECT_GT(list[0].asTable()->length(), 2);
  EXPECT_EQ(get->body({self, value::Value("one")})[0].asTable()->length(), 0);
  scene->Release();
}

}  // namespace
}  // namespace glimmora::vision
