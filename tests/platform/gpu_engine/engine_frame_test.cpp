// The engine's scenes drawn on the GPU device, read back as pixels: cameras in sequence order,
// culling by sequence and layer mask, clear colours and flags, targets attached last or the output,
// textures of every source, and post-effect chains run through their host and context.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <fstream>
#include <functional>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/gpu_materials.h"
#include "testing/host_gl.h"
#include "testing/image_compare.h"

namespace glimmora::gpu_engine {
namespace {

using tamrixcore::CameraPtr;
using tamrixcore::RenderPtr;
using tamrixcore::RenderTargetPtr;
using testing::PixelText;

using testing::kBlit;
using testing::kFlat;

// Builds small scenes out of cameras, quads and post effects, draws frames of them on the shared
// GPU device and compares the pixels read back with expected colours or pictures. The fixture
// supplies a freshly reset engine with the render device installed and an empty scene; a test
// fills that scene, calls Draw, then looks at a target through Read or At. Slot turns a uniform's
// name into the number under which a texture is pushed to a material and fetched again. Effect
// tests register a factory with the render device, and the effects it makes report back through
// objects the test owns.
int Slot(std::string_view name) {
  return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, name);
}

// engine_ is bound when the fixture is constructed, whereas SetUp and TearDown ask for the current
// runtime's engine at each call. The same runtime therefore has to be current from construction to
// TearDown, or the tests would fill one engine while another is reset.
class EngineOnGpu : public ::testing::Test {
 protected:
  // The reset comes first so that nothing of an earlier test is left in the engine. The resolution
  // is set once the render device is installed, and the default output takes its size from it: 32
  // x 32 unless a test changes it. If the assertion fails, gtest does not run the test body.
  void SetUp() override {
    runtime::Current().Get<tamrixcore::Engine>().Reset();
    gpu_ = GpuRenderDevice::Install(testing::SharedDevice());
    ASSERT_TRUE(engine_.GetFramework().SetResolution({32, 32}));
    scene_ = engine_.GetSceneManager().CreateScene("gpu");
  }
  // The engine is reset while the render device is still installed, and gpu_ is let go last, so
  // the render device stays alive through Uninstall. Tests that uninstall it themselves install it
  // again before they end.
  void TearDown() override {
    runtime::Current().Get<tamrixcore::Engine>().Reset();
    GpuRenderDevice::Uninstall();
    gpu_.reset();
  }

  // An orthographic camera one unit in front of the z = 0 plane, whose view spans [-1, 1].
  CameraPtr NewCamera(std::string name, int sequence, bool culling, const RenderTargetPtr& target = nullptr) {
    return testing::OrthoCamera(scene_, std::move(name), sequence, culling, target);
  }

  // A quad over x0..x1 (clip units) and the whole height, at z = 0.
  RenderPtr NewQuad(const char* material, int sequence, float x0 = -1.0f, float x1 = 1.0f, bool flip = false,
                    bool builds = true) {
    RenderPtr render = testing::QuadRender(scene_, material, flip);
    auto transform =
        render->GetHostNode()->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
    // Centre and half width of the span: x0 = -1 and x1 = 0 give position -0.5 and scale 0.5, the
    // left half of the view. The defaults give position 0 and scale 1, the whole view.
    transform->SetLocalPosition({(x0 + x1) / 2.0f, 0.0f, 0.0f});
    transform->SetLocalScale({(x1 - x0) / 2.0f, 1.0f, 1.0f});
    // A caller that expects the build to fail passes builds = false. The check does not stop the
    // test, so the render is returned in both cases and can still be given parameters.
    EXPECT_EQ(render->CreateResource(), builds);
    render->SetSequence(sequence);
    return render;
  }
  // A quad of one colour, which makes the expected pixel easy to name: with the view cleared to
  // something else, the colour alone tells which render reached a pixel.
  RenderPtr FlatQuad(maths::vector4 colour, int sequence, float x0 = -1.0f, float x1 = 1.0f) {
    RenderPtr render = NewQuad(kFlat, sequence, x0, x1);
    render->SetParameter("FLAT_COLOR", value::Value(colour));
    return render;
  }

  // The viewport is (x, y, width, height) in pixels from the bottom-left corner of the target.
  // Without one, a camera draws into the whole target.
  RenderTargetPtr NewTarget(int width, int height, std::optional<maths::vector4> viewport = std::nullopt) {
    return testing::EngineTarget(width, height, viewport);
  }

  // A null target means the device's default output, the same convention NewCamera has. A read
  // that fails gives an empty image of width 0, so callers that index pixels have to look at the
  // width first, as At does.
  gpu::Image Read(const RenderTargetPtr& target) {
    auto& device = testing::SharedDevice();
    auto image = device.ReadPixels(target ? gpu_->TargetOf(*target) : device.GetOutputTarget());
    return image ? *image : gpu::Image{};
  }
  // Here y counts from the top, while viewports and clear boxes count from the bottom: in a target
  // 16 high, row 2 from the bottom is y = 13. The whole target is read back at each call, so a
  // test that checks many pixels of one frame keeps the image from Read instead.
  std::string At(const RenderTargetPtr& target, int x, int y) {
    gpu::Image image = Read(target);
    return image.width ? PixelText(image, x, y) : "no image";
  }

