// A face overlay drawn on the GPU device: a picture authored on the face template, with its eye
// regions marked, lands on the eye landmarks of a recorded face.
#include <gtest/gtest.h>

#include <cmath>

#include "core/json/json_value.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "sticker/facechange/facechange.h"
#include "sticker/facecover/facecover3_new.h"
#include "sticker/facemesh/facecoverpri.h"
#include "sticker/template/facedefined.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker {
namespace {
namespace fd = facedefined;

constexpr int kSize = 128;
// The camera and the overlay are both given this number, so that the camera draws the overlay.
constexpr int kSequence = 40;
// The picture is 154 by 280 pixels, and the entry's imageScale of 5 brings it back to the 770 by
// 1400 template. The two values must change together.
constexpr float kPictureScale = 5;  // canvas pixels per picture pixel
// A mark is 11 picture pixels wide, or 55 on the canvas. With the face scale used below that is
// about 7.6 pixels on the target.
constexpr int kMark = 5;            // half the side of a marked square, picture pixels

// The template picture: transparent, with a red square on landmark 104 and a green one on 105.
gpu::Image MarkedEyes() {
  const int w = static_cast<int>(770 / kPictureScale), h = static_cast<int>(1400 / kPictureScale);
  // Everything starts at zero, alpha included, so only the marks cover what lies beneath.
  gpu::Image image = gpu::MakeImage(w, h, 4, 0);
  const std::vector<maths::vector2> canvas = OffsetTemplatePoints(fd::Template().faceTexPoints, 0, 106);
  const auto mark = [&](maths::vector2 at, int channel) {
    const int cx = static_cast<int>(std::lround(at.x / kPictureScale));
    const int cy = static_cast<int>(std::lround(at.y / kPictureScale));
    for (int y = cy - kMark; y <= cy + kMark; ++y)
      for (int x = cx - kMark; x <= cx + kMark; ++x) {
        // Pixels are stored row by row with four bytes each. Nothing is clipped here, so a marked
        // landmark must lie at least kMark pixels inside the picture.
        std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        p[channel] = 255;
        p[3] = 255;
      }
  };
  mark(canvas[104], 0);
  mark(canvas[105], 1);
  return image;
}

// The recorded face: the template's landmarks turned, scaled and moved into clip space.
struct FaceMap {
  // A canvas point is taken relative to the centre, scaled, flipped, turned by the angle in
  // radians and then shifted. With a scale of 1.3 / 600, a canvas distance of 600 becomes 1.3 in
  // clip space, about 83 pixels of the target.
  maths::vector2 centre;
  float scale, angle;
  maths::vector2 shift;
  maths::vector2 operator()(maths::vector2 canvas) const {
    const maths::vector2 d = (canvas - centre) * scale;
    // The flip comes before the turn, so the angle runs counter-clockwise in clip space, in the
    // same sense as the rotation given to the mesh.
    const maths::vector2 up(d.x, -d.y);  // canvas y runs down, clip y up
    return maths::vector2(std::cos(angle) * up.x - std::sin(angle) * up.y,
                          std::sin(angle) * up.x + std::cos(angle) * up.y) +
           shift;
  }
};

// The centre of the pixels where one channel clearly dominates, in image pixels (row 0 on top).
std::optional<maths::vector2> CentreOf(const gpu::Image& image, int channel) {
  maths::vector2 sum(0.0f);
  int count = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      // Red is compared with green and green with red. The grey background, 64 in all channels,
      // fails the test for brightness, so only marks are counted.
      const int other = channel == 0 ? p[1] : p[0];
      if (p[channel] > 180 && other < 80) {
        // The half moves each sample to the middle of its pixel, matching the continuous
        // coordinates that PixelOf returns.
        sum += maths::vector2(x + 0.5f, y + 0.5f);
        ++count;
      }
    }
  // Without a match there is no centre, and returning here also avoids dividing by zero.
  if (count == 0) return std::nullopt;
  return sum / static_cast<float>(count);
}

