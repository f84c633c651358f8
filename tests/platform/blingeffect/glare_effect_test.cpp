// The glare detector: Otsu's threshold, the spots it keeps (8-connected, by area, largest first, up to
// the count), their sizes and centroids, the billboards' vertex layout, the smoothing over frames.
#include "platform/blingeffect/glare_effect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/corelib/log.h"

namespace glimmora::blingeffect {
namespace {

using tamrixcore::PixelStream;
using tamrixcore::PixelStreamPtr;

// Covers columns x to x + w - 1 and rows y to y + h - 1. White unless a grey is given.
struct Rect {
  int x, y, w, h;
  std::uint8_t grey = 255;
};

// An RGBA map of the size, black but for the rectangles.
PixelStreamPtr Map(int width, int height, const std::vector<Rect>& rects, std::uint8_t background = 0) {
  // Rectangles are painted in list order, so a later one overwrites an earlier one where they
  // overlap. They must fit inside the map, as nothing clips them.
  auto map = std::make_shared<PixelStream>();
  map->size = {static_cast<float>(width), static_cast<float>(height)};
  map->pixels.assign(static_cast<std::size_t>(width) * height * 4, background);
  for (const Rect& r : rects)
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        for (int k = 0; k < 4; ++k) map->pixels[(static_cast<std::size_t>(y) * width + x) * 4 + k] = r.grey;
  return map;
}

// Arguments run smallest and largest size, count, then smallest and largest area. The 40 x 30
// frame matches the maps used in most of the tests.
GlareEffectConfig Config(float minSize, float maxSize, int count, float minArea, float maxArea) {
  GlareEffectConfig config;
  config.SetFrameWidth(40);
  config.SetFrameHeight(30);
  config.SetMinBlingSize(minSize);
  config.SetMaxBlingSize(maxSize);
  config.SetMaxBlingNum(count);
  config.SetMinDetectionArea(minArea);
  config.SetMaxDetectionArea(maxArea);
  return config;
}

// Returns a copy, empty when the stream lacks the attribute, so callers that index the result
// check for the attribute first.
std::vector<float> Values(const tamrixcore::VertexStream& stream, tamrixcore::VertexAttribute attribute) {
  const auto* a = stream.Find(attribute);
  return a ? a->data : std::vector<float>{};
}

// A threshold t puts greys below t on one side and the rest on the other. For levels 40 and 200,
// 41 is the first value that separates them. A map of one grey cannot be split, and the answer is
// then 0.
TEST(GlareThreshold, OtsuPartsTheGreyHistogram) {
  struct Case {
    const char* what;
    std::vector<Rect> rects;
    std::uint8_t background;
    int expected;
  };
  // 40 x 30 = 1200 pixels. Two levels in any proportion: every t in (low, high] parts them alike, the
  // smallest is low + 1. Three levels 0 (600), 100 (300), 200 (300): between-class variance is largest
  // parting {0} from {100, 200} (w0 w1 (m0 - m1)^2 = 600 * 600 * 150^2 against 900 * 300 * 133.3^2).
  const Case cases[] = {
      {"two equal halves", {{0, 0, 20, 30, 200}}, 40, 41},
      {"a small bright spot", {{5, 5, 4, 4, 250}}, 10, 11},
      {"three levels", {{0, 0, 10, 30, 100}, {10, 0, 10, 30, 200}}, 0, 1},
      {"one grey", {}, 77, 0},
  };
  for (const Case& c : cases) {
    GlareEffect detector(Config(1, 10, 10, 1, 1000));
    EXPECT_EQ(detector.GetThreshold(Map(40, 30, c.rects, c.background)), c.expected) << c.what;
  }
  GlareEffect detector(Config(1, 10, 10, 1, 1000));
  // Capture starts just before the null call, so the error found below belongs to that call.
  corelib::LogCapture log;
  EXPECT_EQ(detector.GetThreshold(nullptr), 0);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "GetThreshold"));
}

