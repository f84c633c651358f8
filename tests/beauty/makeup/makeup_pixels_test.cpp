// Lipstick drawn on the GPU device through the makeup loader: a face made from the face template by
// a known map (landmarks and extra landmarks alike), a lips picture authored on the template's
// canvas, a lip table; the render queue draws the "MakeUp" layer over a grey camera picture into the
// host's target, which is read back and compared with the map's prediction.
#include <gtest/gtest.h>

#include <cmath>

#include "beauty/makeup_loader.h"
#include "core/json/json_value.h"
#include "detection/pose/trans_posture.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/facemesh/face_mesh.h"
#include "sticker/support/scripted_source.h"
#include "sticker/template/facedefined.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::beauty {
namespace {
namespace fd = sticker::facedefined;

// Used for the render target, the view and the face frame alike; the prediction in FaceMap::Pixel
// holds only while they agree.
constexpr int kSize = 160;
constexpr int kGrey = 128;
// The "imageScale" in kLips carries the same 2, so a change here has to be made there as well.
constexpr int kPictureScale = 2;  // canvas pixels per picture pixel
const std::array<int, 3> kLipColour = {200, 40, 80};

// The lip table's grade and the colour it gives the lips.
maths::vector3 Deepen(maths::vector3 c) {
  // Red passes unchanged. The lip colour 200, 40, 80 becomes 200, 22, 56, so a table that is
  // ignored or has its channels swapped misses the tolerance of 4.
  return {c.x, 0.55f * c.y, 0.7f * c.z};
}

// The outer lip line (landmarks 84 to 95) and the mouth's opening (the inner lip line, 96 to 103),
// which the face mesh leaves open.
std::vector<maths::vector2> CanvasLandmarks(std::size_t first, std::size_t end) {
  const std::vector<maths::vector2> canvas =
      sticker::OffsetTemplatePoints(fd::Template().faceTexPoints, 0, 106);
  // The end is exclusive: 84 to 96 yields the 12 outer points and 96 to 104 the 8 inner ones.
  return std::vector<maths::vector2>(canvas.begin() + first, canvas.begin() + end);
}
std::vector<maths::vector2> CanvasLips() {
  return CanvasLandmarks(84, 96);
}
std::vector<maths::vector2> CanvasMouth() {
  return CanvasLandmarks(96, 104);
}

// Even-odd rule: a horizontal ray runs from p to the right and each edge it crosses flips the
// answer, so an odd number of crossings means inside.
bool Inside(maths::vector2 p, const std::vector<maths::vector2>& poly) {
  bool in = false;
  // j trails i and starts at the last point, which brings in the closing edge. The division is
  // safe from zero because the first condition lets through only edges whose ends lie on different
  // sides of p, and thus differ in y.
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < poly[i].x + (p.y - poly[i].y) * (poly[j].x - poly[i].x) / (poly[j].y - poly[i].y))
      in = !in;
  return in;
}

float DistanceToEdges(maths::vector2 p, const std::vector<maths::vector2>& poly) {
  float best = 1e9f;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const maths::vector2 a = poly[j], b = poly[i];
    // t is where p projects onto the edge, 0 at a and 1 at b. Clamping makes an end point the
    // nearest one when the projection falls outside the edge. Neighbouring points must differ, as
    // the squared edge length is the divisor.
    const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    best = std::min(best, glm::distance(p, a + t * (b - a)));
  }
  return best;
}

// The lips picture at half the canvas size: the lip colour, opaque, inside the outer lip polygon.
gpu::Image LipsPicture() {
  const int w = static_cast<int>(fd::Template().cavasSize.width) / kPictureScale;
  const int h = static_cast<int>(fd::Template().cavasSize.height) / kPictureScale;
  // All zero to begin with, so whatever lies outside the lip polygon stays fully transparent.
  gpu::Image image = gpu::MakeImage(w, h, 4, 0);
  const std::vector<maths::vector2> lips = CanvasLips();
  // Each picture pixel is judged by its centre on the canvas: pixel (10, 20) is looked up at (21,
  // 41).
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (Inside(maths::vector2((x + 0.5f) * kPictureScale, (y + 0.5f) * kPictureScale), lips)) {
        std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(kLipColour[c]);
        p[3] = 255;
      }
  return image;
}

