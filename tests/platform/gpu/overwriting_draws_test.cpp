// Draws that overwrite every pixel of their target on real pixels: a post effect's pass clears its
// colour only when its full-screen draw leaves some of it showing, a camera leaves out what it would
// draw under a renderable that covers the whole target, and a camera that only copies a picture into
// a lettered target is not drawn when only later renderables sample that target.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/corelib/log.h"
#include "platform/gpu/frame_renderer.h"
#include "platform/gpu/render_context.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/gpu_materials.h"
#include "testing/image_compare.h"

namespace glimmora::gpu {
namespace {

using testing::PixelText;
using testing::SharedDevice;

// A material of one colour, COLOUR (0.2, 0.4, 0.6, 1 unless set), with the render state lines given
// and a fragment body that may leave pixels out.
MaterialHandle ColourMaterial(GlesDevice& device, const std::string& stem, const std::string& state,
                              const std::string& before = "",
                              const std::string& vertex = "TransformPosition") {
  const std::string folder = testing::TempFolder(stem);
  std::ofstream(folder + "/colour.shader") << "#FRAGMENT\nuniform vec4 COLOUR;\nvoid Colour() {\n  " << before
                                           << "\n  FRAGMENT_COLOR = COLOUR;\n}\n";
  std::ofstream(folder + "/colour.material")
      << "#include \"comm:documents/material/shaders/transform.shader\"\n"
         "#include \"comm:documents/material/shaders/clipspace.shader\"\n#include \"colour.shader\"\n"
         "#include \"comm:documents/material/shaders/outputs.shader\"\n#MATERIAL_DEFINE Colour\n"
      << state << "\nVERTEX_SHADER = { \"" << vertex
      << "\" }\nFRAGMENT_SHADER = { \"Colour\", \"OutputColor\" }\nPARAMETERS = { COLOUR = 0.2 0.4 0.6 1 }\n"
         "#END_DEFINE\n";
  return device.CreateMaterialFromFile(folder + "/colour.material");
}

constexpr const char* kOpaque =
    "COLOR_MASK = COLOR_RGBA\nALPAH_MODE = { ALPAH_OFF }\nDRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, "
    "DEPTH_TEST_OFF }";

class OverwritingDraws : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = testing::MakeTarget(device_, 8, 8);
    ASSERT_TRUE(target_);
  }
  void TearDown() override {
    for (MaterialHandle m : materials_) device_.DestroyMaterial(m);
    for (MeshHandle m : meshes_) device_.DestroyMesh(m);
    device_.DestroyRenderTarget(target_);
  }
  MaterialHandle Keep(MaterialHandle material) {
    EXPECT_TRUE(material);
    materials_.push_back(material);
    return material;
  }
  MeshHandle Mesh(float x1) {
    MeshData mesh = QuadMesh();
    for (auto& p : mesh.positions) p.x = p.x < 0 ? -1.0f : x1;
    meshes_.push_back(device_.CreateMesh(mesh));
    return meshes_.back();
  }
  std::string At(int x, int y) {
    auto image = device_.ReadPixels(target_);
    return image ? PixelText(*image, x, y) : "no image";
  }

  GlesDevice& device_ = SharedDevice();
  RenderTargetHandle target_;
  std::vector<MaterialHandle> materials_;
  std::vector<MeshHandle> meshes_;
};

