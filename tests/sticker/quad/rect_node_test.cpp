// rectnode: the quad's streams as built and changed, and its pixels drawn on the GPU device with the
// 2D sticker materials.
#include "sticker/quad/rect_node.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "sticker/vocabulary/sticker2ddefine.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "testing/runtime_per_test.h"
#include "testing/temp_dir.h"
#include "value/value.h"

namespace glimmora::sticker {
namespace {
using namespace tamrixcore;
namespace s2d = sticker2ddefine;

// Checks a quad on two levels: the numbers in its vertex and index streams, and the pixels that
// reach a render target. The stream tests need no GPU; they build a rectnode with CreateResource,
// move it with ChangeCorners and read the streams back. The pixel tests install the shared GPU
// device, set up a camera and a quad with the same sequence, let the engine's framework draw one
// frame and read the target back. The full clip-space square below is the usual starting shape in
// these tests.
constexpr std::array<float, 8> kClipSquare = {-1, 1, 1, 1, -1, -1, 1, -1};

class QuadTest : public ::testing::Test {
 protected:
  void SetUp() override { render::SetDefaultSceneName("glimmoraScene"); }
  // Asks the current runtime's material system at each use instead of keeping the slot in a
  // static, so a number from one runtime is not carried into another.
  static int Slot(std::string_view name) {
    return runtime::Current().Get<Engine>().GetMaterialSystem().NewParameterSlot(UNIFORM, name);
  }
  // The starting parameters every sticker sets on its quad; its corners are in clip space, so the
  // engine does not cull it by its box.
  static void SetStartParameters(rectnode& quad, double fade) {
    quad.SetCull(false);
    // The identity matrix leaves the corners as given: (-1, 1) stays (-1, 1), so kClipSquare
    // covers the whole target.
    quad.SetParameter(Slot(s2d::MaterialSlots::MatMvp), value::Value(maths::Matrix44(1.0f)));
    quad.SetParameter(Slot(s2d::MaterialSlots::CustomerDepth), value::Value::number(0.0));
    quad.SetParameter(Slot(s2d::MaterialSlots::Fade), value::Value::number(fade));
  }
  // Returns a copy, and an empty list when the stream lacks the attribute, so a missing attribute
  // shows up as a failed comparison instead of a null dereference.
  static std::vector<float> Attribute(const VertexStream& stream, VertexAttribute attribute) {
    const VertexStream::Attribute* found = stream.Find(attribute);
    return found ? found->data : std::vector<float>{};
  }

  // Constructed before SetUp and destroyed after the test body, so the runtime outlives the quads
  // and cameras that are locals of a test.
  glimmora::testing::TestRuntime rt;
  testing::TempDir folder;
};

TEST_F(QuadTest, CornersUvsAndIndicesOfTheQuad) {
  rectnode quad;
  // The layout is expected right after construction, before CreateResource has supplied corners.
  ASSERT_EQ(quad.vertexstream->Attributes().size(), 2u);
  EXPECT_EQ(quad.vertexstream->Attributes()[0].attribute, ATTRIBUTE_POSITION);
  EXPECT_EQ(quad.vertexstream->Attributes()[0].components, 4);
  EXPECT_EQ(quad.vertexstream->Attributes()[0].storedType, DT_HALF_FLOAT);
  EXPECT_EQ(quad.vertexstream->Attributes()[1].attribute, ATTRIBUTE_COORDNATE0);
  EXPECT_EQ(quad.vertexstream->Attributes()[1].components, 2);
  EXPECT_EQ(quad.indicesstream->GetIndicesType(), IT_UINT16);

  // Corners are x, y pairs in the order top left, top right, bottom left, bottom right.
  const std::array<float, 8> corners = {-0.5f, 0.75f, 0.5f, 0.75f, -0.5f, -0.25f, 0.5f, -0.25f};
  ASSERT_TRUE(quad.CreateResource(corners, std::string(s2d::materialPath[0])));
  // Each pair is widened to four components with z 0 and w 1: (-0.5, 0.75) becomes (-0.5, 0.75, 0,
  // 1).
  EXPECT_EQ(
      Attribute(*quad.vertexstream, ATTRIBUTE_POSITION),
      (std::vector<float>{-0.5f, 0.75f, 0, 1, 0.5f, 0.75f, 0, 1, -0.5f, -0.25f, 0, 1, 0.5f, -0.25f, 0, 1}));
  EXPECT_EQ(Attribute(*quad.vertexstream, ATTRIBUTE_COORDNATE0),
            (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}));
  // Both triangles run counter-clockwise with y up and share the diagonal from bottom left (2) to
  // top right (1). Swapping two indices of one triangle would reverse its winding.
  EXPECT_EQ(quad.indicesstream->Indices(), (std::vector<std::uint32_t>{2, 1, 0, 2, 3, 1}));
  ASSERT_NE(quad.render, nullptr);
  EXPECT_EQ(quad.render->GetRenderMode(), RM_TRIANGLES);
  EXPECT_EQ(quad.render->GetVertexStream(), quad.vertexstream);
  EXPECT_EQ(quad.render->GetIndexStream(), quad.indicesstream);
  // Corners can be rewritten after the build, hence dynamic vertices; the triangles keep naming
  // the same four vertices, so their indices can be static.
  EXPECT_EQ(quad.render->GetVertexUsage(), MU_DYNAMIC);
  EXPECT_EQ(quad.render->GetIndexUsage(), MU_STATIC);