// A 512 x 512 colour table of 64 levels a channel with the grade.
gpu::Image DeepeningTable() {
  // Filled with 255 so that alpha needs no writing; the loops below set the three colour channels
  // alone.
  gpu::Image table = gpu::MakeImage(512, 512, 4, 255);
  for (int blue = 0; blue < 64; ++blue)
    for (int green = 0; green < 64; ++green)
      for (int red = 0; red < 64; ++red) {
        // The table is 8 by 8 tiles of 64 by 64. Blue picks the tile, red runs across it and green
        // down. Blue 10 is tile column 2, row 1, so its entries start at x = 128, y = 64.
        const int x = (blue % 8) * 64 + red, y = (blue / 8) * 64 + green;
        // Dividing by 63 and not 64 makes the last level exactly 1.0, so full white stays on the
        // table.
        const maths::vector3 graded = Deepen(maths::vector3(red, green, blue) / 63.0f);
        std::uint8_t* p = table.pixels.data() + (static_cast<std::size_t>(y) * 512 + x) * 4;
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::lround(graded[c] * 255.0f));
      }
  return table;
}

// Canvas pixels to relative view coordinates (y up): scaled about the landmarks' centre.
struct FaceMap {
  maths::vector2 centre;
  float scale;
  maths::vector2 operator()(maths::vector2 canvas) const {
    const maths::vector2 d = (canvas - centre) * scale;
    // The canvas counts y downwards and the view upwards, hence the sign.
    return {d.x, -d.y};
  }
  // Where a canvas point lands in the picture read back. The relative range -1 to 1 becomes 0 to
  // 160, so the centre (0, 0) is pixel (80, 80). y is flipped a second time because picture rows
  // run downwards.
  maths::vector2 Pixel(maths::vector2 canvas) const {
    const maths::vector2 r = (*this)(canvas);
    return {(r.x * 0.5f + 0.5f) * kSize, (0.5f - r.y * 0.5f) * kSize};
  }
};

// Both landmark sets go through the same map. If they disagreed, the mesh would no longer follow
// the lip lines that the expected pixels are computed from.
std::shared_ptr<detection::faceinfo> TemplateFace(const FaceMap& map) {
  auto face = std::make_shared<detection::faceinfo>(detection::FrameSize(kSize, kSize),
                                                    runtime::Current().Get<detection::FaceFrameSize>());
  for (const auto& p : sticker::OffsetTemplatePoints(fd::Template().faceTexPoints, 0, 106))
    face->Keypoint.push_back(map(p));
  const auto detail = sticker::OffsetTemplatePoints(fd::Template().faceTexPointsExt2, 0, 182);
  // The first 48 of the 182 detail points are left out, so 134 are passed on as extra landmarks.
  for (std::size_t i = 48; i < detail.size(); ++i) face->ExtraKeypoint.push_back(map(detail[i]));
  face->PushRotation(0, 0, 0);
  return face;
}

// The overlay is not playing by itself: the "show" transition starts it when a face appears. The
// picture and table names must match the files the test writes next to the config.
constexpr std::string_view kLips = R"({"version": "3.0",
  "faceMorph": {"makeups": [{"enable": true, "name": "lips", "tag": "NORMAL", "imagePath": "lips.png",
    "position": [0, 0], "imageScale": 2, "original_image_size": [385, 700], "zPosition": 0,
    "lipTablePath": "table.png"}]},
  "transitions": {"show": {"conditions": [{"preState": "", "triggers": "H.face.appear"}],
    "targets": [{"targetPart": "lips", "targetState": "playing"}]}}})";

