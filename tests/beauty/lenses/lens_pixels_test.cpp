// The contact lens drawn on the GPU device: the lens behaviour moves its patch onto a round iris fed
// through the iris detector, the lens material blends the lens colour with the picture beneath by each
// blend code at the lens's opacity, inside the eye mask only; read back and compared with the blend
// formulas over the known colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "beauty/cosmetic_alpha.h"
#include "beauty/lenses/cosmetic_contact_lenses.h"
#include "core/behavior/behavior_loader.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "lens_fixture.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "value/class_table.h"

namespace glimmora::beauty {
namespace {

constexpr int kSize = 64;
constexpr const char* kLensMaterial = "comm:documents/make_up/Mat/contact_lens.material";
// Chosen so that the blend codes take different branches: blue adds up to 1.2 and is clipped, red
// and green fall on different sides of 0.5, and the lens has the larger channel sum, 1.7 against
// 1.2.
const maths::vector3 kBase{0.4f, 0.5f, 0.3f};
const maths::vector3 kLens{0.2f, 0.6f, 0.9f};
constexpr float kIrisRadius = 0.5f;

using Colour = maths::vector3;

// What each blend code makes of the picture s and the lens b.
Colour Blend(int mode, Colour s, Colour b) {
  // Applies one formula channel by channel, with the picture's value first and the lens's second.
  // The order matters for code 5.
  auto each = [&](auto f) { return Colour{f(s.x, b.x), f(s.y, b.y), f(s.z, b.z)}; };
  switch (mode) {
    case 2:
      return each([](float x, float y) { return std::min(x + y, 1.0f); });
    case 3:
      return each([](float x, float y) { return std::max(x, y); });
    case 4:
      return each([](float x, float y) { return x * y; });
    case 5:
      // The picture's channel selects the half. Red, 0.4, gives 2 * 0.4 * 0.2 = 0.16, while green,
      // exactly 0.5, takes the other branch and gives 1 - 2 * 0.5 * 0.4 = 0.6.
      return each([](float x, float y) { return x < 0.5f ? 2 * x * y : 1 - 2 * (1 - x) * (1 - y); });
    case 6:
      return each([](float x, float y) { return 1 - (1 - x) * (1 - y); });
    case 7:
      // Takes one colour whole by comparing channel sums, unlike code 3, which may mix channels of
      // both. With the colours used here it picks the lens, so codes 7 and 1 expect the same
      // result.
      return b.x + b.y + b.z > s.x + s.y + s.z ? b : s;
    default:
      return b;
  }
}

std::vector<std::uint8_t> Pixels(int w, int h, const std::function<maths::vector4(int x, int y)>& colour) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const maths::vector4 c = colour(x, y);
      // Rounded to the nearest step, so 0.5 is stored as 128. The values must lie within 0 to 1,
      // as nothing is clamped before the cast to a byte.
      for (float v : {c.x, c.y, c.z, c.w}) pixels.push_back(static_cast<std::uint8_t>(std::lround(v * 255)));
    }
  return pixels;
}

// 40 iris points of one person: the left eye a circle of kIrisRadius about the view's centre.
detection::KeypointAnswer RoundIris(float confidence) {
  // The point at index 18 gets no place on the circle, since it drives no vertex of the patch.
  detection::KeypointAnswer answer{detection::Points(40), detection::Confidences(40, confidence)};
  for (int i = 0; i < 18; ++i) {
    const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / 18.0f;
    (*answer.points)[i] = {kIrisRadius * std::cos(angle), kIrisRadius * std::sin(angle)};
  }
  (*answer.points)[19] = {0, 0};
  // The right eye repeats the left, so the result holds one complete person and the default Type
  // is not what decides the picture.
  for (int i = 20; i < 40; ++i) (*answer.points)[i] = (*answer.points)[i - 20];
  return answer;
}

class LensPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = glimmora::testing::SharedDeviceIfAny();
    // A skip leaves SetUp at this point, with gpu_ still null and the engine untouched.
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the lens material");
    testing::SetPlatform({"_PLATFORM_WINDOWS"});
    // Whatever an earlier test left in the shared engine is dropped before the device goes in and
    // the scene is built.
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(*device_);
    ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
    scene_ = engine_.GetSceneManager().CreateScene("lens");
    target_ = glimmora::testing::EngineTarget(kSize, kSize);
    camera_ = glimmora::testing::OrthoCamera(scene_, "camera", 0, false, target_);
    // The background equals the picture that the material samples beneath the lens. Where the lens
    // is not drawn and where the mask closes it, the same colour is expected.
    camera_->SetClearColor({kBase.x, kBase.y, kBase.z, 1});
    // Has to be done before MakeLens, since the lens turns on the registered iris detector when it
    // is constructed.
    runtime::Current().Get<detection::faceseg>().RegisterSeg(detection_defined::detectType::IrisDetection,
                                                             iris_);
  }
  void TearDown() override {
    // TearDown also runs after a skip. Without an installed device there is nothing to undo.
    if (!gpu_) return;
    // The engine is emptied while the device is still installed, and only then is the device taken
    // out.
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
    gpu_.reset();
  }
  static int Slot(std::string_view name) {
    return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
        tamrixcore::UNIFORM, name);
  }
  // The lens node: the patch, the lens material with the lens picture, the picture beneath and a mask
  // open on the view's left half only.
  void MakeLens() {
    tamrixcore::NodePtr node = scene_->CreateNode(tamrixcore::CT_NODE);
    render_ =
        std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
    render_->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kLensMaterial));
    auto stream = std::make_shared<tamrixcore::VertexStream>();
    stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 4);
    stream->SetVertexType(tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 2);
    for (int v = 0; v < 19; ++v) {
      // All vertices start in one place, so the patch has no area. Anything drawn at the iris can
      // only come from the lens moving it.
      stream->PushVertexData(tamrixcore::ATTRIBUTE_POSITION, std::vector<float>{0, 0, 0, 1});
      stream->PushVertexData(tamrixcore::ATTRIBUTE_COORDNATE0, std::vector<float>{0.5f, 0.5f});
    }
    auto indices = std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16);
    // One triangle is just enough to make the mesh. The lens puts its own fan of 18 triangles in
    // place.
    for (int i : {0, 1, 2}) indices->PushIndicesData(i);
    render_->PushMetadata(std::make_shared<tamrixcore::RenderObjectMeshMetadata>(
        tamrixcore::RM_TRIANGLES, stream, tamrixcore::MU_DYNAMIC, indices));
    const auto texture = [](std::function<maths::vector4(int, int)> colour) {
      return std::make_shared<tamrixcore::TextureBufferMetadata>(maths::vector2(kSize, kSize),
                                                                 Pixels(kSize, kSize, std::move(colour)));
    };
    render_->PushMetadata(Slot("_MainTex"), texture([](int, int) { return maths::vector4(kLens, 1); }));
    render_->PushMetadata(Slot("TEXTURE_BASE"), texture([](int, int) { return maths::vector4(kBase, 1); }));
    // The left 32 columns are white and the rest black, with alpha 1 in both halves, so only the
    // mask's colour can tell open from closed.
    render_->PushMetadata(Slot("TEXTURE_MASK"), texture([](int x, int) {
                            return x < kSize / 2 ? maths::vector4(1) : maths::vector4(0, 0, 0, 1);
                          }));
    // Builds the resources from what was pushed above, so the material, the mesh and the three
    // textures have to be there first.
    ASSERT_TRUE(render_->CreateResource());
    // The patch lies in view units at depth 1, as scenes draw it: not culled against the camera.
    render_->EraseRenderProperty(tamrixcore::RP_CULL);
    lens_ = std::dynamic_pointer_cast<CosmeticContactLenses>(core::LoadBehavior(kCosmeticContactLensesPath));
    ASSERT_NE(lens_, nullptr);
    lens_->rawset("Node", value::Value(node));
    node_ = node;
  }
  // The order matters: Update writes the vertices, the visibility and the uniforms, and Draw then
  // renders them in the same frame. If the pixels cannot be read back, the result is an empty
  // image.
  gpu::Image Draw() {
    lens_->Update(0.03);
    engine_.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
    auto image = device_->ReadPixels(gpu_->TargetOf(*target_));
    return image ? *image : gpu::Image{};
  }
  static Colour At(const gpu::Image& image, int x, int y) {
    // Rows follow one another without gaps at four bytes a pixel. The alpha byte is left out of
    // the comparison.
    const std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    return Colour{p[0], p[1], p[2]} / 255.0f;
  }
  static void ExpectColour(Colour actual, Colour expected, const std::string& where) {
    // Two and a half steps of 255 leave room for rounding when the textures are stored, when the
    // shader result is written and in the expected value itself.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 2.5f / 255) << where << " channel " << c;
  }

  gpu::GlesDevice* device_ = nullptr;
  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  // Doubles as the sign that SetUp got past the device check; TearDown relies on it.
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::ScenePtr scene_;
  tamrixcore::RenderTargetPtr target_;
  tamrixcore::CameraPtr camera_;
  tamrixcore::RenderPtr render_;
  std::shared_ptr<testing::FedDetector> iris_ =
      std::make_shared<testing::FedDetector>(detection_defined::detectType::IrisDetection);
  std::shared_ptr<CosmeticContactLenses> lens_;
  tamrixcore::NodePtr node_;
};

// Pixel centres in view units.
float ViewX(int x) {
  // The half moves from a pixel's edge to its middle: pixel 20 is at -0.359, pixel 44 at 0.391 and
  // pixel 3 at -0.891. The same formula holds for rows.
  return (x + 0.5f) / kSize * 2 - 1;
}