  ASSERT_TRUE(quad.ChangeCorners(kClipSquare));
  EXPECT_EQ(Attribute(*quad.vertexstream, ATTRIBUTE_POSITION),
            (std::vector<float>{-1, 1, 0, 1, 1, 1, 0, 1, -1, -1, 0, 1, 1, -1, 0, 1}));
  EXPECT_EQ(Attribute(*quad.vertexstream, ATTRIBUTE_COORDNATE0),
            (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}));
  // The range counts vertices from one: the first corner moved too, so a zero-based range would
  // have to begin at 0.
  EXPECT_EQ(quad.vertexstream->DirtyRange(), (std::pair<std::int64_t, std::int64_t>{1, 4}));
  quad.Destroy();
}

TEST_F(QuadTest, CornerListsOfAnotherLengthAreRefused) {
  corelib::LogCapture log;
  rectnode quad;
  const std::array<float, 6> six = {0, 0, 1, 0, 0, 1};
  EXPECT_FALSE(quad.ChangeCorners(kClipSquare));  // nothing built yet
  EXPECT_FALSE(quad.CreateResource(six, std::string(s2d::materialPath[0])));
  // The length is checked before anything is written, so the refused build leaves no vertices
  // behind.
  EXPECT_EQ(quad.vertexstream->GetVertexCount(), 0u);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "8 corner numbers, got 6"));
  // A refusal does not spoil the node: the same quad can still be built with eight numbers.
  ASSERT_TRUE(quad.CreateResource(kClipSquare, std::string(s2d::materialPath[0])));
  EXPECT_FALSE(quad.ChangeCorners(six));
  quad.Destroy();
}

// The GPU device for one test, taken out again however the test ends.
struct GpuInstalled {
  // The device is borrowed, not owned. A failed ASSERT returns from the test body at once, which
  // is why the matching Uninstall sits in the destructor and not at the end of each test.
  explicit GpuInstalled(gpu::IDevice& device) : gpu(gpu_engine::GpuRenderDevice::Install(device)) {}
  ~GpuInstalled() { gpu_engine::GpuRenderDevice::Uninstall(); }
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
};

// Clamps first, because converting an out-of-range double to a byte is undefined, then adds 0.5 to
// round to nearest: 0.25 gives 63.75 + 0.5 = 64.25, stored as 64.
std::uint8_t Channel(double value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5);
}

// The picture blended over a grey by a blend mode at an opacity, as the sticker materials blend.
gpu::Image Expected(const gpu::Image& picture, double grey, std::int64_t mode, double fade) {
  gpu::Image out = picture;
  for (std::size_t i = 0; i < out.pixels.size(); i += 4)
    for (std::size_t c = 0; c < 3; ++c) {
      const double s = picture.pixels[i + c] / 255.0 * fade;  // premultiplied (the picture is opaque)
      // For a channel of 51 at fade 0.5 over grey 0.25, s is 0.1: Normal gives 0.1 + 0.125 =
      // 0.225, Screen 0.075 + 0.25 = 0.325, and the last branch 0.35. Any mode other than the
      // first two is added, so a case with a new mode needs its own branch here.
      const double result = mode == s2d::blendMode::Normal   ? s + grey * (1 - fade)
                            : mode == s2d::blendMode::Screen ? s * (1 - grey) + grey
                                                             : s + grey;
      out.pixels[i + c] = Channel(result);
      out.pixels[i + 3] = 255;
    }
  return out;
}