  // Draws one frame of whatever scenes the engine holds and records a failure if the render device
  // did not draw it. The test carries on after that, so the pixel checks that follow are reported
  // too.
  void Draw() {
    engine_.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
  }

  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<GpuRenderDevice> gpu_;
  tamrixcore::ScenePtr scene_;
};

TEST_F(EngineOnGpu, ATexturedQuadReadsBackAsTheSourceImage) {
  RenderTargetPtr target = NewTarget(256, 256);
  NewCamera("camera", 0, false, target);
  // Picture, target and quad agree in size, 256 x 256 over the whole view, so one texel lands on
  // one pixel and the read-back can be compared with the source itself.
  const gpu::Image source = testing::Gradient(256, 256);
  RenderPtr quad = NewQuad(kBlit, 0);
  auto texture = std::make_shared<tamrixcore::TextureBufferMetadata>(maths::vector2(256, 256), source.pixels);
  ASSERT_TRUE(quad->PushMetadata(Slot("TEXTURE_DIFFUSE"), texture));
  // Materials of a render are numbered from 1. The texture is there as soon as its metadata is
  // pushed, although the render was already built by NewQuad.
  ASSERT_TRUE(quad->GetMaterial(1)->GetTexture(Slot("TEXTURE_DIFFUSE")));
  EXPECT_TRUE(gpu_->IsUsingOpenGL());
  Draw();
  EXPECT_TRUE(testing::ImagesMatch(Read(target), source, 2, "engine_textured_quad"));

  // New pixels of the texture reach the next frame.
  const gpu::Image solid = testing::Solid(256, 256, 10, 200, 30);
  ASSERT_TRUE(quad->GetMaterial(1)
                  ->GetTexture(Slot("TEXTURE_DIFFUSE"))
                  ->ChangeTextureBuffer({256, 256}, solid.pixels));
  // The quad and its material are untouched since the last frame; the changed buffer alone has to
  // make the device take the pixels again.
  Draw();
  EXPECT_TRUE(testing::ImagesMatch(Read(target), solid, 2, "engine_changed_texture"));
}

// A texture that holds a shared stream draws the stream's pixels, and each new stream (the same
// memory handed over again, or another) reaches the next frame.
TEST_F(EngineOnGpu, ATextureHoldingASharedStreamDrawsItAndEachStreamHandedOver) {
  RenderTargetPtr target = NewTarget(64, 64);
  NewCamera("camera", 0, false, target);
  RenderPtr quad = NewQuad(kBlit, 0);
  // The texture starts as a single zero pixel, so both the size and the content seen below must
  // come from the streams.
  ASSERT_TRUE(quad->PushMetadata(
      Slot("TEXTURE_DIFFUSE"),
      std::make_shared<tamrixcore::TextureBufferMetadata>(maths::vector2(1, 1), std::vector<uint8_t>(4, 0))));
  const tamrixcore::TexturePtr texture = quad->GetMaterial(1)->GetTexture(Slot("TEXTURE_DIFFUSE"));
  ASSERT_TRUE(texture);
  // Copies the image's pixels into a stream of their own, owned by shared pointer. What is tested
  // is how the texture treats the pointer handed to it, so the caller decides whether to keep one
  // for later.
  auto Stream = [](const gpu::Image& image) {
    auto stream = std::make_shared<tamrixcore::PixelStream>();
    stream->size = {static_cast<float>(image.width), static_cast<float>(image.height)};
    stream->pixels = image.pixels;
    return stream;
  };
  const gpu::Image gradient = testing::Gradient(64, 64), solid = testing::Solid(64, 64, 10, 200, 30);
  const std::shared_ptr<tamrixcore::PixelStream> frame = Stream(gradient);
  ASSERT_TRUE(texture->ChangeTextureStream(tamrixcore::PixelStreamPtr(frame)));
  Draw();
  EXPECT_TRUE(testing::ImagesMatch(Read(target), gradient, 2, "engine_shared_stream"));
  // The solid picture comes between the two uses of the gradient. Without it the last comparison
  // would pass even if handing over a known stream again were ignored, since the old pixels would
  // still be right.
  ASSERT_TRUE(texture->ChangeTextureStream(tamrixcore::PixelStreamPtr(Stream(solid))));
  Draw();
  EXPECT_TRUE(testing::ImagesMatch(Read(target), solid, 2, "engine_shared_stream_next"));
  // The first stream again: a device that hands over the same memory each frame.
  ASSERT_TRUE(texture->ChangeTextureStream(tamrixcore::PixelStreamPtr(frame)));
  Draw();
  EXPECT_TRUE(testing::ImagesMatch(Read(target), gradient, 2, "engine_shared_stream_again"));
}

TEST_F(EngineOnGpu, CamerasDrawInAscendingSequenceAndCullBySequence) {
  RenderTargetPtr target = NewTarget(16, 16);
  // Created late-first: the order of drawing is the sequence's, not the creation's.
  CameraPtr late = NewCamera("late", 20, true, target);
  // Both cameras share one target, so what the pixels show depends on which of them draws last.
  CameraPtr early = NewCamera("early", 10, true, target);
  early->SetClearColor({0, 0, 1, 1});
  late->SetClearFlag(tamrixcore::CF_NONE);       // draws over what the earlier camera left
  FlatQuad({1, 0, 0, 1}, 10);                    // the whole view, seen by the early camera only
  FlatQuad({0, 1, 0, 1}, 20, -1.0f, 0.0f);       // the left half, seen by the late camera only
  RenderPtr stray = FlatQuad({1, 1, 1, 1}, 30);  // no camera has sequence 30
  Draw();
  // The order is checked by name as well as by pixel; the names are those given to NewCamera.
  EXPECT_EQ(gpu_->LastFrameCameras(), (std::vector<std::string>{"early", "late"}));
  EXPECT_EQ(At(target, 3, 8), "(0, 255, 0, 255)") << "the later camera drew over the earlier one";
  EXPECT_EQ(At(target, 12, 8), "(255, 0, 0, 255)") << "the render of sequence 30 is not drawn";

  // Without culling the late camera draws every render, the stray white one among them.
  late->SetSequenceCulling(false);
  // Three quads now reach the late camera, and the white one covers the whole view, so column 12
  // turns from the early camera's red to white.
  Draw();
  EXPECT_EQ(At(target, 12, 8), "(255, 255, 255, 255)");
  // Had 20 drawn before 10, the early camera's clear would have wiped it.
  stray->EraseRenderProperty(tamrixcore::RP_SHOW);
  late->SetSequenceCulling(true);
  // From 10 to 30 the early camera moves behind the late one, which stays at 20. The single render
  // of sequence 30 is hidden, so the early camera leaves just its blue clear, and that covers the
  // green the late camera drew before it.
  early->SetSequence(30);
  Draw();
  EXPECT_EQ(gpu_->LastFrameCameras(), (std::vector<std::string>{"late", "early"}));
  EXPECT_EQ(At(target, 3, 8), "(0, 0, 255, 255)");
}

// The pixels of a rectangle of an image (rows top-down).
gpu::Image Crop(const gpu::Image& image, int x, int y, int width, int height) {
  // The rectangle is not checked, so it must lie inside the image, and the image must have 4 bytes
  // a pixel. As rows run top-down, Crop(image, 0, 8, 8, 8) on a 16 x 16 image takes rows 8 to 15,
  // its bottom-left quarter.
  gpu::Image out = gpu::MakeImage(width, height, 4);
  // Copied row by row because a source row is as long as the whole image, not as the rectangle.
  for (int row = 0; row < height; ++row)
    std::copy_n(image.at(x, y + row), static_cast<std::size_t>(width) * 4, out.at(0, row));
  return out;
}

// Which pixels of a 16 x 16 read-back hold the colour: one letter per pixel ('#' the colour, '.'
// anything else), a row of text per image row.
std::string Map(const gpu::Image& image, const std::string& colour) {
  // Comparing a whole map finds stray pixels that a few samples would miss, and a mismatch prints
  // as a picture of the target. Colours must match exactly, written as PixelText writes them; an
  // empty image gives an empty string.
  std::string out;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) out += PixelText(image, x, y) == colour ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST_F(EngineOnGpu, ACameraDrawsIntoTheViewportOfItsTarget) {
  // Viewports count from the bottom-left corner, as GL's do; read-backs list rows top-down.
  RenderTargetPtr target = NewTarget(16, 16, maths::vector4(4, 2, 8, 6));
  // Blue is used neither by the camera's clear nor by the quad, so a pixel still blue after the
  // frame was not touched by either.
  testing::Fill(testing::SharedDevice(), gpu_->TargetOf(*target), {0, 0, 1, 1});
  CameraPtr part = NewCamera("part", 1, true, target);
  part->SetClearColor({1, 0, 0, 1});
  FlatQuad({0, 1, 0, 1}, 1, -1.0f, 0.0f);  // the left half of the part camera's view
  Draw();
  // Viewport (4, 2, 8, 6) covers columns 4 to 11 and rows 2 to 7 from the bottom, which are rows
  // 13 down to 8 of the read-back. The quad takes the left half of that, columns 4 to 7. The cases
  // sample corners just inside and pixels just outside these edges.
  const gpu::Image image = Read(target);
  struct Case {
    int x, y;
    const char* colour;
    const char* what;
  } cases[] = {
      {4, 13, "(0, 255, 0, 255)", "the viewport's bottom-left pixel: the quad"},
      {7, 8, "(0, 255, 0, 255)", "the quad fills the left half of the viewport"},
      {8, 8, "(255, 0, 0, 255)", "the right half holds the camera's clear colour"},
      {11, 13, "(255, 0, 0, 255)", "the viewport's bottom-right pixel"},
      {3, 10, "(0, 0, 255, 255)", "left of the viewport: neither cleared nor drawn"},
      {12, 10, "(0, 0, 255, 255)", "right of it"},
      {6, 7, "(0, 0, 255, 255)", "above it"},
      {6, 14, "(0, 0, 255, 255)", "below it"},
  };
  for (const Case& c : cases) EXPECT_EQ(PixelText(image, c.x, c.y), c.colour) << c.what;

  // A viewport without a size (the width and height form, say) is the whole target; one that lies
  // past the target leaves nothing to draw, logged once.
  RenderTargetPtr whole = NewTarget(8, 8, maths::vector4(8, 8, 0, 0));
  // Sequence 1 again, so this camera and the next also see the green quad. In an 8 x 8 target
  // drawn whole, its left half is columns 0 to 3, which is why columns 3 and 4 differ below.
  NewCamera("whole", 1, true, whole)->SetClearColor({1, 1, 0, 1});
  // The target's columns are 0 to 7 and this viewport begins at column 8, so the two share no
  // pixel. The magenta fill must survive both the clear and the quad.
  RenderTargetPtr past = NewTarget(8, 8, maths::vector4(8, 0, 4, 4));
  testing::Fill(testing::SharedDevice(), gpu_->TargetOf(*past), {1, 0, 1, 1});
  NewCamera("past", 1, true, past);
  corelib::LogCapture log;
  Draw();
  EXPECT_EQ(At(whole, 7, 0), "(255, 255, 0, 255)");
  EXPECT_EQ(At(whole, 0, 7), "(0, 255, 0, 255)") << "the quad covers the left half of the whole target";
  EXPECT_EQ(At(whole, 3, 0), "(0, 255, 0, 255)");
  EXPECT_EQ(At(whole, 4, 7), "(255, 255, 0, 255)");
  EXPECT_EQ(At(past, 4, 4), "(255, 0, 255, 255)");
  EXPECT_EQ(log.Count("camera past: its viewport leaves nothing of its target"), 1u);
  // A second frame meets the same empty viewport, and the count has to stay at 1 rather than grow
  // with the frames.
  Draw();
  EXPECT_EQ(log.Count("camera past: its viewport leaves nothing of its target"), 1u);
}

// A clear box limits what the camera clears, not what it draws; one of no area clears nothing.
TEST_F(EngineOnGpu, ACameraClearsOnlyItsClearBoxAndDrawsOverTheWholeView) {
  RenderTargetPtr target = NewTarget(16, 16);
  testing::Fill(testing::SharedDevice(), gpu_->TargetOf(*target), {0, 0, 1, 1});
  CameraPtr camera = NewCamera("boxed", 1, true, target);
  camera->SetClearColor({1, 0, 0, 1});
  camera->SetClearBox(maths::vector4(4, 2, 8, 6));  // columns 4-11, rows 2-7 from the bottom
  // A quarter of the view's width is 4 of 16 columns, so the quad ends where the box begins and
  // neither hides the other's edge.
  FlatQuad({0, 1, 0, 1}, 1, -1.0f, -0.5f);          // columns 0-3
  Draw();
  // Read-backs list rows top-down: the box's rows 2-7 from the bottom are rows 8-13.
  const std::string red =
      "................\n"
      "................\n"
      "................\n"
      "................\n"
      "................\n"
      "................\n"
      "................\n"
      "................\n"
      "....########....\n"
      "....########....\n"
      "....########....\n"
      "....########....\n"
      "....########....\n"
      "....########....\n"
      "................\n"
      "................\n";
  EXPECT_EQ(Map(Read(target), "(255, 0, 0, 255)"), red);
  EXPECT_EQ(At(target, 1, 1), "(0, 255, 0, 255)") << "the quad is drawn outside the box";
  EXPECT_EQ(At(target, 13, 1), "(0, 0, 255, 255)") << "outside the box and the quad the target is kept";

  // Zero size has opposite meanings here and in a viewport: there it stands for the whole target,
  // here for nothing. The clear colour turns white at the same time, so a clear that did happen
  // would wipe out the red map.
  camera->SetClearBox(maths::vector4(4, 2, 0, 0));
  camera->SetClearColor({1, 1, 1, 1});
  Draw();
  EXPECT_EQ(Map(Read(target), "(255, 0, 0, 255)"), red) << "a box of no area clears nothing";
  // Taking the box away is not the same as giving it no area: with no box at all the clear covers
  // the full view again.
  camera->SetClearBox(std::nullopt);
  Draw();
  EXPECT_EQ(At(target, 13, 1), "(255, 255, 255, 255)") << "without a box the whole view is cleared";
}

TEST_F(EngineOnGpu, AFixedResolutionIsDrawnPixelForPixel) {
  // An 8 x 8 picture drawn by a camera of fixed resolution 8 x 8 into a 16 x 16 target fills the
  // target's bottom-left quarter with the picture itself.
  RenderTargetPtr target = NewTarget(16, 16);
  // Sequence 0 matches no render, as the quad has sequence 1, so this camera contributes nothing
  // but a blue background. It draws first and so shows how far the second camera's clear and draw
  // reach.
  CameraPtr under = NewCamera("under", 0, true, target);
  under->SetClearColor({0, 0, 1, 1});
  CameraPtr fixed = NewCamera("fixed", 1, true, target);
  fixed->FixedResolution({8, 8});
  const gpu::Image source = testing::Gradient(8, 8);
  RenderPtr quad = NewQuad(kBlit, 1);
  ASSERT_TRUE(quad->PushMetadata(Slot("TEXTURE_DIFFUSE"), std::make_shared<tamrixcore::TextureBufferMetadata>(
                                                              maths::vector2(8, 8), source.pixels)));
  Draw();
  const gpu::Image image = Read(target);
  // Rows 8 to 15 and columns 0 to 7 are the bottom-left quarter. Had the picture been stretched
  // over the target, this crop would hold an enlarged part of it instead.
  EXPECT_TRUE(testing::ImagesMatch(Crop(image, 0, 8, 8, 8), source, 2, "engine_fixed_resolution"));
  EXPECT_EQ(Map(image, "(0, 0, 255, 255)"),
            "################\n################\n################\n################\n"
            "################\n################\n################\n################\n"
            "........########\n........########\n........########\n........########\n"
            "........########\n........########\n........########\n........########\n")
      << "the rest of the target is the earlier camera's";

  // Larger than the target: clipped to it, the picture's bottom-left part is drawn at its scale.
  fixed->FixedResolution({32, 32});
  // The camera now maps its view to 32 x 32 pixels, of which the target has room for 16 x 16. The
  // picture grows to the same size to keep one texel to a pixel.
  const gpu::Image big = testing::Gradient(32, 32);
  ASSERT_TRUE(
      quad->GetMaterial(1)->GetTexture(Slot("TEXTURE_DIFFUSE"))->ChangeTextureBuffer({32, 32}, big.pixels));
  // What remains is columns 0 to 15 and the lowest 16 of 32 rows, rows 16 to 31 of the top-down
  // picture; hence the crop starts at y = 16.
  Draw();
  EXPECT_TRUE(
      testing::ImagesMatch(Read(target), Crop(big, 0, 16, 16, 16), 2, "engine_fixed_resolution_clipped"));
}

TEST_F(EngineOnGpu, TheOutputTakesTheFrameworksViewport) {
  CameraPtr camera = NewCamera("camera", 0, false);
  camera->SetClearColor({0, 1, 1, 1});
  Draw();
  // The far corner is checked before the viewport is narrowed. It proves that the first frame
  // cleared the full width, which the last check of this test relies on.
  EXPECT_EQ(At(nullptr, 31, 0), "(0, 255, 255, 255)");
  // The left 16 of 32 columns at full height. Columns 15 and 16 sit on either side of the edge, so
  // the two checks below would catch an offset of a single pixel.
  engine_.GetFramework().SetViewport({0, 0, 16, 32});
  camera->SetClearColor({1, 0, 0, 1});
  Draw();
  EXPECT_EQ(At(nullptr, 15, 0), "(255, 0, 0, 255)") << "the viewport's part";
  EXPECT_EQ(At(nullptr, 16, 31), "(0, 255, 255, 255)") << "outside it the last frame's pixels stay";
}

TEST_F(EngineOnGpu, NodesOutsideTheLayerMaskAreNotDrawn) {
  RenderTargetPtr target = NewTarget(8, 8);
  CameraPtr camera = NewCamera("camera", 0, false, target);
  camera->SetClearColor({0, 0, 0, 1});
  camera->SetLayerMask(tamrixcore::MC_MASK_DEFAULT_LAYER);
  RenderPtr editor = FlatQuad({1, 1, 0, 1}, 0);
  // Sequence culling is off for this camera, so the layer alone decides whether the quad is drawn.
  editor->GetHostNode()->SetLayer(tamrixcore::MC_MASK_EDITOR_SCENE_LAYER);
  Draw();
  EXPECT_EQ(At(target, 4, 4), "(0, 0, 0, 255)");
  // Adds the editor layer to the default one already in the mask; the quad itself is not changed,
  // so the new mask has to take effect on the next frame by itself.
  camera->AddLayerMask(tamrixcore::MC_MASK_EDITOR_SCENE_LAYER);
  Draw();
  EXPECT_EQ(At(target, 4, 4), "(255, 255, 0, 255)");
}

// A scene changed after it was drawn (what it keeps between frames already built) draws the pixels
// of the same scene built in its final state and drawn once.
TEST_F(EngineOnGpu, ChangesAfterAFrameDrawAsTheSceneBuiltAfresh) {
  struct Quads {
    RenderTargetPtr target;
    CameraPtr camera;
    RenderPtr left, middle, right;
  };
  // Replaces scene_, which the quad and camera helpers build into, so after a call they and the
  // cases below work on the newest scene.
  const auto build = [this](const std::string& name) {
    scene_ = engine_.GetSceneManager().CreateScene(name);
    Quads q;
    q.target = NewTarget(12, 4);
    q.camera = NewCamera("camera", 0, false, q.target);
    q.camera->SetClearColor({0, 0, 0, 1});
    q.camera->SetLayerMask(tamrixcore::MC_MASK_DEFAULT_LAYER);
    // Three quads of 4 columns each fill the 12: red 0 to 3, green 4 to 7, blue 8 to 11. A case
    // that looks at column 2 therefore watches the red quad, and column 6 the green one.
    q.left = FlatQuad({1, 0, 0, 1}, 0, -1.0f, -1.0f / 3);
    q.middle = FlatQuad({0, 1, 0, 1}, 0, -1.0f / 3, 1.0f / 3);
    q.right = FlatQuad({0, 0, 1, 1}, 0, 1.0f / 3, 1.0f);
    return q;
  };
  const auto transform = [](const RenderPtr& r) {
    return r->GetHostNode()->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
  };
  struct Case {
    const char* name;
    int x;  // a pixel column the change shows in
    std::function<void(Quads&)> change;
  };
  const std::vector<Case> cases = {
      {"move a quad to another layer", 6,
       [](Quads& q) { q.middle->GetHostNode()->SetLayer(tamrixcore::MC_MASK_EDITOR_SCENE_LAYER); }},
      {"change the camera's mask", 2,
       [](Quads& q) {
         // The camera ends up seeing the editor layer alone, so the left and middle quads vanish
         // and column 2 goes from red to the black clear colour.
         q.right->GetHostNode()->SetLayer(tamrixcore::MC_MASK_EDITOR_SCENE_LAYER);
         q.camera->SetLayerMask(tamrixcore::MC_MASK_EDITOR_SCENE_LAYER);
       }},
      {"delete a quad and make another in its place", 2,
       [&](Quads& q) {
         // Goes through scene_, so this change has to run while scene_ is still the scene that q
         // was built in.
         scene_->DeleteNode(q.left->GetHostNode());
         q.left = FlatQuad({1, 1, 0, 1}, 0, -1.0f, -1.0f / 3);
       }},
      {"move a quad out of view", 2,
       [&](Quads& q) {
         // The quad is a third of a unit to each side of its centre and the view ends at 1, so at
         // 5 no part of it is left in view.
         transform(q.left)->SetLocalPosition({5, 0, 0});
       }},
      {"move a quad over another, drawn after it", 6,
       [&](Quads& q) {
         // At the centre the right quad covers exactly the middle one. The higher render order
         // makes it the later of the two, so column 6 turns from green to blue.
         transform(q.right)->SetLocalPosition({0, 0, 0});
         q.right->SetRenderOrder(1);
       }},
      {"deactivate a quad's node", 6, [](Quads& q) { q.middle->GetHostNode()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Quads warm = build(std::string(c.name) + " warm");
    // This frame makes the scene warm: whatever is kept between frames is built now, from the
    // state before the change.
    Draw();
    const std::string before = At(warm.target, c.x, 2);
    // The change must come before the next build. Building the fresh scene moves scene_ on, and
    // the case that deletes a node would then ask the fresh scene to delete a node of the warm
    // one.
    c.change(warm);
    Quads fresh = build(std::string(c.name) + " fresh");
    c.change(fresh);
    // One frame draws both scenes, each into its own target: the warm one for the second time, the
    // fresh one for the first.
    Draw();
    // Guards the comparison that follows. A change that altered no pixel would leave both pictures
    // equal and prove nothing.
    EXPECT_NE(At(warm.target, c.x, 2), before);
    EXPECT_TRUE(testing::ImagesMatch(Read(warm.target), Read(fresh.target), 0, "scene_changes"));
    // Drops both scenes, so the next case does not draw them along with its own.
    engine_.GetSceneManager().Clear();
  }
}

TEST_F(EngineOnGpu, StreamsOfARenderAndTheirChangesAreDrawn) {
  RenderTargetPtr target = NewTarget(8, 8);
  NewCamera("camera", 0, false, target);
  // A strip over the left half, coloured by its vertices.
  auto vertices = std::make_shared<tamrixcore::VertexStream>();
  vertices->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3);
  vertices->SetVertexType(tamrixcore::ATTRIBUTE_COLOR0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4);
  // Strip order: top left, bottom left, top right, bottom right, with x from -1 to 0. Position and
  // colour are pushed once for each vertex, so the two attributes stay the same length.
  for (auto [x, y] : {std::pair{-1.0f, 1.0f}, {-1.0f, -1.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}}) {
    vertices->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{x, y, 0.0f});
    vertices->PushVertexData(tamrixcore::ATTRIBUTE_COLOR0, std::vector<float>{1.0f, 0.0f, 1.0f, 1.0f});
  }
  tamrixcore::NodePtr node = scene_->CreateNode(tamrixcore::CT_NODE);
  node->CreateComponent(tamrixcore::CT_TRANSFORM);
  auto render =
      std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kFlat));
  // Vertices are marked dynamic because the test rewrites them later. There is no index stream, so
  // the strip follows the order in which the vertices were pushed.
  render->PushMetadata(std::make_shared<tamrixcore::RenderObjectMeshMetadata>(
      tamrixcore::RM_TRIANGLE_STRIP, vertices, tamrixcore::MU_DYNAMIC, nullptr, tamrixcore::MU_STATIC));
  ASSERT_TRUE(render->CreateResource());
  render->EraseRenderProperty(tamrixcore::RP_CULL);
  Draw();
  EXPECT_EQ(At(target, 2, 4), "(255, 0, 255, 255)");
  EXPECT_EQ(At(target, 6, 4), "(0, 0, 0, 255)");

  // Moved to the right half in place: the next frame shows the change.
  const int position = vertices->GetAttributeIndex(tamrixcore::ATTRIBUTE_POSITION);
  // Vertices are numbered from 1 here. The loop gives (0, 1), (0, -1), (1, 1) and (1, -1): the
  // same strip one unit to the right, in the same order.
  for (int v = 1; v <= 4; ++v) {
    const float x = v <= 2 ? 0.0f : 1.0f, y = v % 2 == 1 ? 1.0f : -1.0f;
    ASSERT_TRUE(
        vertices->ChangeVertexDataWithAttributeFast(position, v, value::Value(maths::vector3(x, y, 0))));
  }
  // The interval names the vertices just rewritten, 1 to 4, in the same numbering. It belongs with
  // the fast writes above and has to cover all that they changed.
  ASSERT_TRUE(vertices->SetReflushInterval(1, 4));
  Draw();
  EXPECT_EQ(At(target, 2, 4), "(0, 0, 0, 255)");
  EXPECT_EQ(At(target, 6, 4), "(255, 0, 255, 255)");

  // Every material of a render draws, in order: the second over the first.
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kFlat));
  // Built again so that the material just added is made as well; it becomes number 2, after the
  // one the render already had.
  ASSERT_TRUE(render->CreateResource());
  // (The flat colour is multiplied by the vertex colour, magenta here.)
  render->GetMaterial(2)->SetParameter("FLAT_COLOR", value::Value(maths::vector4(0, 0, 1, 1)));
  Draw();
  // Magenta (1, 0, 1) times blue (0, 0, 1) is (0, 0, 1). Were the second material skipped, or
  // drawn before the first, the pixel would still be magenta.
  EXPECT_EQ(At(target, 6, 4), "(0, 0, 255, 255)");
}

