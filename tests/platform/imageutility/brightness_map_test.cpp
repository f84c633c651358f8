// The lip highlight mask on a drawn fixture: a 200 x 120 frame of grey skin (luminance 100) with two
// rectangular lips (luminance 120) and bright spots, the mouth given as 22 points whose polygons
// follow the rectangles' edges, so every count below follows from the rectangles alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/imageutility/image_utility.h"
#include "runtime/runtime.h"

namespace glimmora::imageutility {
namespace {

constexpr int kWidth = 200, kHeight = 120;
// Frame pixels: the upper lip x 40..159, y 40..59; the lower lip x 40..159, y 60..79.
constexpr int kLeft = 40, kRight = 160, kTop = 40, kMiddle = 60, kBottom = 80;
constexpr std::uint8_t kSkin = 100, kLip = 120, kSpot = 250;
// At factor 2 each lip is 60 x 10 mask pixels.
constexpr int kLipPixels = 2 * 60 * 10;

// The share of the lip pixels that makes n of them the highlight (half a pixel more, so that rounding
// of the share cannot lose one).
double Share(double n, int lipPixels = kLipPixels) {
  return (n + 0.5) / lipPixels;
}

struct Frame {
  tamrixcore::PixelStream stream;
  Frame() {
    stream.size = {kWidth, kHeight};
    stream.format = tamrixcore::PF_R8G8B8A8;
    stream.pixels.assign(kWidth * kHeight * 4, 255);
    Fill(0, 0, kWidth, kHeight, kSkin);
    Fill(kLeft, kTop, kRight, kBottom, kLip);
  }
  // Grey pixels x0..x1-1, y0..y1-1.
  void Fill(int x0, int y0, int x1, int y1, std::uint8_t grey) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c) stream.pixels[(y * kWidth + x) * 4 + c] = grey;
  }
};

tamrixcore::PixelStream Mask(int width, int height) {
  tamrixcore::PixelStream mask;
  mask.size = {static_cast<float>(width), static_cast<float>(height)};
  mask.format = tamrixcore::PF_R8G8B8;
  mask.pixels.assign(width * height * 3, 77);
  return mask;
}

// The 22 points of the fixture's mouth, shifted by dx frame pixels: each lip polygon runs along its
// rectangle's edges, the corners at the middle line's ends.
std::vector<double> RectangularMouth(double dx = 0) {
  std::vector<double> p;
  auto put = [&](double x, double y) { p.insert(p.end(), {x + dx, y}); };
  const double xs[5] = {kLeft, kLeft + 30.0, kLeft + 60.0, kLeft + 90.0, kRight};
  put(kLeft, kTop);
  for (int i = 1; i < 4; ++i) put(xs[i], kTop);
  put(kRight, kTop);
  for (int i = 4; i >= 0; --i) put(xs[i], kMiddle);
  put(kLeft, kMiddle);
  for (int i = 1; i < 4; ++i) put(xs[i], kMiddle);
  put(kRight, kMiddle);
  put(kRight, kBottom);
  for (int i = 3; i >= 1; --i) put(xs[i], kBottom);
  put(kLeft, kBottom);
  put(kLeft, kMiddle);
  put(kRight, kMiddle);
  return p;
}

const maths::vector3 kNoThreshold(0.0f, 1.0f, 0.0f);
const maths::vector4 kNoReduce(0.0f);

std::vector<double> ThreeGroups(const std::vector<double>& first) {
  std::vector<double> all = first;
  all.resize(3 * kGroupNumbers, -1.0);
  return all;
}

// The mask value at a mask pixel (red), after checking the three channels agree.
int At(const tamrixcore::PixelStream& mask, int x, int y) {
  const int width = static_cast<int>(mask.size.x);
  const std::uint8_t* p = &mask.pixels[(y * width + x) * 3];
  EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << ", " << y;
  return p[0];
}

// The mask pixels that are set, as (x, y) in row order.
std::vector<std::pair<int, int>> SetPixels(const tamrixcore::PixelStream& mask) {
  std::vector<std::pair<int, int>> set;
  for (int y = 0; y < mask.size.y; ++y)
    for (int x = 0; x < mask.size.x; ++x)
      if (At(mask, x, y) != 0) set.emplace_back(x, y);
  return set;
}

bool InsideLips(int maskX, int maskY, int factor = 2) {
  return maskX >= kLeft / factor && maskX < kRight / factor && maskY >= kTop / factor &&
         maskY < kBottom / factor;
}

