// Pupil stickers on the GPU device: the iris points the machine-learning service is fed for one
// person go through the iris detector to the manager, and each eye's frame covers its iris on the
// camera picture, while the picture stays elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "detection/segment/faceseg.h"
#include "platform/mlservice/service_feed.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "sticker/pupil/pupil_manager.h"
#include "sticker/support/entry_pixels.h"

namespace glimmora::sticker::testing {
namespace {

constexpr int kWidth = 180, kHeight = 320;
constexpr std::int64_t kNativeIris = 6;  // the service's type of the iris detector
constexpr float kRadius = 24;            // the irises' radius in view pixels

struct Iris {
  float x, y;  // centre in view pixels, y down
};
constexpr Iris kLeft{50, 80}, kRight{130, 80};

// One eye's 19 outline points and its centre, in frame pixels.
void AddEye(mlservice::Points& points, Iris iris) {
  for (int k = 0; k < 19; ++k) {
    const float angle = 6.2831853f * static_cast<float>(k) / 19.0f;
    points.emplace_back(iris.x + kRadius * std::cos(angle), iris.y + kRadius * std::sin(angle));
  }
  points.emplace_back(iris.x, iris.y);
}

class PupilPixels : public EntryPixels {
 protected:
  void TearDown() override {
    if (manager) manager->ReleaseResource();
    EntryPixels::TearDown();
  }
  // The detector registry's frame at the view's size, then the pupils' update, drawn and read back.
  gpu::Image PupilFrame() {
    auto& registry = runtime::Current().Get<detection::faceseg>();
    registry.Initialize(kWidth, kHeight);
    registry.Update(tamrixcore::MakeConstStream(kWidth, kHeight, tamrixcore::PF_R8G8B8A8, 90), 1.0 / 30);
    manager->Update(1.0 / 30);
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
    return device->ReadPixels(gpu->TargetOf(*host)).value_or(gpu::Image{});
  }
  static bool Near(const gpu::Image& image, Iris at, int r, int g, int b) {
    const std::uint8_t* p = image.at(static_cast<int>(at.x), static_cast<int>(at.y));
    return std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
  }

  std::unique_ptr<pupilmanager> manager;
};

TEST_F(PupilPixels, EachEyesFrameCoversItsIrisOverTheCameraPicture) {
  StartEntry(kWidth, kHeight);
  if (!gpu) return;
  WriteFrames("leftEye", 3, 3, ".png", 255);  // green
  std::filesystem::create_directories(folder.path() / "rightEye");
  for (int i = 0; i < 3; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "rightEye/rightEye_%03d.png", i);
    ASSERT_TRUE(gpu::WritePng(folder / name, ::glimmora::testing::Solid(4, 4, 0, 0, 255)));  // blue
  }
  const std::string config = folder / "config.json";
  std::ofstream(config) << R"({"pupil": {
      "left": {"textures_rgb": "leftEye/leftEye_%03d.png", "fps": 10, "loop": true},
      "right": {"textures_rgb": "rightEye/rightEye_%03d.png", "fps": 10, "loop": true}}})";

  mlservice::Points points;
  AddEye(points, kLeft);
  AddEye(points, kRight);
  runtime::Current().Get<mlservice::ServiceFeed>().For(kNativeIris).run = {points, std::nullopt};
  manager = std::make_unique<pupilmanager>(runtime::Current());
  manager->Initialize(camera);
  ASSERT_TRUE(manager->LoadConfig(config));

  PupilFrame();  // the detector starts and the first frames are asked for
  Settle();
  const gpu::Image shown = PupilFrame();
  ASSERT_EQ(shown.width, kWidth);

  // Well inside each iris: its eye's frame; well outside: the grey picture.
  const float inside = kRadius * 0.6f, outside = kRadius * 1.4f;
  for (const auto& [iris, g, b] : {std::tuple{kLeft, 255, 0}, std::tuple{kRight, 0, 255}}) {
    for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, std::pair{inside, 0.0f}, std::pair{-inside, 0.0f},
                                 std::pair{0.0f, inside}, std::pair{0.0f, -inside}}) {
      EXPECT_TRUE(Near(shown, {iris.x + dx, iris.y + dy}, 0, g, b))
          << "inside the iris at " << iris.x << ", " << iris.y << " offset " << dx << ", " << dy;
    }
    for (const auto& [dx, dy] : {std::pair{outside, 0.0f}, std::pair{-outside, 0.0f},
                                 std::pair{0.0f, outside}, std::pair{0.0f, -outside}}) {
      EXPECT_TRUE(Near(shown, {iris.x + dx, iris.y + dy}, 128, 128, 128))
          << "outside the iris at " << iris.x << ", " << iris.y << " offset " << dx << ", " << dy;
    }
  }
  EXPECT_TRUE(Near(shown, {90, 250}, 128, 128, 128)) << "far from the eyes";

  // No face: the pairs are hidden and the picture shows through again.
  runtime::Current().Get<mlservice::ServiceFeed>().For(kNativeIris).run = {mlservice::Points{}, std::nullopt};
  const gpu::Image gone = PupilFrame();
  EXPECT_TRUE(Near(gone, kLeft, 128, 128, 128));
  EXPECT_TRUE(Near(gone, kRight, 128, 128, 128));
}

}  // namespace
}  // namespace glimmora::sticker::testing