TEST_F(EngineOnGpu, ClearColourAndFlagsTheTargetAttachedLastAndTheOutput) {
  RenderTargetPtr first = NewTarget(8, 8), last = NewTarget(8, 8);
  CameraPtr camera = NewCamera("camera", 0, false);
  camera->SetClearColor({0, 1, 1, 1});
  Draw();
  EXPECT_EQ(testing::SharedDevice().GetTargetSize(testing::SharedDevice().GetOutputTarget()),
            (gpu::TextureSize{32, 32}))
      << "the output has the framework's resolution";
  EXPECT_EQ(At(nullptr, 31, 31), "(0, 255, 255, 255)") << "no target: the default output";

  // The fill gives the first target a colour the camera does not use, so any drawing into it would
  // show.
  testing::Fill(testing::SharedDevice(), gpu_->TargetOf(*first), {1, 0, 1, 1});
  camera->AttachRenderTarget(first);
  camera->AttachRenderTarget(last);
  Draw();
  EXPECT_EQ(At(last, 4, 4), "(0, 255, 255, 255)");
  EXPECT_EQ(At(first, 4, 4), "(255, 0, 255, 255)") << "only the target attached last is drawn into";

  // Without the colour flag the target keeps its content under the new draws.
  camera->SetClearFlag(tamrixcore::CF_DEPTH);
  camera->SetClearColor({1, 0, 0, 1});
  FlatQuad({1, 1, 1, 1}, 0, 0.0f, 1.0f);
  Draw();
  EXPECT_EQ(At(last, 2, 4), "(0, 255, 255, 255)");
  EXPECT_EQ(At(last, 6, 4), "(255, 255, 255, 255)");

  // A target that follows the view takes the new resolution.
  last->SetResizeviewFlag(true);
  // Width and height differ from each other and from the old 8 x 8, so neither a swapped nor an
  // unchanged size could pass.
  ASSERT_TRUE(engine_.GetFramework().SetResolution({12, 10}));
  Draw();
  EXPECT_EQ(Read(last).width, 12);
  EXPECT_EQ(Read(last).height, 10);
}

