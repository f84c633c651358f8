// The colour-space pass: its nodes, scenes and errors, and on the GPU the converted pixels against
// the sRGB transfer formula.
#include "engine/colour/colour_space_converter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/log.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"
#include "testing/gpu_device.h"
#include "value/text_form.h"

namespace glimmora::engine {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;

// A single bit, 1 << 20. The tests hand it to Initialize and expect it both as the camera's mask
// and as the quad's layer.
constexpr tamrixcore::LayerMask kPassLayer = 1ull << 20;

class ColourSpace : public ::testing::Test {
 protected:
  ScenePtr NewScene() { return runtime::Current().Get<Engine>().GetSceneManager().CreateScene("colour"); }
  static SceneManagerExtension& Scenes() { return runtime::Current().Get<SceneManagerExtension>(); }
  static ScenePtr DefaultScene() { return Scenes().GetSceneByType(kConverterSceneType); }
  // A test's own handle stays non-null after its scene is deleted, so the released flag has to be
  // asked as well as the pointer.
  static bool Alive(const ScenePtr& scene) { return scene && !scene->isReleased(); }
  // This and RenderOf go straight through the pass's nodes, so they may be called only while the
  // converter has a pass.
  static std::shared_ptr<CameraComponent> CameraOf(const ColourSpaceConverter& c) {
    return c.sRGB_Transfer()->cameraNode->GetComponentAs<CameraComponent>(tamrixcore::CT_CAMERA);
  }
  static std::shared_ptr<tamrixcore::RenderComponent> RenderOf(const ColourSpaceConverter& c) {
    return c.sRGB_Transfer()->quadNode->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  }
};

TEST_F(ColourSpace, APassIsACameraAndAQuadMeetingOnTheCallersLayer) {
  ScenePtr scene = NewScene();
  ColourSpaceConverter converter(Scenes());
  // The capture has to exist before Initialize runs, or the message logged there would be missed.
  LogCapture log;
  converter.Initialize_sRGB_Transfer(scene, value::Bool(true), {64, 32}, kPassLayer);
  ASSERT_TRUE(converter.sRGB_Transfer());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "sRGB::INITIALIZATION::DONE"));
  const SRGBTransferPass& pass = *converter.sRGB_Transfer();
  EXPECT_EQ(pass.cameraNode->GetName(), kSRGBTransferCameraName);
  EXPECT_EQ(pass.quadNode->GetName(), kSRGBTransferQuadName);
  EXPECT_EQ(converter.Scene(), scene);
  // The scene came from the caller, so the converter must not count it as its own; the deletion
  // test shows what hangs on this flag.
  EXPECT_FALSE(converter.IsCreated());

  auto camera = CameraOf(converter);
  EXPECT_TRUE(camera->isActivated());
  EXPECT_TRUE(camera->GetSequenceCulling());
  EXPECT_EQ(camera->GetSequence(), kSRGBTransferSequence);
  EXPECT_EQ(camera->GetLayerMask(), kPassLayer);
  EXPECT_EQ(camera->GetAttachedRenderTarget(), pass.renderTarget);
  // The quad's layer equals the camera's mask, and that shared bit is what lets the camera see the
  // quad. The sequence number is shared in the same way.
  EXPECT_EQ(pass.quadNode->Layer(), kPassLayer);
  EXPECT_EQ(RenderOf(converter)->GetSequence(), kSRGBTransferSequence);
  EXPECT_EQ(pass.renderTarget->GetSize(), maths::vector2(64, 32));
  // The pass's texture is the target's colour attachment itself, so whoever samples it gets what
  // the camera drew.
  EXPECT_EQ(pass.texture, pass.renderTarget->GetAttachment(tamrixcore::TA_COLOR_0));
  EXPECT_EQ(pass.texture->GetWrap().first, tamrixcore::TW_CLAMP_TO_EDGE);
  EXPECT_EQ(RenderOf(converter)->GetMaterial(1)->GetPath(), kSRGB2LinearMaterial);
}

TEST_F(ColourSpace, OnlyTrueChoosesTheSRGBToLinearMaterial) {
  // Int(1) is the telling case: a test for mere truthiness would pick the sRGB-to-linear material
  // for it, but only the boolean true may. Nil, which stands for no choice, also gives linear to
  // gamma.
  for (const value::Value& choice : {value::Value(), value::Bool(false), value::Int(1), value::Bool(true)}) {
    SCOPED_TRACE(value::ToText(choice));
    ColourSpaceConverter converter(Scenes());
    converter.Initialize_sRGB_Transfer(NewScene(), choice, {8, 8}, kPassLayer);
    ASSERT_TRUE(converter.sRGB_Transfer());
    EXPECT_EQ(RenderOf(converter)->GetMaterial(1)->GetPath(),
              choice == value::Bool(true) ? kSRGB2LinearMaterial : kLinearToGammaMaterial);
  }
}

