// Face warps on the heads of the example recording, drawn as the camera entry draws them: a warp's
// circle rides on the head pose, so what the camera picture holds at the circle, as the pose
// module's camera sees the circle, moves as the warp's radius (as large as the head's distance makes
// it there) says: a patch move carries the dot at its centre half a radius to the head's right, a
// radial warp with a profile widens a ring around its centre.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "detection/pose/trans_posture.h"
#include "runtime/runtime.h"
#include "sticker/support/entry_pixels.h"
#include "testing/gpu_builders.h"
#include "warp_entry_json.h"

namespace glimmora::sticker::testing {
namespace {

constexpr int kWidth = 360, kHeight = 640;
// The warps' template-pixel size in the head's frame (metres).
constexpr double kWarpPixel = 0.00028755;
// A circle 120 template pixels across whose box's top-left corner is (323, 587): centred on the
// template's nose tip (383, 647), its centre vertex moved half a radius to the right.
constexpr double kDiameter = 120, kLeft = 323, kTop = 587;
constexpr std::string_view kPackage = R"({"version": 1, "deformations": [{"transfer": true,
  "deformSize": [120], "originRef": {"position": [323, 587]}, "centerOffset": [0.5, 0]}]})";
constexpr double kDotRadius = 2.0;  // view pixels
// The same box for a radial warp anchored on the nose tip (landmark 46: depth 0.0633, not on the
// face's outline, so its radius is 1.15 times the box's), its profile 0.5 (1 - t).
std::string RadialPackage() {
  return R"({"version": 1, "deformations": [{"transfer": false, "deformSize": [120],
    "originRef": {"position": [323, 587], "indices": [46]}, "centerOffset": [0, 0], "radialTable": )" +
         ProfileJson(0.5) + "}]}";
}

// The circle's centre and its moved centre in the head's frame, by the patch move's rules: the box's
// centre from the head origin (385, 700), y turned upwards, 0.05 in front of it.
struct Circle {
  maths::vector3 centre, moved;
};
Circle OnTheHead() {
  const double r = kDiameter * kWarpPixel / 2;
  const maths::vector3 centre(static_cast<float>((kLeft - 385) * kWarpPixel + r),
                              static_cast<float>((700 - kTop) * kWarpPixel - r), 0.05f);
  return {centre, centre + maths::vector3(static_cast<float>(r / 2), 0.0f, 0.0f)};
}

// The radial warp's circle in the head's frame: the box's centre from the head origin, y turned
// upwards, at the depth of its landmark; the point on its rim to the head's right.
Circle RadialOnTheHead() {
  const double r = kDiameter / 2 * kWarpPixel * 1.15;
  const maths::vector3 centre(static_cast<float>((kLeft + kDiameter / 2 - 385) * kWarpPixel),
                              static_cast<float>((700 - kTop - kDiameter / 2) * kWarpPixel), 0.0633f);
  return {centre, centre + maths::vector3(static_cast<float>(r), 0.0f, 0.0f)};
}

// Black, with a white ring of that radius around the point.
gpu::Image RingAround(const maths::vector2& point, double radius) {
  gpu::Image image = ::glimmora::testing::Solid(kWidth, kHeight, 0, 0, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (std::abs(std::hypot(x + 0.5 - point.x, y + 0.5 - point.y) - radius) < 0.75) {
        std::uint8_t* p = image.at(x, y);
        p[0] = p[1] = p[2] = 255;
      }
  return image;
}

// The mean distance of the bright pixels from the point, weighted by their brightness.
double MeanRadius(const gpu::Image& image, const maths::vector2& point) {
  double sum = 0, weight = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const double w = image.at(x, y)[0] / 255.0;
      if (w < 0.2) continue;
      sum += w * std::hypot(x + 0.5 - point.x, y + 0.5 - point.y), weight += w;
    }
  return weight > 0 ? sum / weight : 0;
}