maths::vector2 PixelOf(maths::vector2 clip) {
  // Clip (-1, 1) becomes pixel (0, 0) and clip (0, 0) becomes (64, 64). The y axis is turned round
  // because image row 0 is on top.
  return maths::vector2((clip.x * 0.5f + 0.5f) * kSize, (0.5f - clip.y * 0.5f) * kSize);
}

TEST(OverlayPixels, TheMarkedEyesOfTheOverlayLandOnTheFacesEyeLandmarks) {
  render::SetDefaultSceneName("glimmoraScene");
  gpu::GlesDevice* device = ::glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the face overlay's pixels are");
  // Installed only once a device is known to exist. The uninstall at the end comes after the inner
  // block, so the target, camera and manager are gone by then.
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  auto& engine = runtime::Current().Get<tamrixcore::Engine>();
  ASSERT_TRUE(engine.GetFramework().SetResolution({kSize, kSize}));
  ::glimmora::testing::TempDir folder;
  ASSERT_TRUE(gpu::WritePng(folder / "eyes.png", MarkedEyes()));
  ASSERT_TRUE(gpu::WritePng(folder / "grey.png", ::glimmora::testing::Solid(4, 4, 64, 64, 64)));
  {
    auto target = ::glimmora::testing::EngineTarget(kSize, kSize);
    render::CameraNode camera(maths::vector2(kSize, kSize));
    camera.CreateOrthographiProjection(0.1f, 10.0f);
    camera.AttachRenderTarget(target);
    camera.SetSequence(kSequence);
    // A quarter of 255 is about 64, the same grey as grey.png. The corner therefore reads 64
    // whether the clear colour or the picture beneath shows through.
    camera.SetClearColor({0.25f, 0.25f, 0.25f, 1});
    camera.Activate();

    // No camera: the mesh's world transform alone carries the head-model points to clip space.
    facechange3 manager(runtime::Current(), nullptr);
    ParseParameters para;
    para.folder = folder.path().string();
    para.headIndex = 1;
    ASSERT_TRUE(manager.ParseConfig(core::JsonToValue(core::Json::parse(R"({"version": "3.0", "faceMorph": {
      "makeups": [{"enable": true, "name": "eyes", "imagePath": "eyes.png", "position": [0, 0],
                   "imageScale": 5, "tag": "NORMAL"}]}})")),
                                    para));
    const std::vector<maths::vector2> canvas = OffsetTemplatePoints(fd::Template().faceTexPoints, 0, 106);
    maths::vector2 centre(0.0f);
    for (const auto& p : canvas) centre += p / 106.0f;
    // A turn, a scale and an off-centre shift together, so a mapping that ignored one of them
    // would move the marks away from the landmarks.
    const FaceMap map{centre, 1.3f / 600.0f, 0.3f, maths::vector2(0.1f, -0.05f)};
    // Head-model points: from the template frame the same way (scaled up from head-model units).
    const float toClip = map.scale / static_cast<float>(fd::ModelToWorldVal);
    // The template's face centre is where the origin of the head model lies, so its mapped place
    // becomes the position of the mesh.
    const maths::vector2 origin = map(maths::vector2(fd::faceCenter.x, fd::faceCenter.y));
    manager.facecoverpri->SetLocalScale(toClip, toClip, 1);
    // A quaternion holds half the angle: 0.15 here is the map's 0.3 radians about the z axis, with
    // w given first. Changing one means changing the other.
    manager.facecoverpri->SetLocalRotation(maths::Quaternion(std::cos(0.15f), 0, 0, std::sin(0.15f)));
    manager.facecoverpri->SetLocalPosition(origin.x, origin.y, 0);

    auto face = std::make_shared<detection::faceinfo>(detection::FrameSize(kSize, kSize),
                                                      runtime::Current().Get<detection::FaceFrameSize>());
    // The landmarks go through the same map as the mesh transform, so the vertices placed by
    // either way fit together.
    for (const auto& p : canvas) face->Keypoint.push_back(map(p));
    // The overlay has to be set playing before the update, which then hands it the face.
    manager.facechanges[0]->Trigger("playing", EmptyTriggerArgs());
    manager.Update(0.03, HeadState{face, std::nullopt, std::nullopt, nullptr});

    facecover& overlay = *manager.overlays[0];
    overlay.SetSequence(kSequence);
    // The picture beneath the overlay is set by hand, since no other pass supplies one here.
    overlay.render->SetParameter(
        overlay.slots().diffuse,
        value::Value(LoadOverlayTexture(engine.GetResourceSystem(), folder / "grey.png")));
    engine.GetFramework().Draw();
    const gpu::Image drawn = device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
    // A failed read gives an empty image with width 0, so the test stops here before any pixel is
    // used.
    ASSERT_EQ(drawn.width, kSize);

    const auto red = CentreOf(drawn, 0), green = CentreOf(drawn, 1);
    ASSERT_TRUE(red && green);
    // Two pixels is well under the width of a mark, so a mark that merely touches its landmark
    // does not pass.
    EXPECT_LT(glm::distance(*red, PixelOf(face->Keypoint[104])), 2.0f);
    EXPECT_LT(glm::distance(*green, PixelOf(face->Keypoint[105])), 2.0f);
    // Away from the marks the picture is transparent and the picture beneath shows.
    const std::uint8_t* corner = drawn.at(2, 2);
    EXPECT_NEAR(corner[0], 64, 2);
    manager.ReleaseResource();
    camera.Destroy();
  }
  gpu_engine::GpuRenderDevice::Uninstall();
}

}  // namespace
}  // namespace glimmora::sticker