TEST(MakeupPixels, LipstickTintsTheLipsAtItsStrengthAndNothingElse) {
  render::SetDefaultSceneName("glimmoraScene");
  gpu::GlesDevice* device = ::glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the lipstick's pixels are");
  // Installed before any scene object is made and uninstalled after the inner block has closed, so
  // the camera, textures and loader are gone by the time the device is taken away.
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  auto& engine = runtime::Current().Get<tamrixcore::Engine>();
  ASSERT_TRUE(engine.GetFramework().SetResolution({kSize, kSize}));
  ::glimmora::testing::TempDir folder;
  // Both pictures have to be on disk before LoadMakeup, which is given a path in the same folder.
  ASSERT_TRUE(gpu::WritePng(folder / "lips.png", LipsPicture()));
  ASSERT_TRUE(gpu::WritePng(folder / "table.png", DeepeningTable()));
  {
    auto camera = std::make_shared<render::CameraNode>();
    camera->CreateRealCameraProjection(0.01f, 20.0f);
    camera->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    camera->Recalculate();
    auto& queue = runtime::Current().Get<render::RenderQueue>();
    queue.Initialize(camera);
    ASSERT_TRUE(queue.Activate("Output"));
    // Lipstick is drawn in the "MakeUp" layer, so that layer has to be active next to the output.
    ASSERT_TRUE(queue.Activate("MakeUp"));
    auto host = ::glimmora::testing::EngineTarget(kSize, kSize);
    queue.SetOutputRenderTarget(host, host->GetAttachment(tamrixcore::TA_COLOR_0));
    auto picture = std::make_shared<render::QuadNode>();
    picture->CreateResource("comm:documents/material/imageblit_forward.material");
    picture->SetCull(false);
    // The camera sits at the origin looking along -z, so the picture lies one unit in front of it.
    // It has to fill the view, since the pixel loop expects grey everywhere off the lips.
    picture->SetLocalPosition(0.0f, 0.0f, -1.0f);
    picture->SetLocalScale(0.5f, 0.5f, 1.0f);
    const gpu::Image grey = ::glimmora::testing::Solid(4, 4, kGrey, kGrey, kGrey);
    auto texture = std::make_shared<tamrixcore::TextureEntity>();
    texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
        tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
        tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST, maths::vector2(4, 4), grey.pixels));
    texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    texture->CreateResource();
    picture->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(texture));
    ASSERT_TRUE(queue.Prev(picture));
    auto source = sticker::testing::ScriptedSource::Install();
    // The pose module learns the same 160 by 160 view as the target; otherwise the face would be
    // projected for another size.
    runtime::Current().Get<detection::transposture>().OnResizeView(kSize, kSize);

    glimmora_makeup makeup(runtime::Current());
    const value::TablePtr config = core::JsonToValue(core::Json::parse(kLips)).asTable();
    ASSERT_TRUE(makeup.LoadMakeup(3, folder / "lips.json", config, camera));

    maths::vector2 centre(0.0f);
    const auto canvas = sticker::OffsetTemplatePoints(fd::Template().faceTexPoints, 0, 106);
    // Dividing each point by 106 before adding gives the mean of the landmarks.
    for (const auto& p : canvas) centre += p / 106.0f;
    // The canvas width spans 3 relative units while the view spans 2. That is 240 pixels on a 160
    // pixel target: the face is enlarged so that the lips cover enough pixels to count.
    const FaceMap map{centre, 3.0f / static_cast<float>(fd::Template().cavasSize.width)};
    source->faces = {TemplateFace(map)};
    // One complete frame in fixed order: the pose module is reset, the loader updated, the queue
    // drawn, the target read back. A failed read yields an empty image, which the width check
    // after the call reports.
    const auto frame = [&] {
      runtime::Current().Get<detection::transposture>().Reset();
      makeup.Update(1.0 / 30);
      engine.GetFramework().Draw();
      return device->ReadPixels(gpu->TargetOf(*host)).value_or(gpu::Image{});
    };

    std::vector<maths::vector2> lips, mouth;
    for (const auto& p : CanvasLips()) lips.push_back(map.Pixel(p));
    for (const auto& p : CanvasMouth()) mouth.push_back(map.Pixel(p));
    // The table works on the picture's colour before the strength blends it with the grey, so the
    // grade is applied to the lip colour alone.
    const maths::vector3 lipColour =
        Deepen(maths::vector3(kLipColour[0], kLipColour[1], kLipColour[2]) / 255.0f);
    // At 1.0 the lips show the graded colour itself. At 0.5 they lie halfway to grey: 164, 75, 92
    // from 200, 22, 56 and 128.
    for (const double strength : {1.0, 0.5}) {
      SCOPED_TRACE(strength);
      makeup.SetMakeupStrength(strength, 3);
      frame();  // the face appears: its transition starts the lips, drawn from the next frame
      const gpu::Image drawn = frame();
      ASSERT_EQ(drawn.width, kSize);
      int onLips = 0;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          const maths::vector2 at(x + 0.5f, y + 0.5f);
          // Pixels within 1.5 of either lip line are passed over, as an edge may mix both colours
          // there and has no single predicted value.
          if (DistanceToEdges(at, lips) < 1.5f || DistanceToEdges(at, mouth) < 1.5f) continue;
          // The mouth opening counts as outside, so it has to show the untouched grey like the
          // rest of the face.
          const bool inside = Inside(at, lips) && !Inside(at, mouth);
          const std::uint8_t* p = drawn.at(x, y);
          for (int c = 0; c < 3; ++c) {
            const double expected = inside ? kGrey * (1 - strength) + lipColour[c] * 255.0 * strength
                                           : static_cast<double>(kGrey);
            ASSERT_NEAR(p[c], expected, 4) << (inside ? "lips" : "elsewhere") << " at " << x << "," << y;
          }
          onLips += inside ? 1 : 0;
        }
      // Guards against an empty comparison: if no pixel counted as lips, the loop would pass on
      // grey alone.
      EXPECT_GT(onLips, 150);
    }
    // The loader lets go of its type before the picture and camera are destroyed, and all of it
    // happens while the device is still installed.
    makeup.ReleaseMakeup(3);
    picture->Destroy();
    camera->Destroy();
  }
  gpu_engine::GpuRenderDevice::Uninstall();
}

}  // namespace
}  // namespace glimmora::beauty