TEST(BrightnessMap, TheBrightestShareOfTheLipsIsSetAndNothingElse) {
  Frame frame;
  frame.Fill(100, 64, 104, 68, kSpot);  // 2 x 2 mask pixels inside the lower lip
  frame.Fill(10, 10, 30, 30, 255);      // brighter skin outside the lips
  tamrixcore::PixelStream mask = Mask(100, 60);
  ASSERT_TRUE(ImageUtility::BrightnessMap(frame.stream, mask, ThreeGroups(RectangularMouth()), Share(4), 2, 3,
                                          kNoThreshold, kNoReduce, 0));
  EXPECT_EQ(SetPixels(mask), (std::vector<std::pair<int, int>>{{50, 32}, {51, 32}, {50, 33}, {51, 33}}));
  EXPECT_EQ(At(mask, 50, 32), 255);
}

TEST(BrightnessMap, AShareOfNothingOrAFloorAboveTheSpotSetsNothing) {
  struct Case {
    const char* name;
    double percent;
    maths::vector3 threshold;
  } cases[] = {
      {"percent 0", 0.0, kNoThreshold},
      {"negative percent", -0.5, kNoThreshold},
      {"too few lip pixels for one", 0.4 / kLipPixels, kNoThreshold},
      {"floor above the spot", Share(4), {0.99f, 1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    Frame frame;
    frame.Fill(100, 64, 104, 68, kSpot);
    tamrixcore::PixelStream mask = Mask(100, 60);
    ASSERT_TRUE(ImageUtility::BrightnessMap(frame.stream, mask, ThreeGroups(RectangularMouth()), c.percent, 2,
                                            3, c.threshold, kNoReduce, 0));
    EXPECT_TRUE(SetPixels(mask).empty()) << c.name;
  }
}

TEST(BrightnessMap, TiesThatWouldTakeMoreThanTheShareAreLeftOut) {
  Frame frame;
  frame.Fill(100, 64, 102, 66, 250);  // mask pixel (50, 32)
  frame.Fill(60, 64, 70, 66, 240);    // mask pixels (30..34, 32)
  tamrixcore::PixelStream mask = Mask(100, 60);
  // Three pixels wanted: the brightest one, the five of the next level would make six.
  ASSERT_TRUE(ImageUtility::BrightnessMap(frame.stream, mask, ThreeGroups(RectangularMouth()), Share(3), 2, 3,
                                          kNoThreshold, kNoReduce, 0));
  EXPECT_EQ(SetPixels(mask), (std::vector<std::pair<int, int>>{{50, 32}}));
  // Flat lips have no brightest share.
  Frame flat;
  ASSERT_TRUE(ImageUtility::BrightnessMap(flat.stream, mask, ThreeGroups(RectangularMouth()), 0.2, 2, 3,
                                          kNoThreshold, kNoReduce, 0));
  EXPECT_TRUE(SetPixels(mask).empty());
}

TEST(BrightnessMap, ACapBelowTheLipsTakesTheWholeLipArea) {
  Frame frame;
  tamrixcore::PixelStream mask = Mask(100, 60);
  // A cut-off capped at 0.4 x 255 = 102 lies below every lip pixel (120) and above the skin (100).
  ASSERT_TRUE(ImageUtility::BrightnessMap(frame.stream, mask, ThreeGroups(RectangularMouth()), 0.01, 2, 3,
                                          {0.0f, 0.4f, 0.0f}, kNoReduce, 0));
  const auto set = SetPixels(mask);
  EXPECT_EQ(set.size(), static_cast<std::size_t>(kLipPixels));
  for (const auto& [x, y] : set) EXPECT_TRUE(InsideLips(x, y)) << x << ", " << y;
}

TEST(BrightnessMap, ARampFadesTheStrengthInAboveTheCutOff) {
  Frame frame;
  frame.Fill(100, 64, 102, 66, 250);  // mask pixel (50, 32)
  frame.Fill(102, 64, 104, 66, 200);  // mask pixel (51, 32)
  tamrixcore::PixelStream mask = Mask(100, 60);
  // The cut-off (121, above the plain lip) raised to 200 by the floor; ramp z = 0.2: 51 levels plus one.
  ASSERT_TRUE(ImageUtility::BrightnessMap(frame.stream, mask, ThreeGroups(RectangularMouth()), Share(2), 2, 3,
                                          {200.0f / 255.0f, 1.0f, 0.2f}, kNoReduce, 0));
  EXPECT_EQ(At(mask, 50, 32), std::lround(255.0 * 51.0 / 52.0));
  EXPECT_EQ(At(mask, 51, 32), std::lround(255.0 * 1.0 / 52.0));
  EXPECT_EQ(SetPixels(mask).size(), 2u);
}

TEST(BrightnessMap, TheBlurSpreadsWithinTheLipsOnly) {
  Frame frame;
  frame.Fill(42, 62, 44, 64, kSpot);  // mask pixel (21, 31): next to the lips' left and the skin
  tamrixcore::PixelStream mask = Mask(100, 60);
  ASSERT_TRUE(ImageUtility::BrightnessMap(frame.stream, mask, ThreeGroups(RectangularMouth()), Share(1), 2, 3,
                                          kNoThreshold, kNoReduce, 1));
  // A 3 x 3 box: a ninth of the spot on each neighbour inside the lips.
  EXPECT_EQ(At(mask, 21, 31), std::lround(255.0 / 9));
  EXPECT_EQ(At(mask, 20, 30), std::lround(255.0 / 9));
  EXPECT_EQ(At(mask, 22, 32), std::lround(255.0 / 9));
  for (const auto& [x, y] : SetPixels(mask)) EXPECT_TRUE(InsideLips(x, y)) << x << ", " << y;
  EXPECT_EQ(At(mask, 19, 31), 0) << "the skin beside the spot";
  EXPECT_EQ(SetPixels(mask).size(), 9u);
  // reducepara.w drops what falls below its share.
  ASSERT_TRUE(ImageUtility::BrightnessMap(frame.stream, mask, ThreeGroups(RectangularMouth()), Share(1), 2, 3,
                                          kNoThreshold, {0.0f, 0.0f, 0.0f, 0.2f}, 1));
  EXPECT_TRUE(SetPixels(mask).empty());
}

TEST(BrightnessMap, ShrinkingAndCornerCutsKeepHighlightsAwayFromTheEdges) {
  // One pixel of every lip area below: 750 pixels with a lip halved, 960 with the corners cut, 1200.
  constexpr double kOneOfTheArea = 0.0015;
  struct Case {
    const char* name;
    maths::vector4 reduce;
    bool spotKept;
  } cases[] = {
      {"no reduction", kNoReduce, true},
      // The lower lip drawn half way to its centre (y 35 in mask pixels) leaves y 30..32 out.
      {"lower lip shrunk", {0.0f, 0.5f, 0.0f, 0.0f}, false},
      {"upper lip shrunk only", {0.5f, 0.0f, 0.0f, 0.0f}, true},
      // 0.1 of the 60-pixel mouth from the left corner leaves x 20..25 out.
      {"corners cut", {0.0f, 0.0f, 0.1f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    Frame frame;
    frame.Fill(44, 60, 46, 62, kSpot);  // mask pixel (22, 30)
    tamrixcore::PixelStream mask = Mask(100, 60);
    ASSERT_TRUE(ImageUtility::BrightnessMap(frame.stream, mask, ThreeGroups(RectangularMouth()),
                                            kOneOfTheArea, 2, 3, kNoThreshold, c.reduce, 0));
    EXPECT_EQ(At(mask, 22, 30) == 255, c.spotKept) << c.name;
  }
}

TEST(BrightnessMap, EveryPresentFaceGetsItsOwnHighlightAndAbsentGroupsAreSkipped) {
  Frame frame;
  frame.Fill(0, 0, kWidth, kHeight, kSkin);
  // Face 1's mouth on frame x 0..119 (shifted -40), face 3's on 80..199 (shifted 40), face 2 absent.
  std::vector<double> points(3 * kGroupNumbers, -1.0);
  const std::vector<double> one = RectangularMouth(-40);
  const std::vector<double> three = RectangularMouth(40);
  std::copy(one.begin(), one.end(), points.begin());
  std::copy(three.begin(), three.end(), points.begin() + 2 * kGroupNumbers);
  frame.Fill(0, 40, 200, 80, kLip);
  frame.Fill(10, 64, 12, 66, kSpot);    // face 1's spot: mask pixel (5, 32)
  frame.Fill(180, 44, 182, 46, kSpot);  // face 3's spot: mask pixel (90, 22)
  tamrixcore::PixelStream mask = Mask(100, 60);
  ASSERT_TRUE(
      ImageUtility::BrightnessMap(frame.stream, mask, points, Share(1), 2, 3, kNoThreshold, kNoReduce, 0));
  EXPECT_EQ(SetPixels(mask), (std::vector<std::pair<int, int>>{{90, 22}, {5, 32}}));
  // Told of one group only, face 3 is not read.
  ASSERT_TRUE(
      ImageUtility::BrightnessMap(frame.stream, mask, points, Share(1), 2, 1, kNoThreshold, kNoReduce, 0));
  EXPECT_EQ(SetPixels(mask), (std::vector<std::pair<int, int>>{{5, 32}}));
  // Told of more groups than the list holds, only whole groups are read.
  ASSERT_TRUE(ImageUtility::BrightnessMap(frame.stream, mask, std::span(points).first(kGroupNumbers + 10),
                                          Share(1), 2, 3, kNoThreshold, kNoReduce, 0));
  EXPECT_EQ(SetPixels(mask), (std::vector<std::pair<int, int>>{{5, 32}}));
}

TEST(BrightnessMap, TheMaskCoversTheWholeFrameAtItsOwnSize) {
  Frame frame;
  frame.Fill(100, 64, 104, 68, kSpot);  // one mask pixel at factor 4: (25, 16)
  tamrixcore::PixelStream mask = Mask(50, 30);
  ASSERT_TRUE(ImageUtility::BrightnessMap(frame.stream, mask, ThreeGroups(RectangularMouth()),
                                          Share(1, kLipPixels / 4), 4, 3, kNoThreshold, kNoReduce, 0));
  EXPECT_EQ(SetPixels(mask), (std::vector<std::pair<int, int>>{{25, 16}}));
}

TEST(BrightnessMap, MaskSizesRoundDown) {
  struct Case {
    maths::vector2 frame;
    int factor;
    int width, height;
  } cases[] = {{{720, 1280}, 2, 360, 640},
               {{720, 1280}, 4, 180, 320},
               {{721, 1281}, 2, 360, 640},
               {{3, 3}, 4, 1, 1},
               {{720, 1280}, 0, 720, 1280}};
  for (const Case& c : cases) {
    const MaskSize size = ImageUtility::MaskSizeFor(c.frame, c.factor);
    EXPECT_EQ(size.width, c.width) << c.frame.x << " / " << c.factor;
    EXPECT_EQ(size.height, c.height) << c.frame.y << " / " << c.factor;
  }
}

TEST(BrightnessMap, BadStreamsAndArgumentsAreRefusedWithTheMaskUntouched) {
  std::vector<std::string> errors;
  auto& log = runtime::Current().Get<corelib::ILogSystem>();
  const corelib::LogSink previous = log.SetSink([&](corelib::LogLevel level, std::string_view text) {
    if (level == corelib::LogLevel::Error) errors.emplace_back(text);
  });
  Frame frame;
  tamrixcore::PixelStream broken = frame.stream;
  broken.pixels.resize(10);
  tamrixcore::PixelStream rgba = Mask(100, 60);
  rgba.format = tamrixcore::PF_R8G8B8A8;
  struct Case {
    const char* name;
    const tamrixcore::PixelStream* frame;
    tamrixcore::PixelStream mask;
    int factor, groups;
  } cases[] = {
      {"broken frame", &broken, Mask(100, 60), 2, 3},
      {"four-channel mask", &frame.stream, rgba, 2, 3},
      {"factor 0", &frame.stream, Mask(100, 60), 0, 3},
      {"negative groups", &frame.stream, Mask(100, 60), 2, -1},
  };
  for (Case& c : cases) {
    errors.clear();
    const std::vector<std::uint8_t> before = c.mask.pixels;
    EXPECT_FALSE(ImageUtility::BrightnessMap(*c.frame, c.mask, ThreeGroups(RectangularMouth()), 0.5, c.factor,
                                             c.groups, kNoThreshold, kNoReduce, 0))
        << c.name;
    EXPECT_EQ(c.mask.pixels, before) << c.name;
    EXPECT_EQ(errors.size(), 1u) << c.name;
  }
  // Numbers that are not numbers count as their neutral values.
  tamrixcore::PixelStream mask = Mask(100, 60);
  EXPECT_TRUE(ImageUtility::BrightnessMap(frame.stream, mask, ThreeGroups(RectangularMouth()), NAN, 2, 3,
                                          {NAN, NAN, NAN}, maths::vector4(NAN), 1e30));
  EXPECT_TRUE(SetPixels(mask).empty());
  log.SetSink(previous);
}

}  // namespace
}  // namespace glimmora::imageutility