namespace glimmora::sticker {
namespace {

// A colour table of 64 levels a channel (docs/formats.md, "Colour tables") whose every colour has its red
// and blue exchanged.
gpu::Image SwapRedAndBlue() {
  // 512 by 512 pixels hold 8 by 8 tiles of 64, one tile for each level of blue.
  gpu::Image table = gpu::MakeImage(512, 512, 4, 255);
  for (int blue = 0; blue < 64; ++blue)
    for (int green = 0; green < 64; ++green)
      for (int red = 0; red < 64; ++red) {
        // Red runs across a tile and green down it. Blue 10 is in tile column 2 and row 1, so its
        // colours start at x = 128, y = 64.
        const int x = (blue % 8) * 64 + red, y = (blue / 8) * 64 + green;
        std::uint8_t* p = table.pixels.data() + (static_cast<std::size_t>(y) * 512 + x) * 4;
        // Levels 0 to 63 are spread over the whole byte range: 0 stays 0, 32 becomes 130 and 63
        // becomes 255.
        const auto level = [](int l) { return static_cast<std::uint8_t>(std::lround(l * 255.0 / 63.0)); };
        // The stored red is the blue index, and the stored blue below is the red index. Pure red
        // looks up x = 63, y = 0 and finds pure blue.
        p[0] = level(blue);
        p[1] = level(green);
        p[2] = level(red);
      }
  return table;
}

// The overlay's lip table grades what it draws: with the red-blue exchange, the red eye mark comes out
// blue and the green one stays green; without a table it stays red, also after an overlay with one
// was drawn (the overlays share their program).
TEST(OverlayPixels, TheLipTableGradesTheOverlaysPixels) {
  render::SetDefaultSceneName("glimmoraScene");
  gpu::GlesDevice* device = ::glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the lip table's pixels are");
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  auto& engine = runtime::Current().Get<tamrixcore::Engine>();
  ASSERT_TRUE(engine.GetFramework().SetResolution({kSize, kSize}));
  ::glimmora::testing::TempDir folder;
  ASSERT_TRUE(gpu::WritePng(folder / "eyes.png", MarkedEyes()));
  ASSERT_TRUE(gpu::WritePng(folder / "swap.png", SwapRedAndBlue()));
  ASSERT_TRUE(gpu::WritePng(folder / "grey.png", ::glimmora::testing::Solid(4, 4, 64, 64, 64)));
  // The last pass repeats the first after a table has been in use, so it shows whether the table's
  // setting stays behind in the shared program.
  for (const bool withTable : {false, true, false}) {
    SCOPED_TRACE(withTable ? "with the table" : "without");
    // The target, camera and manager are made anew in each pass, so no pixels or overlays carry
    // over.
    auto target = ::glimmora::testing::EngineTarget(kSize, kSize);
    render::CameraNode camera(maths::vector2(kSize, kSize));
    camera.CreateOrthographiProjection(0.1f, 10.0f);
    camera.AttachRenderTarget(target);
    camera.SetSequence(kSequence);
    camera.SetClearColor({0.25f, 0.25f, 0.25f, 1});
    camera.Activate();
    facechange3 manager(runtime::Current(), nullptr);
    ParseParameters para;
    para.folder = folder.path().string();
    para.headIndex = 1;
    // The text is added inside the entry, before its closing brace, so it has to begin with a
    // comma.
    const std::string table = withTable ? R"(, "lipTablePath": "swap.png")" : "";
    ASSERT_TRUE(manager.ParseConfig(
        core::JsonToValue(core::Json::parse(R"({"version": "3.0", "faceMorph": {"makeups": [{"enable": true,
          "name": "eyes", "imagePath": "eyes.png", "position": [0, 0], "imageScale": 5, "tag": "NORMAL")" +
                                            table + "}]}}")),
        para));
    const std::vector<maths::vector2> canvas = OffsetTemplatePoints(fd::Template().faceTexPoints, 0, 106);
    maths::vector2 centre(0.0f);
    for (const auto& p : canvas) centre += p / 106.0f;
    // No turn and no shift this time: the colours matter here, not the placement. The mesh
    // therefore needs no rotation below.
    const FaceMap map{centre, 1.3f / 600.0f, 0.0f, maths::vector2(0.0f, 0.0f)};
    const float toClip = map.scale / static_cast<float>(fd::ModelToWorldVal);
    const maths::vector2 origin = map(maths::vector2(fd::faceCenter.x, fd::faceCenter.y));
    manager.facecoverpri->SetLocalScale(toClip, toClip, 1);
    manager.facecoverpri->SetLocalPosition(origin.x, origin.y, 0);
    auto face = std::make_shared<detection::faceinfo>(detection::FrameSize(kSize, kSize),
                                                      runtime::Current().Get<detection::FaceFrameSize>());
    for (const auto& p : canvas) face->Keypoint.push_back(map(p));
    manager.facechanges[0]->Trigger("playing", EmptyTriggerArgs());
    manager.Update(0.03, HeadState{face, std::nullopt, std::nullopt, nullptr});
    facecover& overlay = *manager.overlays[0];
    overlay.SetSequence(kSequence);
    overlay.render->SetParameter(
        overlay.slots().diffuse,
        value::Value(LoadOverlayTexture(engine.GetResourceSystem(), folder / "grey.png")));
    engine.GetFramework().Draw();
    const gpu::Image drawn = device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
    ASSERT_EQ(drawn.width, kSize);
    const maths::vector2 right = PixelOf(face->Keypoint[104]), left = PixelOf(face->Keypoint[105]);
    // One pixel at the landmark is enough, because the mark reaches more than three pixels to each
    // side and rounding down stays within it.
    const std::uint8_t* mark = drawn.at(static_cast<int>(right.x), static_cast<int>(right.y));
    if (withTable) {
      EXPECT_GT(mark[2], 200) << "the red mark is blue";
      EXPECT_LT(mark[0], 60);
    } else {
      EXPECT_GT(mark[0], 200) << "the red mark stays red";
      EXPECT_LT(mark[2], 60);
    }
    const std::uint8_t* other = drawn.at(static_cast<int>(left.x), static_cast<int>(left.y));
    // The exchange leaves green as it is, so this holds in all three passes and shows that the
    // table is looked up by colour and does not tint everything.
    EXPECT_GT(other[1], 200) << "green stays green";
    // Released inside the loop, so the next pass starts without this overlay.
    manager.ReleaseResource();
    camera.Destroy();
  }
  gpu_engine::GpuRenderDevice::Uninstall();
}

}  // namespace
}  // namespace glimmora::sticker