// The pass clears to (0, 0, 1, 0.6) over red; left and right are pixels (1, 4) and (6, 4).
TEST_F(OverwritingDraws, APassClearsOnlyTheColourItsFullScreenDrawLeavesShowing) {
  const MaterialHandle blit = Keep(device_.CreateMaterialFromFile(testing::kBlit));
  const TextureHandle picture = device_.CreateTextureFromBuffer(
      testing::BufferOf(testing::Solid(8, 8, 10, 200, 90, 128)),
      {Wrap::ClampToEdge, Wrap::ClampToEdge, Filter::Nearest, Filter::Nearest});
  ASSERT_TRUE(picture);
  const MaterialHandle failing = Keep(device_.CreateMaterialFromFile(testing::kBlit));
  device_.SetParameter(blit, "TEXTURE_DIFFUSE", picture);
  device_.SetParameter(failing, "TEXTURE_DIFFUSE", device_.GetAttachment(target_, Attachment::Color0));
  const MaterialHandle halved = Keep(ColourMaterial(device_, "halved", kOpaque));
  maths::Matrix44 half(1.0f);
  half[0][0] = 0.5f;  // x from -0.5 to 0.5: pixels 2 to 5
  device_.SetParameter(halved, "MATRIX_MVP", half);

  struct Case {
    const char* what;
    MaterialHandle material;
    uint64_t clears;
    std::string left, right;
  };
  const std::string colour = "(51, 102, 153, 255)", cleared = "(0, 0, 255, 153)";
  const Case cases[] = {
      {"opaque, every channel", Keep(ColourMaterial(device_, "opaque", kOpaque)), 0, colour, colour},
      {"opaque, placed in clip space",
       Keep(ColourMaterial(device_, "clip", kOpaque, "", "ClipSpacePosition")), 0, colour, colour},
      {"a copy of a picture", blit, 0, "(10, 200, 90, 128)", "(10, 200, 90, 128)"},
      {"added to what is there",
       Keep(ColourMaterial(device_, "added",
                           "COLOR_MASK = COLOR_RGBA\nALPAH_MODE = { ALPAH_BLEND, ONE, ONE, ONE, ONE }\n"
                           "DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }")),
       1, "(51, 102, 255, 255)", "(51, 102, 255, 255)"},
      {"discarding the left half",
       Keep(ColourMaterial(device_, "discarding", kOpaque, "if (gl_FragCoord.x < 4.0) discard;")), 1, cleared,
       colour},
      {"writing no alpha",
       Keep(ColourMaterial(device_, "rgb",
                           "COLOR_MASK = COLOR_RGB\nALPAH_MODE = { ALPAH_OFF }\nDRAW_MODE = { CULL_FACE_OFF, "
                           "DEPTH_MASK_OFF, DEPTH_TEST_OFF }")),
       1, "(51, 102, 153, 153)", "(51, 102, 153, 153)"},
      {"placed by a matrix of its own", halved, 1, cleared, cleared},
      {"failing to draw (it samples its target)", failing, 1, cleared, cleared},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::Fill(device_, target_, {1, 0, 0, 1});
    RenderContext context(device_);
    corelib::LogCapture log;  // the failing draw's message
    const uint64_t before = device_.GetStats().clears;
    ASSERT_TRUE(context.BeginRenderPass(target_, clear::kColor, {0, 0, 1, 0.6f}));
    context.Draw(RenderObject{}, c.material);
    context.EndRenderPass();
    EXPECT_EQ(device_.GetStats().clears - before, c.clears);
    EXPECT_EQ(At(1, 4), c.left);
    EXPECT_EQ(At(6, 4), c.right);
  }
  // A pass that draws nothing is cleared at its end.
  testing::Fill(device_, target_, {1, 0, 0, 1});
  RenderContext context(device_);
  ASSERT_TRUE(context.BeginRenderPass(target_, clear::kColor, {0, 0, 1, 0.6f}));
  context.EndRenderPass();
  EXPECT_EQ(At(1, 4), cleared);
  device_.DestroyTexture(picture);
}