TEST_F(QuadTest, ClipSquareQuadShowsItsFrameUprightBlendedByItsMaterial) {
  gpu::GlesDevice* device = testing::SharedDeviceIfAny();
  // Must come before the dereference below, since the device pointer may be null.
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the quad's pixels are");
  // Declared before the cameras and quads, so they are destroyed before the device is uninstalled.
  GpuInstalled installed(*device);
  ASSERT_TRUE(runtime::Current().Get<Engine>().GetFramework().SetResolution({16, 16}));
  // The picture has the target's size, one texel per pixel, so Expected can work pixel by pixel
  // without scaling.
  const gpu::Image picture = testing::Gradient(16, 16);
  const std::string image = folder / "frame.png";
  ASSERT_TRUE(gpu::WritePng(image, picture));
  constexpr double kGrey = 0.25;
  struct Case {
    std::int64_t mode;
    double fade;
    const char* name;
  } cases[] = {{s2d::blendMode::Normal, 1.0, "sticker_quad_normal"},
               {s2d::blendMode::Normal, 0.5, "sticker_quad_normal_half_faded"},
               {s2d::blendMode::Screen, 1.0, "sticker_quad_screen"},
               {s2d::blendMode::LineDodge, 0.5, "sticker_quad_linedodge_half_faded"}};
  // Camera and quad of a case share one number, 40 to 43 over the four cases, and no case reuses
  // another's.
  int sequence = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderTargetPtr target = testing::EngineTarget(16, 16);
    render::CameraNode camera(maths::vector2(16, 16));
    camera.CreateOrthographiProjection(0.1f, 10.0f);
    camera.AttachRenderTarget(target);
    camera.SetSequence(sequence);
    camera.SetClearColor(
        {static_cast<float>(kGrey), static_cast<float>(kGrey), static_cast<float>(kGrey), 1});
    camera.Activate();

    rectnode quad;
    quad.SetSequence(sequence);
    quad.PushTextureMetadata(Slot(s2d::MaterialSlots::Diffuse), image);
    // The material is picked by blend mode; the dereference requires a mode that the path list
    // covers.
    ASSERT_TRUE(quad.CreateResource(kClipSquare, std::string(*s2d::MaterialAt(s2d::materialPath3, c.mode))));
    SetStartParameters(quad, c.fade);

    runtime::Current().Get<Engine>().GetFramework().Draw();
    EXPECT_TRUE(installed.gpu->LastFrameDrawn());
    auto drawn = device->ReadPixels(installed.gpu->TargetOf(*target));
    ASSERT_TRUE(drawn.has_value());
    EXPECT_TRUE(testing::ImagesMatch(*drawn, Expected(picture, kGrey, c.mode, c.fade), 3, c.name));
    // Both are taken down before the next case, so its Draw does not meet this case's camera and
    // quad.
    camera.Destroy();
    quad.Destroy();
    ++sequence;
  }
}

TEST_F(QuadTest, ChangedCornersMoveTheDrawnQuad) {
  gpu::GlesDevice* device = testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the quad's pixels are");
  GpuInstalled installed(*device);
  ASSERT_TRUE(runtime::Current().Get<Engine>().GetFramework().SetResolution({16, 16}));
  const std::string image = folder / "white.png";
  // In a plain white texture every texel is alike, so the pixels tell only where the quad lies.
  ASSERT_TRUE(gpu::WritePng(image, testing::Solid(4, 4, 255, 255, 255)));
  RenderTargetPtr target = testing::EngineTarget(16, 16);
  render::CameraNode camera(maths::vector2(16, 16));
  camera.CreateOrthographiProjection(0.1f, 10.0f);
  camera.AttachRenderTarget(target);
  camera.SetSequence(60);
  camera.SetClearColor({0, 0, 0, 1});
  camera.Activate();
  rectnode quad;
  quad.SetSequence(60);
  quad.PushTextureMetadata(Slot(s2d::MaterialSlots::Diffuse), image);
  ASSERT_TRUE(quad.CreateResource(kClipSquare, std::string(s2d::materialPath[0])));
  SetStartParameters(quad, 1.0);
  EXPECT_TRUE(quad.render->isReady());
  // Clip x 0 falls at (0 + 1) / 2 * 16 = 8, so the quad should cover columns 8 to 15 over the full
  // height.
  const std::array<float, 8> rightHalf = {0, 1, 1, 1, 0, -1, 1, -1};
  ASSERT_TRUE(quad.ChangeCorners(rightHalf));

  runtime::Current().Get<Engine>().GetFramework().Draw();
  auto drawn = device->ReadPixels(installed.gpu->TargetOf(*target));
  ASSERT_TRUE(drawn.has_value());
  // Samples rows 0, 5, 10 and 15, which includes both edges of the target.
  for (int y = 0; y < 16; y += 5)
    for (int x = 0; x < 16; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      // Column 7 has its centre at clip x -0.0625, just outside the quad, and column 8 at 0.0625,
      // just inside.
      EXPECT_EQ(drawn->at(x, y)[0], x < 8 ? 0 : 255);
    }
  camera.Destroy();
  quad.Destroy();
}

}  // namespace
}  // namespace glimmora::sticker