// Centres are the mean of pixel centres, so columns 10 to 15 give 13. Size is the longer side of
// the spot's bounding box, then limited: the 12 x 2 spot goes from 12 to 8, and the single pixel
// rises from 1 to 5. When the minimum exceeds the maximum, the maximum wins. In the last case 127
// is dropped and 128 kept, although Otsu's threshold for that map would be 1, so spots are cut at
// a fixed grey.
TEST(GlareSpots, KeptByAreaSizedByExtentLargestFirst) {
  struct Case {
    const char* what;
    GlareEffectConfig config;
    std::vector<Rect> rects;
    // Listed in the detector's own order, largest area first, because results are compared index
    // by index.
    std::vector<GlareEffect::Glare> expected;  // centre, size, area
  };
  const Case cases[] = {
      {"one square", Config(1, 20, 10, 1, 1000), {{10, 4, 6, 6}}, {{{13, 7}, 6, 36}}},
      {"largest first",
       Config(1, 20, 10, 1, 1000),
       {{1, 1, 2, 2}, {20, 10, 4, 3}},
       {{{22, 11.5f}, 4, 12}, {{2, 2}, 2, 4}}},
      {"diagonal neighbours are one spot",
       Config(1, 20, 10, 1, 1000),
       {{5, 5, 1, 1}, {6, 6, 1, 1}},
       {{{6, 6}, 2, 2}}},
      {"below the smallest area",
       Config(1, 20, 10, 5, 1000),
       {{5, 5, 2, 2}, {20, 20, 3, 3}},
       {{{21.5f, 21.5f}, 3, 9}}},
      {"above the largest area", Config(1, 20, 10, 1, 8), {{5, 5, 2, 2}, {20, 20, 3, 3}}, {{{6, 6}, 2, 4}}},
      {"the count",
       Config(1, 20, 2, 1, 1000),
       {{1, 1, 1, 1}, {5, 5, 3, 3}, {10, 10, 2, 2}},
       {{{6.5f, 6.5f}, 3, 9}, {{11, 11}, 2, 4}}},
      {"sizes kept within min and max",
       Config(5, 8, 10, 1, 1000),
       {{0, 0, 1, 1}, {10, 0, 12, 2}},
       {{{16, 1}, 8, 24}, {{0.5f, 0.5f}, 5, 1}}},
      {"a min above the max gives the max", Config(30, 20, 10, 1, 1000), {{3, 3, 2, 2}}, {{{4, 4}, 20, 4}}},
      {"grey below 128 is black",
       Config(1, 20, 10, 1, 1000),
       {{3, 3, 2, 2, 127}, {9, 9, 1, 1, 128}},
       {{{9.5f, 9.5f}, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new detector for each case, since a reused one could pull a glare towards a near one left
    // from the previous case.
    GlareEffect detector(c.config);
    const tamrixcore::VertexStreamPtr stream = detector.GetSmoothBlingBillboard(Map(40, 30, c.rects));
    // Must hold before the loop below indexes the glares by the expected count.
    ASSERT_EQ(detector.GetBlingNum(), static_cast<int>(c.expected.size()));
    ASSERT_TRUE(stream);
    // Only the glares found count as vertices, six apiece, with no padding up to the maximum.
    EXPECT_EQ(stream->GetVertexCount(), c.expected.size() * 6);
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
      EXPECT_FLOAT_EQ(detector.Glares()[k].centre.x, c.expected[k].centre.x) << k;
      EXPECT_FLOAT_EQ(detector.Glares()[k].centre.y, c.expected[k].centre.y) << k;
      EXPECT_FLOAT_EQ(detector.Glares()[k].size, c.expected[k].size) << k;
      EXPECT_EQ(detector.Glares()[k].area, c.expected[k].area) << k;
    }
  }
}

// No glare means a null stream, whether the map is black, the spot is too small or the count is 0,
// so a caller has to be ready for null on ordinary frames too.
TEST(GlareSpots, NothingFoundAnswersNoStream) {
  GlareEffect detector(Config(1, 20, 10, 5, 1000));
  EXPECT_EQ(detector.GetSmoothBlingBillboard(Map(40, 30, {})), nullptr);
  EXPECT_EQ(detector.GetBlingNum(), 0);
  // The spot's area of 4 is just under the minimum of 5.
  EXPECT_EQ(detector.GetSmoothBlingBillboard(Map(40, 30, {{1, 1, 2, 2}})), nullptr) << "too small";
  GlareEffect none(Config(1, 20, 0, 1, 1000));
  EXPECT_EQ(none.GetSmoothBlingBillboard(Map(40, 30, {{1, 1, 2, 2}})), nullptr) << "a count of 0";
  corelib::LogCapture log;
  // Copies a four-channel map and changes only its declared format.
  auto rgb = std::make_shared<PixelStream>(*Map(4, 4, {{0, 0, 2, 2}}));
  rgb->format = tamrixcore::PF_R8G8B8;
  EXPECT_EQ(detector.GetSmoothBlingBillboard(rgb), nullptr);
  EXPECT_EQ(detector.GetSmoothBlingBillboard(nullptr), nullptr);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "GetSmoothBlingBillboard"));
}

