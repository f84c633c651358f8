// The example 3D sticker package (examples/sticker3d) on the heads of the example recording, drawn as
// the camera entry draws it: the hat's pixels cover what its cone, placed by the head pose and seen
// by the pose module's camera, covers, so the hat is as large as the head's distance makes it and
// sits and turns where the head does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sticker/support/entry_pixels.h"

namespace glimmora::sticker::testing {
namespace {

constexpr int kWidth = 360, kHeight = 640;
const std::string kPackage = std::string(GLIMMORA_EXAMPLES_DIR) + "/sticker3d/config.json";

// The hat as tools/authoring/sticker3d_model.py writes it, in the head's frame (metres): a cone
// without a base whose rim, 9 cm in radius and drawn as 32 segments, lies 8 cm above the eye line
// around (0, 0.08, -0.075), its tip 18 cm above the rim; each segment is one triangle (rim point,
// the next rim point, the tip), counter-clockwise seen from outside.
using Triangle = std::array<maths::vector3, 3>;
std::vector<Triangle> HatTriangles() {
  const maths::vector3 tip(0.0f, 0.26f, -0.075f);
  const auto rim = [](int s) {
    const double phi = 2 * 3.14159265358979 * s / 32;
    return maths::vector3(static_cast<float>(0.09 * std::sin(phi)), 0.08f,
                          static_cast<float>(-0.075 + 0.09 * std::cos(phi)));
  };
  std::vector<Triangle> triangles;
  for (int s = 0; s < 32; ++s) triangles.push_back({rim(s), rim(s + 1), tip});
  return triangles;
}

// The hat's triangles facing the camera, on the view (its material draws no back faces: seen from
// below, the inside of the far side is not drawn).
using Flat = std::array<maths::vector2, 3>;
std::vector<Flat> SeenTriangles(const detection::Posture& pose, const PoseCamera& view) {
  std::vector<Flat> seen;
  for (const Triangle& triangle : HatTriangles()) {
    Triangle placed;
    for (std::size_t i = 0; i < 3; ++i) placed[i] = OnHead(pose, triangle[i]);
    const maths::vector3 normal = glm::cross(placed[1] - placed[0], placed[2] - placed[0]);
    if (glm::dot(normal, -placed[0]) <= 0) continue;  // the camera is at the origin
    seen.push_back({view.PixelOf(placed[0]), view.PixelOf(placed[1]), view.PixelOf(placed[2])});
  }
  return seen;
}

bool Inside(const Flat& t, const maths::vector2& p) {
  const auto side = [&](const maths::vector2& a, const maths::vector2& b) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  };
  const float d0 = side(t[0], t[1]), d1 = side(t[1], t[2]), d2 = side(t[2], t[0]);
  return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

// Whether the point lies on the hat as the triangles draw it.
bool OnHat(const std::vector<Flat>& hat, const maths::vector2& p) {
  return std::any_of(hat.begin(), hat.end(), [&](const Flat& t) { return Inside(t, p); });
}

// How many of the points around p, at that distance, lie on the hat (of 8), and p itself.
int AroundOnHat(const std::vector<Flat>& hat, const maths::vector2& p, float distance) {
  int on = 0;
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i * 3.14159265 / 4);
    on += OnHat(hat, p + distance * maths::vector2(std::cos(a), std::sin(a)));
  }
  return on;
}

bool IsGold(const gpu::Image& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return p[0] - p[2] >= 40;  // over the grey picture
}

class HatOnPose : public EntryPixels {
 protected:
  void SetUp() override {
    StickerTest::SetUp();
    StartEntry(kWidth, kHeight);
  }
};

// Every gold pixel lies within the tolerance of the hat's triangles, and every pixel deeper inside
// them than the tolerance is gold.
TEST_F(HatOnPose, TheHatCoversWhatItsConeCoversOnTheHead) {
  ASSERT_TRUE(entry->LoadConfig(kPackage));
  const PoseCamera view = PoseCamera::ForView(kWidth, kHeight);
  constexpr float kTolerance = 1.5f;  // pixels
  for (const detection::FaceList& faces : FaceWalk()) {
    const gpu::Image drawn = Frame(faces);
    ASSERT_EQ(drawn.width, kWidth);
    const std::vector<Flat> hat = SeenTriangles(PoseOf(0), view);
    maths::vector2 low(1e9f), high(-1e9f);  // the triangles' box, where the point tests are needed
    for (const Flat& t : hat)
      for (const maths::vector2& p : t) low = glm::min(low, p), high = glm::max(high, p);
    int gold = 0, stray = 0, missing = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const maths::vector2 centre(x + 0.5f, y + 0.5f);
        const bool isGold = IsGold(drawn, x, y);
        gold += isGold;
        if (glm::any(glm::lessThan(centre, low - kTolerance)) ||
            glm::any(glm::greaterThan(centre, high + kTolerance))) {
          stray += isGold;
          continue;
        }
        if (isGold && !OnHat(hat, centre) && AroundOnHat(hat, centre, kTolerance) == 0) ++stray;
        if (!isGold && OnHat(hat, centre) && AroundOnHat(hat, centre, kTolerance) == 8) ++missing;
      }
    const maths::vector2 tip = hat.empty() ? maths::vector2(0.0f) : hat.front()[2];
    SCOPED_TRACE("the hat's tip predicted at " + std::to_string(tip.x) + ", " + std::to_string(tip.y));
    EXPECT_GT(gold, 1000);
    EXPECT_EQ(stray, 0) << "gold pixels off the hat";
    EXPECT_EQ(missing, 0) << "pixels of the hat left out";
  }
}

}  // namespace
}  // namespace glimmora::sticker::testing