TEST_F(EngineOnGpu, TexturesFromFilesAttachmentsNamesAndHostIds) {
  auto& device = testing::SharedDevice();
  // A host-made texture, used by its id.
  const gpu::Image picture = testing::Gradient(8, 8);
  const GLuint host = testing::HostTexture(picture);

  RenderTargetPtr target = NewTarget(8, 8);
  NewCamera("camera", 0, false, target);
  RenderPtr quad = NewQuad(kBlit, 0);
  quad->PushMetadata(Slot("TEXTURE_DIFFUSE"),
                     std::make_shared<tamrixcore::TextureResourceMetadata>(maths::vector2(8, 8), host));
  Draw();
  EXPECT_TRUE(testing::ImagesMatch(Read(target), picture, 2, "engine_host_texture"));
  // Neither the frame nor the end of the scene deletes the host's texture.
  engine_.GetSceneManager().Clear();
  // The fixture's pointer would otherwise hold on to the scene after the manager has dropped it.
  scene_ = nullptr;
  // A frame without a scene still counts as drawn, and it gives the device a chance to release
  // what the old scene used before the host's texture is checked.
  Draw();
  // The GL calls below go straight to the driver and act on whichever context is current, so the
  // device's own is made current first.
  device.MakeCurrent();
  EXPECT_TRUE(glIsTexture(host)) << "the host's texture is not owned";
  glDeleteTextures(1, &host);

  // A file texture, and a texture of another target's attachment.
  scene_ = engine_.GetSceneManager().CreateScene("again");
  const std::string folder = testing::TempFolder("engine_textures");
  const gpu::Image gradient = testing::Gradient(8, 8);
  ASSERT_TRUE(gpu::WritePng(folder + "/gradient.png", gradient));
  RenderTargetPtr picked = NewTarget(8, 8);
  CameraPtr first = NewCamera("first", 0, false, picked);
  RenderPtr fromFile = NewQuad(kBlit, 0);
  fromFile->PushMetadata(Slot("TEXTURE_DIFFUSE"),
                         std::make_shared<tamrixcore::TextureFileMetadata>(folder + "/gradient.png"));
  // Both cameras have sequence culling off and both quads lie over the whole view, so layers keep
  // them apart: bit 1 for the file's quad and the first camera, bit 2 for the other pair.
  fromFile->GetHostNode()->SetLayer(1ull << 1);
  first->SetLayerMask(1ull << 1);
  RenderTargetPtr shown = NewTarget(8, 8);
  // Sequence 1 puts this camera after the first, at 0, so the target it samples has already been
  // drawn in the same frame.
  CameraPtr second = NewCamera("second", 1, false, shown);
  second->SetLayerMask(1ull << 2);
  // Target textures are stored bottom-up: the flipped quad shows them upright.
  RenderPtr fromTarget = NewQuad(kBlit, 0, -1.0f, 1.0f, /*flip=*/true);
  fromTarget->GetHostNode()->SetLayer(1ull << 2);
  // Through a registered name bound to the attachment.
  fromTarget->PushMetadata(Slot("TEXTURE_DIFFUSE"),
                           std::make_shared<tamrixcore::TextureReferenceMetadata>("picked"));
  // The texture was made from a name alone and has no pixels of its own. The redirection ties it
  // to the colour attachment, so it has to be in place before the frame is drawn.
  ASSERT_TRUE(engine_.GetResourceSystem().RedirectResource(
      fromTarget->GetMaterial(1)->GetTexture(Slot("TEXTURE_DIFFUSE")),
      picked->GetAttachment(tamrixcore::TA_COLOR_0)));
  Draw();
  EXPECT_TRUE(testing::ImagesMatch(Read(picked), gradient, 2, "engine_file_texture"));
  EXPECT_TRUE(testing::ImagesMatch(Read(shown), gradient, 2, "engine_attachment_by_name"))
      << "the attachment is sampled through its name, upright";
}