// The spot is 6 wide, but the minimum size raises it to 10, so the billboard reaches 5 pixels from
// the centre on each side and is larger than the spot.
TEST(GlareBillboards, SixVerticesAtTheCentroidInTheDocumentedLayout) {
  // A 6 x 6 spot at (10..15, 4..9) of a 40 x 30 map: centre (13, 7), size 10 (the min size).
  GlareEffect detector(Config(10, 20, 10, 1, 1000));
  const tamrixcore::VertexStreamPtr stream = detector.GetSmoothBlingBillboard(Map(40, 30, {{10, 4, 6, 6}}));
  ASSERT_TRUE(stream);
  for (auto a : {tamrixcore::ATTRIBUTE_POSITION, tamrixcore::ATTRIBUTE_COORDNATE0,
                 tamrixcore::ATTRIBUTE_COORDNATE1, tamrixcore::ATTRIBUTE_COORDNATE2}) {
    const auto* attribute = stream->Find(a);
    ASSERT_TRUE(attribute);
    EXPECT_EQ(attribute->givenType, tamrixcore::DT_FLOAT);
    EXPECT_EQ(attribute->storedType, tamrixcore::DT_FLOAT);
    EXPECT_EQ(attribute->components, a == tamrixcore::ATTRIBUTE_POSITION ? 4 : 2);
  }
  // Space is reserved for the full count of 10 glares, 10 * 6 = 60 vertices, although one glare
  // fills only six.
  EXPECT_EQ(stream->ReservedVertices(), 60u);
  const std::vector<float> positions = Values(*stream, tamrixcore::ATTRIBUTE_POSITION);
  const std::vector<float> corners = Values(*stream, tamrixcore::ATTRIBUTE_COORDNATE0);
  const std::vector<float> centres = Values(*stream, tamrixcore::ATTRIBUTE_COORDNATE1);
  const std::vector<float> extras = Values(*stream, tamrixcore::ATTRIBUTE_COORDNATE2);
  // Corners (x, y) in map pixels and in the shape: TL, BL, TR, TR, BL, BR.
  const float left = 8, right = 18, top = 2, bottom = 12;
  // Each row holds x and y in map pixels, then the two texture coordinates of that corner.
  const float expected[6][4] = {{left, top, 0, 0},  {left, bottom, 0, 1}, {right, top, 1, 0},
                                {right, top, 1, 0}, {left, bottom, 0, 1}, {right, bottom, 1, 1}};
  for (int v = 0; v < 6; ++v) {
    SCOPED_TRACE(v);
    // Scales map pixels to -1..1: the left edge gives 8 / 40 * 2 - 1 = -0.6. The next line flips
    // y, so the top edge gives 1 - 2 / 30 * 2, about 0.87.
    EXPECT_FLOAT_EQ(positions[v * 4], expected[v][0] / 40 * 2 - 1);
    EXPECT_FLOAT_EQ(positions[v * 4 + 1], 1 - expected[v][1] / 30 * 2);
    EXPECT_FLOAT_EQ(positions[v * 4 + 2], 0);
    EXPECT_FLOAT_EQ(positions[v * 4 + 3], 1);
    EXPECT_FLOAT_EQ(corners[v * 2], expected[v][2]);
    EXPECT_FLOAT_EQ(corners[v * 2 + 1], expected[v][3]);
    // Centres stay fractions of the map from its top left corner, without the flip used for
    // positions.
    EXPECT_FLOAT_EQ(centres[v * 2], 13.0f / 40);
    EXPECT_FLOAT_EQ(centres[v * 2 + 1], 7.0f / 30);
    EXPECT_FLOAT_EQ(extras[v * 2], 10);
    EXPECT_FLOAT_EQ(extras[v * 2 + 1], 0);
  }
}

