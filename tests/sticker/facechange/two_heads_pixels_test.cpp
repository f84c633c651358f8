// Face overlays of a version "3.0" package, drawn as the camera entry draws them: overlays of equal
// z share one Sticker sub-layer, and where one overlay's face mesh lies over another's overlay
// outside its own picture, the other's overlay stays as it was drawn: the two heads' overlays, in
// whichever order the faces come, and two overlays of one head.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "sticker/facemesh/face_mesh.h"
#include "sticker/support/entry_pixels.h"
#include "sticker/template/facedefined.h"
#include "testing/gpu_builders.h"

namespace glimmora::sticker::testing {
namespace {

namespace fd = facedefined;

constexpr int kSize = 256;
// Red pictures of 150 x 150 canvas pixels from (x, 650) on the face template, one overlay each of
// z 0: over the right cheek from x = 450, over the left one from x = 166. They show from the first
// frame: the first evaluation of the transitions reads the blink as gone.
std::string PackageWithCheeksAt(const std::vector<int>& xs) {
  std::string makeups, targets;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const std::string name = "cheek" + std::to_string(i);
    makeups += std::string(i ? ", " : "") + R"({"enable": true, "name": ")" + name +
               R"(", "imagePath": "cheek.png", "position": [)" + std::to_string(xs[i]) + ", 650]}";
    targets += std::string(i ? ", " : "") + R"({"targetPart": ")" + name + R"(", "targetState": "playing"})";
  }
  return R"({"version": "3.0", "faceMorph": {"makeups": [)" + makeups +
         R"(]}, "transitions": {"show": {"conditions": [{"triggers": "H.eye_blink.disappear"}], "targets": [)" +
         targets + "]}}}";
}
std::string PackageWithCheekAt(int x) {
  return PackageWithCheeksAt({x});
}

// A face whose landmarks are the template's, facing the camera, about 100 pixels wide, centred on x
// (relative units) at the view's middle height.
std::shared_ptr<detection::faceinfo> TemplateFaceAt(float x) {
  auto face = std::make_shared<detection::faceinfo>(detection::FrameSize(kSize, kSize),
                                                    runtime::Current().Get<detection::FaceFrameSize>());
  const std::vector<maths::vector2> canvas = OffsetTemplatePoints(fd::Template().faceTexPoints, 0, 106);
  constexpr float kScale = 100.0f / 467 * 2 / kSize;  // the outline spans 467 canvas pixels
  for (const maths::vector2& p : canvas)
    face->Keypoint.emplace_back(x + (p.x - 383) * kScale, (647 - p.y) * kScale);  // around the nose tip
  face->PushRotation(0, 0, 0);
  return face;
}

bool IsRed(const gpu::Image& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return p[0] > 150 && p[1] < 90 && p[2] < 90;
}

// The red pixels of a frame.
std::vector<bool> RedOf(const gpu::Image& image) {
  std::vector<bool> red(static_cast<std::size_t>(kSize) * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) red[static_cast<std::size_t>(y) * kSize + x] = IsRed(image, x, y);
  return red;
}

class TwoHeads : public EntryPixels {
 protected:
  void SetUp() override {
    StickerTest::SetUp();
    StartEntry(kSize, kSize);
  }
};

// The faces stand so that each one's outline lies over the other's near cheek: one head's mesh,
// drawn after the other's in their shared sub-layer, lies over the other's overlay.
TEST_F(TwoHeads, EachHeadsOverlayKeepsItsPixelsWhereTheOtherHeadsMeshLiesOverIt) {
  folder.Write("cheek.png", "");
  ASSERT_TRUE(gpu::WritePng(folder / "cheek.png", ::glimmora::testing::Solid(150, 150, 200, 40, 40)));
  const auto left = TemplateFaceAt(-0.25f), right = TemplateFaceAt(0.25f);
  for (const int cheek : {450, 166}) {
    SCOPED_TRACE(cheek == 450 ? "the right cheeks painted" : "the left cheeks painted");
    ASSERT_TRUE(entry->LoadConfig(folder.Write("config.json", PackageWithCheekAt(cheek))));
    Frame({left});
    Settle();
    const std::vector<bool> leftAlone = RedOf(Frame({left}));
    Frame({right});
    const std::vector<bool> rightAlone = RedOf(Frame({right}));
    int leftRed = 0, rightRed = 0;
    for (std::size_t i = 0; i < leftAlone.size(); ++i) leftRed += leftAlone[i], rightRed += rightAlone[i];
    ASSERT_GT(leftRed, 300) << "the left face's cheek is painted";
    ASSERT_GT(rightRed, 300) << "the right face's cheek is painted";
    for (int frame = 0; frame < 4; ++frame) {
      const bool swapped = frame % 2 == 1;
      SCOPED_TRACE(swapped ? "the right face first" : "the left face first");
      const std::vector<bool> both =
          RedOf(Frame(swapped ? detection::FaceList{right, left} : detection::FaceList{left, right}));
      int lostLeft = 0, lostRight = 0;
      for (std::size_t i = 0; i < both.size(); ++i) {
        lostLeft += leftAlone[i] && !both[i];
        lostRight += rightAlone[i] && !both[i];
      }
      EXPECT_EQ(lostLeft, 0) << "pixels of the left face's overlay lost";
      EXPECT_EQ(lostRight, 0) << "pixels of the right face's overlay lost";
    }
    entry->ReleaseResource();
  }
}

// Two overlays of one head with equal z share a sub-layer too, and the second draws over the
// whole face mesh: the first keeps its cheek.
TEST_F(TwoHeads, OverlaysOfEqualZOnOneHeadKeepEachOthersPixels) {
  folder.Write("cheek.png", "");
  ASSERT_TRUE(gpu::WritePng(folder / "cheek.png", ::glimmora::testing::Solid(150, 150, 200, 40, 40)));
  const auto face = TemplateFaceAt(0.0f);
  const auto redWith = [&](const std::string& package) {
    EXPECT_TRUE(entry->LoadConfig(folder.Write("config.json", package)));
    Frame({face});
    Settle();
    const std::vector<bool> red = RedOf(Frame({face}));
    entry->ReleaseResource();
    return red;
  };
  const std::vector<bool> right = redWith(PackageWithCheekAt(450)), left = redWith(PackageWithCheekAt(166));
  const std::vector<bool> both = redWith(PackageWithCheeksAt({450, 166}));
  int painted = 0, lost = 0;
  for (std::size_t i = 0; i < both.size(); ++i) {
    painted += right[i] + left[i];
    lost += (right[i] || left[i]) && !both[i];
  }
  ASSERT_GT(painted, 600) << "both cheeks are painted on their own";
  EXPECT_EQ(lost, 0) << "pixels of the cheeks lost when both overlays draw";
}

}  // namespace
}  // namespace glimmora::sticker::testing