TEST_F(LensPixels, EachBlendCodeMixesTheLensIntoTheIrisInsideTheMask) {
  MakeLens();
  iris_->answer = RoundIris(1.0f);
  for (int mode = 1; mode <= 7; ++mode) {
    for (double opacity : {0.63, 1.0}) {
      // The fields are read anew on each Update, so one lens serves all fourteen combinations.
      lens_->rawset("BlendMode", value::Int(mode));
      lens_->rawset("Opacity", value::Num(opacity));
      const gpu::Image image = Draw();
      // Checked before any pixel is read, since At indexes into the image without a bounds check.
      ASSERT_EQ(image.width, kSize);
      // Opacity mixes the blended colour with the picture after the blend. For code 4 at 0.63, red
      // blends to 0.08 and ends at 0.4 + (0.08 - 0.4) * 0.63 = 0.198.
      const Colour inside = kBase + (Blend(mode, kBase, kLens) - kBase) * static_cast<float>(opacity);
      const std::string what = "mode " + std::to_string(mode) + " at " + std::to_string(opacity);
      // Well inside the iris on the mask's open half, on its closed half, and outside the iris.
      ExpectColour(At(image, 20, 32), inside, what + ", iris inside the mask");
      ExpectColour(At(image, 44, 32), kBase, what + ", iris outside the mask");
      ExpectColour(At(image, 3, 32), kBase, what + ", beside the iris");
      ExpectColour(At(image, 12, 6), kBase, what + ", above the iris");
    }
  }
  // Confirms that the pixel taken as inside the iris really is, with room to spare: 0.359 against
  // 0.45.
  ASSERT_LT(std::abs(ViewX(20)), kIrisRadius * 0.9f);
}

TEST_F(LensPixels, TheLensCoversTheIrisCircleAndNothingForAClosedEye) {
  MakeLens();
  lens_->rawset("BlendMode", value::Int(1));
  lens_->rawset("Opacity", value::Num(1.0));
  iris_->answer = RoundIris(1.0f);
  const gpu::Image open = Draw();
  // Along the middle row on the mask's open half: the lens colour inside the circle, the picture
  // outside (a pixel of the edge either way).
  for (int x = 0; x < kSize / 2; ++x) {
    const float r = std::abs(ViewX(x));
    // A pixel is 2 / 64 wide in view units, so this passes over pixels whose centre is within one
    // pixel of the edge.
    if (std::abs(r - kIrisRadius) < 2.0f / kSize) continue;
    // The patch is an 18-sided polygon within the circle. Its sides come as close to the centre as
    // 0.5 * cos(pi / 18) = 0.492, and up to there the lens colour is certain.
    ExpectColour(At(open, x, 32), r < kIrisRadius * std::cos(3.14159265f / 18) ? kLens : kBase,
                 "x " + std::to_string(x));
  }
  // The points stay where they were and only the confidences drop to zero. The lens just shown
  // must therefore disappear because the eye counts as closed.
  iris_->answer = RoundIris(0.0f);
  const gpu::Image closed = Draw();
  // Goes across both halves of the mask, as nothing of the lens may remain on either.
  for (int x = 0; x < kSize; x += 4) ExpectColour(At(closed, x, 32), kBase, "closed, x " + std::to_string(x));
}

TEST_F(LensPixels, TheOpacityGroupsStrengthFadesTheLensColour) {
  MakeLens();
  tamrixcore::NodePtr group = scene_->CreateNode(tamrixcore::CT_NODE);
  // The lens node must be below the group and carry the lens in a script component, as the
  // strength is handed down from node to node.
  group->AttachNode(node_);
  std::static_pointer_cast<tamrixcore::ScriptComponent>(node_->CreateComponent(tamrixcore::CT_SCRIPT))
      ->AddInstance(kCosmeticContactLensesPath, value::Value(std::static_pointer_cast<value::Table>(lens_)));
  RegisterCosmeticAlphaFile(runtime::Current().Get<value::ClassTable>());
  auto alpha = std::dynamic_pointer_cast<CosmeticAlpha>(core::LoadBehavior(kCosmeticAlphaPath));
  ASSERT_NE(alpha, nullptr);
  alpha->rawset("Node", value::Value(group));
  lens_->rawset("BlendMode", value::Int(1));
  iris_->answer = RoundIris(1.0f);
  // Going from 0.5 up to 1.0 shows that a new strength replaces the last one. If they multiplied,
  // the full strength would still be halved. At 0 the picture beneath remains.
  for (double strength : {0.5, 1.0, 0.0}) {
    alpha->RecursiveNode(group, strength);
    const gpu::Image image = Draw();
    ASSERT_EQ(image.width, kSize);
    // 0.63 is the lens's default Opacity, which this test leaves alone. At strength 0.5 the weight
    // is 0.315 and red comes to 0.4 - 0.2 * 0.315 = 0.337.
    const float weight = 0.63f * static_cast<float>(strength);
    ExpectColour(At(image, 20, 32), kBase + (kLens - kBase) * weight, "strength " + std::to_string(strength));
  }
}

}  // namespace
}  // namespace glimmora::beauty