TEST_F(EngineOnGpu, MaterialsOfAPackageResolveThroughTheFileService) {
  const std::string folder = testing::TempFolder("engine_package");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the material is read.
  std::ofstream(folder + "/tint.material")
      << "#include \"comm:documents/material/shaders/transform.shader\"\n"
         "#include \"comm:documents/material/shaders/flatcolor.shader\"\n"
         "#include \"comm:documents/material/shaders/outputs.shader\"\n#MATERIAL_DEFINE Tint\n"
         "VERTEX_SHADER = { \"TransformPosition\" }\nFRAGMENT_SHADER = { \"FlatColor\", \"OutputColor\" }\n"
         "PARAMETERS = { FLAT_COLOR = 0 0.5 1 1 }\n#END_DEFINE\n";
  auto& files = runtime::Current().Get<corelib::IFileSystem>();
  // Paths that begin with ress: are looked up under this folder from here on, so it must be set
  // before the quad below is built.
  files.SetResourcePath(folder);
  RenderTargetPtr target = NewTarget(8, 8);
  NewCamera("camera", 0, false, target);
  NewQuad("ress:tint.material", 0);
  Draw();
  // The colour comes from the material's own PARAMETERS line, as the test sets none: 0.5 of 255 is
  // 127.5, read back as 128.
  EXPECT_EQ(At(target, 4, 4), "(0, 128, 255, 255)");
  // A path that leaves the package is refused: the render is not made and nothing is drawn.
  corelib::LogCapture log;
  // The path names a file one level above the package folder. Red is set on the render so that a
  // quad drawn in spite of the refusal would show.
  NewQuad("ress:../tint.material", 0, -1.0f, 1.0f, false, /*builds=*/false)
      ->SetParameter("FLAT_COLOR", value::Value(maths::vector4(1, 0, 0, 1)));
  Draw();
  EXPECT_TRUE(log.Contains("ress:../tint.material"));
  EXPECT_EQ(At(target, 4, 4), "(0, 128, 255, 255)");
  // TearDown makes no call on the file service, so the test takes its folder off again itself.
  files.SetResourcePath("");
}