TEST_F(ColourSpace, ACompletePassKeepsItsFirstSizeAndAReleasedOneIsBuiltAnew) {
  ScenePtr scene = NewScene();
  ColourSpaceConverter converter(Scenes());
  converter.Initialize_sRGB_Transfer(scene, value::Bool(true), {64, 32}, kPassLayer);
  const NodePtr firstCamera = converter.sRGB_Transfer()->cameraNode;
  // Size and direction both differ from the first call, yet the pass is complete, so the call
  // leaves the first camera and the 64 by 32 target in place.
  converter.Initialize_sRGB_Transfer(scene, value::Bool(false), {16, 16}, kPassLayer);
  EXPECT_EQ(converter.sRGB_Transfer()->cameraNode, firstCamera);
  EXPECT_EQ(converter.sRGB_Transfer()->renderTarget->GetSize(), maths::vector2(64, 32));

  // Losing the quad alone makes the pass incomplete, and the next call replaces the camera and the
  // target too. firstCamera still holds the old node, so the new one cannot have the same address
  // by chance.
  scene->DeleteNode(converter.sRGB_Transfer()->quadNode);
  converter.Initialize_sRGB_Transfer(scene, value::Bool(false), {16, 16}, kPassLayer);
  EXPECT_NE(converter.sRGB_Transfer()->cameraNode, firstCamera);
  EXPECT_EQ(converter.sRGB_Transfer()->renderTarget->GetSize(), maths::vector2(16, 16));
}

TEST_F(ColourSpace, TheConverterDeletesOnlyADefaultSceneItCreatedAndOnlyOnce) {
  ColourSpaceConverter converter(Scenes());
  // With no scene given and none of the converter's type present, the converter makes one and owns
  // it until Delete.
  converter.Initialize_sRGB_Transfer(nullptr, {}, {8, 8}, kPassLayer);
  ScenePtr made = DefaultScene();
  ASSERT_TRUE(Alive(made));
  EXPECT_TRUE(converter.IsCreated());
  EXPECT_EQ(converter.Scene(), made);
  converter.Delete_sRGB_Transfer();
  EXPECT_FALSE(converter.sRGB_Transfer());
  EXPECT_FALSE(Alive(made));
  EXPECT_FALSE(converter.IsCreated());

  ScenePtr existing = runtime::Current().Get<SceneManagerExtension>().CreateSceneByType(kConverterSceneType);
  // The scene that now exists has the same type as the deleted one. The converter must have
  // dropped its claim at the first delete, or this call would take a scene made by somebody else.
  converter.Delete_sRGB_Transfer();
  EXPECT_TRUE(Alive(existing)) << "a second delete deletes nothing";
  ColourSpaceConverter other(Scenes());
  other.Initialize_sRGB_Transfer(nullptr, {}, {8, 8}, kPassLayer);
  EXPECT_EQ(other.Scene(), existing);
  EXPECT_FALSE(other.IsCreated());
  // The camera handle is taken before the delete, because the converter has no pass to ask
  // afterwards.
  const NodePtr camera = other.sRGB_Transfer()->cameraNode;
  other.Delete_sRGB_Transfer();
  EXPECT_TRUE(Alive(existing)) << "a scene the converter found stays";
  EXPECT_TRUE(camera->isReleased()) << "the pass's nodes go";
}

TEST_F(ColourSpace, WithoutAPassTheOperationsChangeNothing) {
  ColourSpaceConverter converter(Scenes());
  LogCapture log;
  converter.SetCamTexEntity(std::make_shared<tamrixcore::TextureEntity>());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "fail to get quadNode of converter."));
  // These calls have no expectation of their own: they must simply return with no pass there, and
  // the check after them shows that none was made.
  converter.Activate();
  converter.Deactivate();
  converter.Delete_sRGB_Transfer();
  EXPECT_FALSE(converter.sRGB_Transfer());
}

TEST_F(ColourSpace, DeactivateAndActivateSwitchBothNodes) {
  ColourSpaceConverter converter(Scenes());
  converter.Initialize_sRGB_Transfer(NewScene(), value::Bool(true), {8, 8}, kPassLayer);
  const SRGBTransferPass& pass = *converter.sRGB_Transfer();
  converter.Deactivate();
  EXPECT_FALSE(pass.cameraNode->Active());
  EXPECT_FALSE(pass.quadNode->Active());
  converter.Activate();
  EXPECT_TRUE(pass.cameraNode->Active());
  EXPECT_TRUE(pass.quadNode->Active());
}