// A camera over red: a flat red quad, then the renderable on top (over the whole target unless
// halved); left and right are pixels (1, 4) and (6, 4).
TEST_F(OverwritingDraws, ACameraLeavesOutWhatItWouldDrawUnderARenderableCoveringTheWholeTarget) {
  const MaterialHandle flat = Keep(device_.CreateMaterialFromFile(testing::kFlat));
  const MaterialHandle opaque = Keep(ColourMaterial(device_, "top", kOpaque));
  const MaterialHandle depth = Keep(ColourMaterial(
      device_, "depth",
      "COLOR_MASK = COLOR_RGBA\nALPAH_MODE = { ALPAH_OFF }\nDRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_ON, "
      "DEPTH_TEST_ON, DEPTH_FUNCTION_LEQUAL }"));
  material_text::BlendState added{true, material_text::BlendFactor::One, material_text::BlendFactor::One,
                                  material_text::BlendFactor::One, material_text::BlendFactor::One};
  struct Case {
    const char* what;
    bool economy;
    MaterialHandle under;
    bool halved;
    std::optional<material_text::BlendState> blend;
    uint64_t draws;
    std::string left, right;
  };
  const std::string colour = "(51, 102, 153, 255)", red = "(255, 0, 0, 255)";
  const Case cases[] = {
      {"an opaque renderable over the whole target", true, flat, false, std::nullopt, 1, colour, colour},
      {"economy off: drawn as handed", false, flat, false, std::nullopt, 2, colour, colour},
      {"over half of it", true, flat, true, std::nullopt, 2, colour, red},
      {"blended by the draw's own factors", true, flat, false, added, 2, "(255, 102, 153, 255)",
       "(255, 102, 153, 255)"},
      {"over one that writes depth", true, depth, false, std::nullopt, 2, colour, colour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneView scene;
    CameraView camera;
    camera.id = 1;
    camera.name = "camera";
    camera.targets = {target_};
    camera.clear_color = {0, 0, 1, 1};
    scene.cameras.push_back(camera);
    Renderable under;
    under.material = c.under;
    under.screen = true;
    under.parameters = {{"FLAT_COLOR", maths::vector4(1, 0, 0, 1)}, {"COLOUR", maths::vector4(1, 0, 0, 1)}};
    Renderable top;
    top.material = opaque;
    top.screen = true;
    top.order = 1;
    top.blend = c.blend;
    if (c.halved) top.mesh = Mesh(0);
    scene.renderables = {under, top};
    FrameRenderer frame(device_);
    frame.SetPassEconomy(c.economy);
    frame.RenderFrame(std::span(&scene, 1));
    EXPECT_EQ(frame.LastFrameStats().draws, c.draws);
    EXPECT_EQ(At(1, 4), c.left);
    EXPECT_EQ(At(6, 4), c.right);
  }
}

// A picture red in its top half and green in its bottom half, copied by one camera into a lettered
// target and read from there by the next through out = picture + (0, 0, 0.2, 0), a quad that reads the
// target as it is stored (bottom row first), so the picture lands upside down: drawn or not, the copy
// gives that same picture, also when the copier's own camera would turn what it places.
TEST_F(OverwritingDraws, ACopyOnlyLaterRenderablesSampleIsSampledInItsPlace) {
  const MaterialHandle blit = Keep(device_.CreateMaterialFromFile(testing::kBlit));
  const MaterialHandle add = Keep(device_.CreateMaterialFromFile(testing::WriteScaleAddMaterial("in_place")));
  device_.SetParameter(add, "ADD", maths::vector4(0, 0, 0.2f, 0));
  Image halves = testing::Solid(8, 8, 255, 0, 0);
  for (int i = 32; i < 64; ++i) halves.pixels[static_cast<size_t>(i) * 4] = 0, halves.pixels[i * 4 + 1] = 255;
  const TextureHandle picture = device_.CreateTextureFromBuffer(
      testing::BufferOf(halves), {Wrap::ClampToEdge, Wrap::ClampToEdge, Filter::Nearest, Filter::Nearest});
  const RenderTargetHandle lettered = testing::MakeTarget(device_, 8, 8, SwapTag::A);
  ASSERT_TRUE(picture && lettered);
  struct Case {
    const char* what;
    bool economy;
    int reader_sequence;  // the copy's is 0
    uint64_t passes;
    bool copier_upside_down = false;  // a copy laid on the screen draws the same whatever its camera
  };
  const Case cases[] = {
      {"sampled in its place", true, 1, 1},
      {"economy off: drawn as handed", false, 1, 2},
      {"read before it is drawn (the frame before's copy)", true, -1, 2},
      {"sampled in its place, the copier's camera upside down", true, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneView scene;
    CameraView copier;
    copier.id = 1;
    copier.name = "copier";
    copier.targets = {lettered};
    copier.layer_mask = 1;
    CameraView reader = copier;
    if (c.copier_upside_down) copier.view_projection[1][1] = -1.0f;
    reader.id = 2;
    reader.name = "reader";
    reader.sequence = c.reader_sequence;
    reader.targets = {target_};
    reader.layer_mask = 2;
    scene.cameras = {copier, reader};
    Renderable copy;
    copy.material = blit;
    copy.screen = true;
    copy.parameters = {{"TEXTURE_DIFFUSE", picture}};
    Renderable read;
    read.material = add;
    read.screen = true;
    read.layer = 2;
    read.parameters = {{"TEXTURE_DIFFUSE", device_.GetAttachment(lettered, Attachment::Color0)}};
    scene.renderables = {copy, read};
    FrameRenderer frame(device_);
    frame.SetPassEconomy(c.economy);
    for (int i = 0; i < 2; ++i) frame.RenderFrame(std::span(&scene, 1));
    EXPECT_EQ(frame.LastFrameStats().full_screen_passes, c.passes);
    EXPECT_EQ(At(3, 1), "(0, 255, 51, 255)");
    EXPECT_EQ(At(3, 6), "(255, 0, 51, 255)");
  }
  device_.DestroyRenderTarget(lettered);
  device_.DestroyTexture(picture);
}

}  // namespace
}  // namespace glimmora::gpu