// Effects of the test: out = Scene * MUL + ADD through a material of their own, MUL and ADD read
// from the effect's parameters (written by name through the engine).
const std::string& ScaleAddMaterial() {
  // Written on the first call and kept for the rest of the run. Tests look the effect's material
  // up by this same path, so it must not change between calls.
  static const std::string path = testing::WriteScaleAddMaterial("engine_scale_add");
  return path;
}

// Process adds one entry to both lists at each run, so equal positions belong to the same run.
// Effects hold the trace by reference: a test empties it by assigning to it in place, and no frame
// may run these effects once the trace has gone out of scope.
struct Trace {
  std::vector<std::string> order;
  std::vector<std::string> original;  // the centre of Original as each effect saw it
};

// Initialize makes the material and the quad once; Process then runs for each frame in which the
// effect is active. The entity is kept for its name, queue number and parameters, so changes made
// through the engine are seen at the next run without a call to the effect.
class ScaleAdd : public gpu::IPostEffect {
 public:
  ScaleAdd(tamrixcore::PostEffectEntity& entity, Trace& trace) : entity_(entity), trace_(trace) {}
  std::optional<int> Initialize(gpu::PostEffectHost& host, maths::vector2) override {
    material_ = host.CreateMaterial(ScaleAddMaterial());
    // An empty answer reports that the effect could not start; a number is its queue position,
    // used when none was set beforehand.
    if (!material_) return std::nullopt;
    quad_ = host.CreateRenderObject();
    // Mul alone is registered and Add is not, though tests write both. Process finds either of
    // them on the entity, so this covers parameters that were published and ones that were not.
    host.RegisterScriptParameter("Mul");
    return 100;
  }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    // Gives text such as "scaleadd#150", which ties a run to its effect by the queue number, as
    // the effects of one chain share a name.
    trace_.order.push_back(entity_.GetName() + "#" + std::to_string(entity_.Queue()));
    auto image = context.Device().ReadPixels(original);
    // "none" stands for a failed read, and also for an Original that is the same target as Scene
    // or Output, so a trace with a colour in it proves the three were kept apart. Pixel (4, 4)
    // needs a target of at least 5 x 5.
    trace_.original.push_back(image && original != scene && original != output ? PixelText(*image, 4, 4)
                                                                               : "none");
    auto& device = context.Device();
    // A parameter that is missing or of another type gives no value, and the material then keeps
    // what it has: its defaults, or a value written to it directly.
    auto vector = [&](const char* name) -> std::optional<maths::vector4> {
      const value::Value value = entity_.GetParameter(name);  // its fields, published or not
      if (const auto* v = value.as<maths::vector4>()) return *v;
      return std::nullopt;
    };
    if (auto mul = vector("Mul")) device.SetParameter(material_, "MUL", *mul);
    if (auto add = vector("Add")) device.SetParameter(material_, "ADD", *add);
    // Set at each run because Scene depends on the effect's place in the chain, which changes with
    // the queue numbers.
    device.SetParameter(material_, "TEXTURE_DIFFUSE", device.GetAttachment(scene, gpu::Attachment::Color0));
    context.BeginRenderPass(output, gpu::clear::kColor);
    context.Draw(quad_, material_);
    context.EndRenderPass();
  }

 private:
  tamrixcore::PostEffectEntity& entity_;
  Trace& trace_;
  gpu::MaterialHandle material_;
  gpu::RenderObject quad_;
};