// The sRGB transfer function and its inverse, in 0..1.
double Encode(double c) {
  // For 8-bit input only 0 takes the linear branch, since 1/255 is about 0.0039 and already above
  // the limit. Linear 0.5 gives 1.055 * 0.749 - 0.055, about 0.735, or 188 of 255.
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}
double Decode(double c) {
  // The limit lies at about 10.3 of 255, so byte 10 is the last on the linear branch: 0.0392 /
  // 12.92 * 255 is about 0.77, rounded to 1.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

class ColourSpaceOnGpu : public ColourSpace {
 protected:
  void SetUp() override {
    ColourSpace::SetUp();
    // The check stands before Install, so on a machine without a device gpu_ stays null, and
    // TearDown tests for that before it uninstalls.
    GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the pixels");
    gpu_ = gpu_engine::GpuRenderDevice::Install(testing::SharedDevice());
    ASSERT_TRUE(runtime::Current().Get<Engine>().GetFramework().SetResolution({8, 8}));
  }
  void TearDown() override {
    // The engine is reset while the device is still installed, so what it holds on the GPU goes
    // before the device does.
    runtime::Current().Get<Engine>().Reset();
    if (gpu_) gpu_engine::GpuRenderDevice::Uninstall();
    gpu_.reset();
  }
  // The converted bytes of a source image whose every pixel is (v, v, v, 255), per channel value.
  std::vector<int> Convert(bool toLinear, const std::vector<std::uint8_t>& values) {
    // Each value becomes one pixel of an image one pixel high. The pass's target gets the same
    // size, so output pixel x belongs to values[x].
    const int width = static_cast<int>(values.size());
    std::vector<std::uint8_t> pixels;
    for (std::uint8_t v : values) pixels.insert(pixels.end(), {v, v, v, 255});
    auto source = std::make_shared<tamrixcore::TextureEntity>();
    // The source is made synchronously because a single frame is drawn right after, and its pixels
    // have to be there by then.
    source->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    source->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
        maths::vector2(static_cast<float>(width), 1.0f), pixels));
    source->SetWrap(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE);
    // A fatal ASSERT needs a function returning void, so a failure is only recorded here and the
    // conversion goes on.
    EXPECT_TRUE(source->CreateResource());
    ColourSpaceConverter converter(Scenes());
    converter.Initialize_sRGB_Transfer(NewScene(), value::Bool(toLinear), {static_cast<float>(width), 1.0f},
                                       kPassLayer);
    // The source can be set only once the pass exists; without a quad the call just logs an error.
    converter.SetCamTexEntity(source);
    runtime::Current().Get<Engine>().GetFramework().Draw();
    auto image = testing::SharedDevice().ReadPixels(gpu_->TargetOf(*converter.sRGB_Transfer()->renderTarget));
    std::vector<int> out;
    // A failed read gives an empty result, which the callers' size check turns into a test failure
    // before they index into it.
    if (!image) return out;
    // The first byte of each four is enough, as the source is grey: pixel 2, for example, is read
    // at byte 8.
    for (int x = 0; x < width; ++x) out.push_back(image->pixels[static_cast<std::size_t>(x) * 4]);
    return out;
  }
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
};

TEST_F(ColourSpaceOnGpu, LinearToGammaFollowsTheSRGBTransferFormula) {
  const std::vector<std::uint8_t> values = {0, 3, 10, 64, 128, 200, 255};
  const std::vector<int> out = Convert(false, values);
  ASSERT_EQ(out.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(int(values[i]));
    // One step of tolerance allows for rounding to 8 bits on the GPU.
    EXPECT_NEAR(out[i], std::lround(255.0 * Encode(values[i] / 255.0)), 1);
  }
  // A fixed number for input 128 backs up the loop, which would not notice a mistake made alike in
  // Encode and in the shader.
  EXPECT_NEAR(out[4], 188, 1) << "linear 0.5 is about 188 of 255 in sRGB";
}

TEST_F(ColourSpaceOnGpu, SRGBToLinearFollowsTheInverseFormula) {
  // The values lie on both sides of the formula's limit: 0 and 10 take the linear branch and the
  // rest the power curve. 188 comes back as about 128, the reverse of the pair checked in the
  // other direction.
  const std::vector<std::uint8_t> values = {0, 10, 64, 128, 188, 255};
  const std::vector<int> out = Convert(true, values);
  ASSERT_EQ(out.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(int(values[i]));
    EXPECT_NEAR(out[i], std::lround(255.0 * Decode(values[i] / 255.0)), 1);
  }
}

}  // namespace
}  // namespace glimmora::engine