// Black, with a white dot around the point.
gpu::Image DotAt(const maths::vector2& point) {
  gpu::Image image = ::glimmora::testing::Solid(kWidth, kHeight, 0, 0, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (std::hypot(x + 0.5 - point.x, y + 0.5 - point.y) < kDotRadius) {
        std::uint8_t* p = image.at(x, y);
        p[0] = p[1] = p[2] = 255;
      }
  return image;
}

// The centre of the bright pixels.
std::optional<maths::vector2> BrightCentre(const gpu::Image& image) {
  double sx = 0, sy = 0, weight = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const double w = image.at(x, y)[0] / 255.0;
      if (w < 0.2) continue;
      sx += w * (x + 0.5), sy += w * (y + 0.5), weight += w;
    }
  if (weight == 0) return std::nullopt;
  return maths::vector2(static_cast<float>(sx / weight), static_cast<float>(sy / weight));
}

class WarpOnPose : public EntryPixels {
 protected:
  void SetUp() override {
    StickerTest::SetUp();
    StartEntry(kWidth, kHeight);
  }
  // The pose module's posture of the face, as the entry will take it for the frame.
  detection::Posture PoseFor(const detection::FaceList& faces) {
    auto& poses = runtime::Current().Get<detection::transposture>();
    poses.Reset();
    poses.Update(faces, nullptr);
    return PoseOf(0);
  }
};

TEST_F(WarpOnPose, APatchMoveCarriesTheDotAtItsCentreHalfARadiusAcrossTheFace) {
  ASSERT_TRUE(entry->LoadConfig(folder.Write("config.json", kPackage)));
  const PoseCamera view = PoseCamera::ForView(kWidth, kHeight);
  const Circle circle = OnTheHead();
  for (const detection::FaceList& faces : FaceWalk()) {
    const detection::Posture pose = PoseFor(faces);
    const maths::vector2 centre = view.PixelOf(OnHead(pose, circle.centre));
    const maths::vector2 moved = view.PixelOf(OnHead(pose, circle.moved));
    SCOPED_TRACE("the circle's centre at " + std::to_string(centre.x) + ", " + std::to_string(centre.y));
    ASSERT_GT(glm::distance(centre, moved), 6.0f) << "half a radius spans some pixels";
    SetPicture(DotAt(centre));
    const std::optional<maths::vector2> dot = BrightCentre(Frame(faces));
    ASSERT_TRUE(dot);
    // The fan stretches the dot on the side it leaves (by 1.5) and squeezes it on the other (by 0.5),
    // which moves the dot's centre back towards where it came from by 4/(3 pi) of its radius.
    const maths::vector2 expected = moved - (moved - centre) / glm::distance(moved, centre) *
                                                static_cast<float>(4 * kDotRadius / (3 * 3.14159265));
    EXPECT_NEAR(dot->x, expected.x, 1.0);
    EXPECT_NEAR(dot->y, expected.y, 1.0);
  }
}

// The profile 0.5 (1 - t) samples the fraction t (0.5 + 0.5 t) of the radius: a ring at 0.375 of it
// shows at 0.5, with its centre where it was.
TEST_F(WarpOnPose, ARadialWarpWidensTheRingAroundItsCentreByItsProfile) {
  source->videoTexture = std::make_shared<tamrixcore::TextureEntity>();  // the warp renders with a picture
  ASSERT_TRUE(entry->LoadConfig(folder.Write("config.json", RadialPackage())));
  const PoseCamera view = PoseCamera::ForView(kWidth, kHeight);
  const Circle circle = RadialOnTheHead();
  for (const detection::FaceList& faces : FaceWalk()) {
    const detection::Posture pose = PoseFor(faces);
    const maths::vector2 centre = view.PixelOf(OnHead(pose, circle.centre));
    const double radius = glm::distance(centre, view.PixelOf(OnHead(pose, circle.moved)));
    SCOPED_TRACE("the circle's centre at " + std::to_string(centre.x) + ", " + std::to_string(centre.y) +
                 ", its radius " + std::to_string(radius));
    ASSERT_GT(radius, 16.0) << "the ring's move spans some pixels";
    SetPicture(RingAround(centre, 0.375 * radius));
    const gpu::Image drawn = Frame(faces);
    const std::optional<maths::vector2> middle = BrightCentre(drawn);
    ASSERT_TRUE(middle);
    EXPECT_NEAR(middle->x, centre.x, 1.0);
    EXPECT_NEAR(middle->y, centre.y, 1.0);
    EXPECT_NEAR(MeanRadius(drawn, centre), 0.5 * radius, 1.0);
  }
}

}  // namespace
}  // namespace glimmora::sticker::testing