TEST_F(EngineOnGpu, APostEffectChainRunsInQueueOrderWithOriginalSceneAndOutput) {
  Trace trace;
  // Registered ahead of CreateResource, which looks the script up and starts the effect; a path
  // without a factory makes it fail, as the end of this test shows.
  gpu_->PostEffects()->RegisterEffect("comm:script/posteffect/scaleadd",
                                      [&trace](tamrixcore::PostEffectEntity& entity, EngineResources&) {
                                        return std::make_unique<ScaleAdd>(entity, trace);
                                      });
  RenderTargetPtr target = NewTarget(8, 8);
  CameraPtr camera = NewCamera("camera", 0, false, target);
  camera->SetClearColor({0.5f, 0.5f, 0.5f, 1});
  tamrixcore::PostEffectPtr halve = camera->CreatePostEffect(), add = camera->CreatePostEffect();
  for (const auto& effect : {halve, add}) {
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>("comm:script/posteffect/scaleadd"));
    ASSERT_TRUE(effect->CreateResource());
    EXPECT_EQ(effect->Queue(), 100) << "the queue number Initialize answers";
    ASSERT_EQ(effect->GetMaterials().size(), 1u);
    EXPECT_TRUE(effect->GetMaterial(ScaleAddMaterial()));
  }
  auto& agent = engine_.GetPostEffectService().GetScriptAgent();
  agent.SetPostEffectParameter(halve->GetPostEffectHandle(), "Mul",
                               value::Value(maths::vector4(0.5f, 0.5f, 0.5f, 1)));
  agent.SetPostEffectParameter(add->GetPostEffectHandle(), "Add",
                               value::Value(maths::vector4(0.25f, 0.25f, 0.25f, 0)));
  // The effect created first gets the higher number, so running in creation order would give a
  // different trace and a different colour.
  halve->SetQueue(200);
  add->SetQueue(150);
  Draw();
  EXPECT_EQ(trace.order, (std::vector<std::string>{"scaleadd#150", "scaleadd#200"}));
  // (0.5 + 0.25) * 0.5 = 0.375; the other order would give 0.5.
  EXPECT_NEAR(Read(target).at(4, 4)[0], 96, 1);
  EXPECT_EQ(trace.original, (std::vector<std::string>{"(128, 128, 128, 255)", "(128, 128, 128, 255)"}))
      << "every effect sees the camera's own rendering as Original";

  // Assigned in place, so the references held by the two running effects stay good.
  trace = {};
  halve->SetQueue(50);
  Draw();
  EXPECT_EQ(trace.order, (std::vector<std::string>{"scaleadd#50", "scaleadd#150"}));
  EXPECT_NEAR(Read(target).at(4, 4)[0], 128, 1);  // 0.5 * 0.5 + 0.25

  // A value written on the effect's material through the engine reaches the GPU material; a
  // disabled effect is skipped.
  trace = {};
  add->Disable();
  // This effect has no Add parameter on its entity, so Process does not write ADD and the value
  // set here survives. Red becomes 0.5 * 0.5 + 0.5 = 0.75, about 191 of 255; green and blue stay
  // at 0.25, which is 64.
  halve->GetMaterial(ScaleAddMaterial())->SetParameter("ADD", value::Value(maths::vector4(0.5f, 0, 0, 0)));
  Draw();
  EXPECT_EQ(trace.order, (std::vector<std::string>{"scaleadd#50"}));
  EXPECT_EQ(At(target, 4, 4), "(191, 64, 64, 255)");

  // An unknown script fails and is never run.
  tamrixcore::PostEffectPtr unknown = camera->CreatePostEffect();
  unknown->PushMetadata(std::make_shared<tamrixcore::PathMetadata>("comm:script/posteffect/none"));
  corelib::LogCapture log;
  EXPECT_FALSE(unknown->CreateResource());
  EXPECT_TRUE(log.Contains("comm:script/posteffect/none"));
  // The failed effect is still on the camera, and the frame has to be drawn regardless.
  Draw();
}

// Keeps a quarter-size scratch target of its host and remembers the sizes it hears of.
class QuarterScratch : public gpu::IPostEffect {
 public:
  // Both references are to objects of the test, which can then ask the device for the scratch
  // target's size. They have to outlive the effect's last call.
  QuarterScratch(gpu::RenderTargetHandle& target, std::vector<maths::vector2>& resizes)
      : target_(target), resizes_(resizes) {}
  std::optional<int> Initialize(gpu::PostEffectHost& host, maths::vector2 size) override {
    // The size is a fraction of the one passed in: 32 x 32 gives 8 x 8. The handle is stored here
    // once and not again on a resize, so the host has to change the size of the target behind it.
    target_ = host.CreateRenderTarget(gpu::SwapTag::A, size * 0.25f);
    blit_ = host.CreateMaterial(kBlit);
    quad_ = host.CreateRenderObject();
    if (!target_ || !blit_) return std::nullopt;
    return 310;
  }
  // Records the size and leaves the scratch target alone, so a correct size after a resize is the
  // host's doing.
  void Resizeview(maths::vector2 size) override { resizes_.push_back(size); }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    context.Device().SetParameter(blit_, "TEXTURE_DIFFUSE",
                                  context.Device().GetAttachment(scene, gpu::Attachment::Color0));
    // A plain copy of Scene to Output, so the camera's colours should come out of the chain
    // unchanged.
    context.BeginRenderPass(output, gpu::clear::kColor);
    context.Draw(quad_, blit_);
    context.EndRenderPass();
  }

 private:
  gpu::RenderTargetHandle& target_;
  std::vector<maths::vector2>& resizes_;
  gpu::MaterialHandle blit_;
  gpu::RenderObject quad_;
};

TEST_F(EngineOnGpu, EffectsOfACameraWithAViewportSeeTheTargetAroundIt) {
  Trace trace;
  gpu_->PostEffects()->RegisterEffect("comm:script/posteffect/scaleadd",
                                      [&trace](tamrixcore::PostEffectEntity& entity, EngineResources&) {
                                        return std::make_unique<ScaleAdd>(entity, trace);
                                      });
  RenderTargetPtr target = NewTarget(8, 8, maths::vector4(0, 0, 4, 8));  // the left half
  // The blue right half is outside the camera's viewport, so it can reach the effect only if the
  // chain carries the existing content of the target along.
  testing::Fill(testing::SharedDevice(), gpu_->TargetOf(*target), {0, 0, 1, 1});
  CameraPtr camera = NewCamera("camera", 0, false, target);
  camera->SetClearColor({0.5f, 0.5f, 0.5f, 1});
  tamrixcore::PostEffectPtr halve = camera->CreatePostEffect();
  halve->PushMetadata(std::make_shared<tamrixcore::PathMetadata>("comm:script/posteffect/scaleadd"));
  ASSERT_TRUE(halve->CreateResource());
  engine_.GetPostEffectService().GetScriptAgent().SetPostEffectParameter(
      halve->GetPostEffectHandle(), "Mul", value::Value(maths::vector4(0.5f, 0.5f, 0.5f, 1)));
  // Halving applies to the full target: the camera's grey 0.5 becomes 0.25, or 64, and the blue
  // that was there before goes from 1 to 0.5, or 128.
  Draw();
  EXPECT_EQ(trace.order, (std::vector<std::string>{"scaleadd#100"}));
  EXPECT_EQ(At(target, 1, 4), "(64, 64, 64, 255)") << "the camera's part, through the effect";
  EXPECT_EQ(At(target, 6, 4), "(0, 0, 128, 255)") << "the rest of the target, through the effect as well";
}

TEST_F(EngineOnGpu, EffectsOnTheOutputFollowTheFrameworkResolution) {
  gpu::RenderTargetHandle scratch;
  std::vector<maths::vector2> resizes;
  // The factory's name is the bare "quarter", while the effect below asks for a path with folders
  // and an extension; the two are matched on the file name between them.
  gpu_->PostEffects()->RegisterEffect("quarter", [&](tamrixcore::PostEffectEntity&, EngineResources&) {
    return std::make_unique<QuarterScratch>(scratch, resizes);
  });
  // No target, so the chain ends in the default output and the effect is given the framework's
  // resolution, 32 x 32 at this point.
  CameraPtr camera = NewCamera("camera", 0, false);
  camera->SetClearColor({1, 0.5f, 0, 1});
  tamrixcore::PostEffectPtr effect = camera->CreatePostEffect();
  effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>("comm:script/posteffect/quarter.lua"));
  ASSERT_TRUE(effect->CreateResource()) << "found by its file name";
  EXPECT_EQ(effect->Queue(), 310);
  auto& device = testing::SharedDevice();
  EXPECT_EQ(device.GetTargetSize(scratch), (gpu::TextureSize{8, 8}));
  Draw();
  EXPECT_EQ(At(nullptr, 16, 16), "(255, 128, 0, 255)") << "the chain's last Output is the device's output";

  // The new size is not square, so a mix-up of width and height would show in the scratch target:
  // a quarter of 64 x 48 is 16 x 12.
  ASSERT_TRUE(engine_.GetFramework().SetResolution({64, 48}));
  Draw();
  EXPECT_EQ(device.GetTargetSize(device.GetOutputTarget()), (gpu::TextureSize{64, 48}));
  EXPECT_EQ(device.GetTargetSize(scratch), (gpu::TextureSize{16, 12}))
      << "the host's target keeps its fraction";
  // Exactly one notice, for the change. The starting size reaches the effect through Initialize
  // and is not repeated here.
  EXPECT_EQ(resizes, (std::vector<maths::vector2>{{64, 48}}));
  // This pixel lies outside the old 32 x 32 output, so it has colour only if the chain drew at the
  // new size.
  EXPECT_EQ(At(nullptr, 60, 40), "(255, 128, 0, 255)");
}