// The steps build on each other, as each frame is matched against the glares left by the one
// before. Reordering the calls would change the expected centres.
TEST(GlareSmoothing, AMatchedGlareMovesHalfwayUntilTheDetectorIsMadeAgain) {
  // The minimum size raises these small spots to 8, which makes the matching distance 4.
  const GlareEffectConfig config = Config(8, 20, 10, 1, 1000);
  GlareEffect detector(config);
  ASSERT_TRUE(detector.GetSmoothBlingBillboard(Map(40, 30, {{10, 10, 2, 2}})));
  // The first frame has nothing to match, so the centre is the raw one. The expected centres are
  // whole or half numbers, which float holds exactly, so plain equality works.
  EXPECT_EQ(detector.Glares()[0].centre, maths::vector2(11, 11));
  // Moved by 2 (within half the size 8): halfway from 11 to 13.
  ASSERT_TRUE(detector.GetSmoothBlingBillboard(Map(40, 30, {{12, 10, 2, 2}})));
  EXPECT_EQ(detector.Glares()[0].centre, maths::vector2(12, 11));
  // Moved far (beyond 4 from 12): a new glare, at its own place.
  ASSERT_TRUE(detector.GetSmoothBlingBillboard(Map(40, 30, {{30, 20, 2, 2}})));
  EXPECT_EQ(detector.Glares()[0].centre, maths::vector2(31, 21));
  // Two near glares of the last frame are not both drawn to one: each last glare matches once.
  ASSERT_TRUE(detector.GetSmoothBlingBillboard(Map(40, 30, {{30, 20, 2, 2}, {33, 20, 1, 1}})));
  ASSERT_EQ(detector.GetBlingNum(), 2);
  EXPECT_EQ(detector.Glares()[0].centre, maths::vector2(31, 21));
  // The small spot is about 2.5 from the last glare, near enough to match, but the larger spot has
  // already taken it. Had it matched, it would sit halfway, at (32.25, 20.75).
  EXPECT_EQ(detector.Glares()[1].centre, maths::vector2(33.5f, 20.5f));
  // A detector made again keeps nothing of the last frames.
  GlareEffect again(config);
  ASSERT_TRUE(again.GetSmoothBlingBillboard(Map(40, 30, {{12, 10, 2, 2}})));
  // The same map gave 12 on the second frame above; without a history the centre is the raw 13.
  EXPECT_EQ(again.Glares()[0].centre, maths::vector2(13, 11));
}

// All 180 * 320 = 57600 pixels are connected, so a fill that recursed once per pixel could nest
// that deep.
TEST(GlareSpots, AMapFullOfWhiteIsOneSpotWithoutOverflowingTheStack) {
  // The limits of 500 for size and 1e9 for area lie above this spot's 320 and 57600, so neither
  // clamps nor drops it. The configured frame stays 40 x 30, yet centre and size come out in the
  // map's own pixels.
  GlareEffect detector(Config(1, 500, 1, 1, 1e9f));
  const tamrixcore::VertexStreamPtr stream = detector.GetSmoothBlingBillboard(Map(180, 320, {}, 255));
  ASSERT_TRUE(stream);
  EXPECT_EQ(detector.Glares()[0].area, 180 * 320);
  EXPECT_EQ(detector.Glares()[0].centre, maths::vector2(90, 160));
  EXPECT_FLOAT_EQ(detector.Glares()[0].size, 320);
}

}  // namespace
}  // namespace glimmora::blingeffect