TEST_F(EngineOnGpu, AnEffectMadeBeforeTheDeviceWasInstalledStartsWhenItsCameraDraws) {
  // Undoes the installation made by SetUp, so the effects below are created while no GPU render
  // device is there to run them.
  GpuRenderDevice::Uninstall();
  gpu_.reset();
  RenderTargetPtr target = NewTarget(8, 8);
  CameraPtr camera = NewCamera("camera", 0, false, target);
  camera->SetClearColor({0.5f, 0.5f, 0.5f, 1});
  tamrixcore::PostEffectPtr early = camera->CreatePostEffect(), broken = camera->CreatePostEffect();
  early->PushMetadata(std::make_shared<tamrixcore::PathMetadata>("comm:script/posteffect/scaleadd"));
  broken->PushMetadata(std::make_shared<tamrixcore::PathMetadata>("comm:script/posteffect/unknown"));
  // Even the unknown script succeeds at this point, since nothing looks for its factory yet; its
  // failure surfaces at the first frame after the installation.
  ASSERT_TRUE(early->CreateResource() && broken->CreateResource()) << "no host yet: nothing to initialise";
  // Set before the effect has started. The start must keep this number and not replace it with the
  // 100 that Initialize answers.
  early->SetQueue(7);
  engine_.GetPostEffectService().GetScriptAgent().SetPostEffectParameter(
      early->GetPostEffectHandle(), "Add", value::Value(maths::vector4(0.25f, 0, 0, 0)));

  gpu_ = GpuRenderDevice::Install(testing::SharedDevice());
  Trace trace;
  // Factories are registered with one render device, so this has to wait until the new one is
  // installed, and must be done before the first frame, which starts the effects.
  gpu_->PostEffects()->RegisterEffect("scaleadd",
                                      [&trace](tamrixcore::PostEffectEntity& entity, EngineResources&) {
                                        return std::make_unique<ScaleAdd>(entity, trace);
                                      });
  corelib::LogCapture log;
  Draw();
  EXPECT_EQ(trace.order, (std::vector<std::string>{"scaleadd#7"})) << "started with the queue number it had";
  // 0.5 + 0.25 is 0.75 in red, near 192. Green got no addition and stays at 128, which shows that
  // the value was applied by component.
  EXPECT_NEAR(Read(target).at(4, 4)[0], 192, 1) << "the value written before the start is used";
  EXPECT_NEAR(Read(target).at(4, 4)[1], 128, 1);
  EXPECT_EQ(log.Count("comm:script/posteffect/unknown"), 1u);
  Draw();
  EXPECT_EQ(log.Count("comm:script/posteffect/unknown"), 1u) << "a failed start is not tried every frame";
}

// The synchronous job type means the outcome is settled on return. CreateResource's own answer is
// dropped, so callers have to ask isReady.
tamrixcore::MaterialPtr MakeMaterial(const std::string& path) {
  auto material = std::make_shared<tamrixcore::MaterialEntity>();
  material->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(path));
  material->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  material->CreateResource();
  return material;
}

TEST_F(EngineOnGpu, ABrokenShaderIsLoggedWithItsPathAndItsMaterialAnswersFalse) {
  const std::string path = testing::WriteBrokenMaterial("engine_broken_shader");
  RenderTargetPtr target = NewTarget(8, 8);
  CameraPtr camera = NewCamera("camera", 0, false, target);
  camera->SetClearColor({0, 0, 1, 1});
  corelib::LogCapture log;
  // Left at its full width, so if the broken render drew anything it would show in column 2, where
  // blue is expected.
  RenderPtr broken = testing::QuadRender(scene_, path);
  EXPECT_FALSE(broken->CreateResource()) << "its material does not build";
  EXPECT_FALSE(broken->GetMaterial(1)->isReady());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "material " + path));
  EXPECT_TRUE(log.Contains("syntax error")) << "the driver's message is logged";
  FlatQuad({0, 1, 0, 1}, 0, 0.0f, 1.0f);

  // Emptied so that the check after the frame sees just what the frame itself logged, not the
  // fault from the build.
  log.Clear();
  Draw();
  EXPECT_EQ(At(target, 2, 4), "(0, 0, 255, 255)");
  EXPECT_EQ(At(target, 6, 4), "(0, 255, 0, 255)") << "the other renders still draw";
  EXPECT_FALSE(log.Contains("syntax error")) << "the fault is not met again at every frame";

  // A material made from text whose shader is broken answers false too; a working one is compiled
  // once, at build.
  std::ifstream file(path);
  std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The material names its shader by bare file name. Text has no folder to start from, so the name
  // is turned into a full path beside the material file.
  const std::string shader = path.substr(0, path.rfind('/')) + "/broken.shader";
  // 15 is the length of "broken.shader" with its two quotes, 13 + 2. If the material did not
  // contain the name, find would give npos and replace would throw.
  source.replace(source.find("\"broken.shader\""), 15, "\"" + shader + "\"");
  auto text = std::make_shared<tamrixcore::MaterialEntity>();
  text->PushMetadata(std::make_shared<tamrixcore::StringBufferMetadata>(source));
  log.Clear();
  EXPECT_FALSE(text->CreateResource());
  EXPECT_TRUE(log.Contains("syntax error"));
  tamrixcore::MaterialPtr flat = MakeMaterial(kFlat);
  ASSERT_TRUE(flat->isReady());
  // Asks for the handle the way a draw does, then builds again below. Equal handles mean that the
  // second request compiled nothing new.
  const gpu::MaterialHandle built = gpu_->Resources().Material(*flat);
  EXPECT_TRUE(built);
  EXPECT_EQ(gpu_->Resources().Build(*flat), built) << "the draw uses what the build made";
}

TEST_F(EngineOnGpu, DevicesThatDrawNothingTakeEveryMaterial) {
  const std::string path = testing::WriteBrokenMaterial("engine_broken_shader_null");
  // The fixture's GPU device is still installed here. The same file is then tried on the other
  // devices, so a different answer comes from the device and not from the material.
  EXPECT_FALSE(MakeMaterial(path)->isReady()) << "the GPU device compiles it";
  GpuRenderDevice::Uninstall();
  EXPECT_TRUE(MakeMaterial(path)->isReady()) << "the null device";
  auto recording = std::make_shared<tamrixcore::RecordingRenderDevice>();
  // Put in by hand in place of the null device; the installation further down replaces it in turn.
  engine_.GetFramework().SetDevice(recording);
  EXPECT_TRUE(MakeMaterial(path)->isReady()) << "the recording device";
  // Making a material is not something this device records, so its list stays empty.
  EXPECT_TRUE(recording->Entries().empty());

  // Made before the GPU device came: the draw meets the fault, logs it once and draws the rest.
  tamrixcore::MaterialPtr early = MakeMaterial(path);
  // From here the engine has a GPU device again, while the material counts as ready from the time
  // of the recording one. Its shader is first compiled when Material is asked for it, and the
  // empty handle is how the fault reaches the caller.
  gpu_ = GpuRenderDevice::Install(testing::SharedDevice());
  corelib::LogCapture log;
  EXPECT_FALSE(gpu_->Resources().Material(*early));
  EXPECT_TRUE(log.Contains("syntax error"));
}

}  // namespace
}  // namespace glimmora::gpu_engine
