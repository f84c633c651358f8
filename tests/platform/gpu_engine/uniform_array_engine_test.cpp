// Vector arrays carried by the engine's renders and materials to the shader: a render's parameter
// (what quads and meshes set) and a material's own reach a GLSL array; what the material's shader
// does not declare so (a longer array, another element type) is refused, the fault logged once, and
// the slot keeps its value. One slot name may be a float in one material and a vec2 in another.
#include <gtest/gtest.h>

#include "platform/corelib/log.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/gpu_materials.h"
#include "testing/image_compare.h"

namespace glimmora::gpu_engine {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;

// Width of the picture and length of the shader's array at once, so that pixel column i shows
// element i. The shader text in ArrayMaterial spells the 30 out, and Array divides by 29 to end
// its ramp at 1, so the three change together.
constexpr int kLength = 30;

// The slot number belongs to the name in the engine's material system, so one number serves
// renders and materials alike.
int Slot(std::string_view name) {
  return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, name);
}

// Red climbs by 1/29 per element while green falls by as much, so neighbours differ by 8 or 9
// steps of 255 and an array shifted by one element shows in the picture. Blue is constant and
// tells one array from another: 0.25 becomes 64 in the picture, 0.75 becomes 191.
maths::vector4array Array(int count, float blue = 0.25f) {
  maths::vector4array array;
  for (int i = 0; i < count; ++i)
    array.PushBack(
        maths::vector4(static_cast<float>(i) / 29.0f, 1.0f - static_cast<float>(i) / 29.0f, blue, 1.0f));
  return array;
}

// The picture of an array of `count` elements. Columns from `count` on keep the 0 the image was
// made with, alpha included, which is how a zero-filled rest of the shader's array looks. `count`
// must not exceed kLength, the width of the image.
gpu::Image Expected(int count, float blue = 0.25f) {
  gpu::Image image = gpu::MakeImage(kLength, 1, 4, 0);
  const maths::vector4array array = Array(count, blue);
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < 4; ++c) image.at(i, 0)[c] = static_cast<uint8_t>(std::lround(array[i][c] * 255.0f));
  return image;
}

// The device is installed on a freshly reset engine before any scene, target or camera exists.
// TearDown goes the other way: the engine is reset first, while the device its objects were drawn
// with is still installed.
class EngineArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the engine's uniform arrays are");
    engine_.Reset();
    gpu_ = GpuRenderDevice::Install(*device_);
    ASSERT_TRUE(engine_.GetFramework().SetResolution({kLength, 1}));
    scene_ = engine_.GetSceneManager().CreateScene("arrays");
    target_ = testing::EngineTarget(kLength, 1);
    testing::OrthoCamera(scene_, "camera", 0, false, target_);
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp skipped the test, and without a device nothing was
    // installed.
    if (!device_) return;
    engine_.Reset();
    GpuRenderDevice::Uninstall();
  }
  tamrixcore::RenderPtr Quad(const std::string& material) {
    tamrixcore::RenderPtr render = testing::QuadRender(scene_, material);
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and so
    // do not compile in a function that returns one.
    EXPECT_TRUE(render->CreateResource());
    return render;
  }
  gpu::Image Drawn() {
    engine_.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
    auto image = device_->ReadPixels(gpu_->TargetOf(*target_));
    // A failed read-back gives a default image to compare instead of dereferencing an empty
    // optional.
    return image ? *image : gpu::Image{};
  }

  gpu::GlesDevice* device_ = nullptr;
  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<GpuRenderDevice> gpu_;
  tamrixcore::ScenePtr scene_;
  tamrixcore::RenderTargetPtr target_;
};

std::string ArrayMaterial() {
  return testing::WriteMaterial(
      "engine_array", {"showarray", "ShowArray",
                       "uniform vec4 UNIFORM_ARRAY[30];\n"
                       "void ShowArray() { FRAGMENT_COLOR = UNIFORM_ARRAY[int(gl_FragCoord.x)]; }\n",
                       ""});
}

TEST_F(EngineArrays, ARendersArrayReachesTheShadersArrayAndAShorterOneZeroFills) {
  tamrixcore::RenderPtr quad = Quad(ArrayMaterial());
  const int slot = Slot("UNIFORM_ARRAY");
  quad->SetParameter(slot, value::Value(Array(kLength)));
  EXPECT_TRUE(testing::ImagesMatch(Drawn(), Expected(kLength), 1, "engine_array_full"));
  // Twelve elements after a full thirty: columns 12 to 29 must turn to zero, so values left from
  // the draw before would be seen.
  quad->SetParameter(slot, value::Value(Array(12, 0.75f)));
  EXPECT_TRUE(testing::ImagesMatch(Drawn(), Expected(12, 0.75f), 1, "engine_array_short"));
  // The material's own value shows where the render has none.
  quad->SetParameter(slot, value::Value());
  quad->GetMaterial(1)->SetParameter(slot, value::Value(Array(5)));
  EXPECT_TRUE(testing::ImagesMatch(Drawn(), Expected(5), 1, "engine_array_material"));
  // What post effects hand the device: the same shared array.
  const value::Value held(Array(3));
  auto uniform = gpu_->Resources().Uniform(held);
  // Settled before std::get, which throws when the variant holds another alternative.
  ASSERT_TRUE(uniform && std::holds_alternative<gpu::VectorArrayPtr>(*uniform));
  EXPECT_EQ(std::get<gpu::VectorArrayPtr>(*uniform), held.asVectorArray());
}

TEST_F(EngineArrays, AnArrayTheShaderDoesNotDeclareIsRefusedAndTheSlotKeepsItsValue) {
  tamrixcore::RenderPtr quad = Quad(ArrayMaterial());
  const int slot = Slot("UNIFORM_ARRAY");
  quad->SetParameter(slot, value::Value(Array(kLength)));
  // The render holds 30 elements and the material 4, so each can be checked for its own value
  // after a refusal.
  quad->GetMaterial(1)->SetParameter(slot, value::Value(Array(4)));
  maths::vector3array triples;
  triples.PushBack(maths::vector3(1, 1, 1));
  struct Case {
    const char* name;
    value::Value value;
    const char* message;
  } cases[] = {
      {"longer", value::Value(Array(kLength + 1)),
       "a vec4 array of 31 does not fit the vec4[30] uniform UNIFORM_ARRAY"},
      {"another element type", value::Value(triples), "a vec3 array of 1 does not fit the vec4[30] uniform"},
      {"no uniform value at all", value::Value("text"), "a string is no value for the uniform UNIFORM_ARRAY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // The bad value is set three times, on the render, on its material and on the render again,
    // yet the count below expects a single log line for them.
    quad->SetParameter(slot, c.value);
    quad->GetMaterial(1)->SetParameter(slot, c.value);
    quad->SetParameter(slot, c.value);
    EXPECT_EQ(quad->GetParameter(slot), value::Value(Array(kLength))) << "the render keeps its value";
    EXPECT_EQ(quad->GetMaterial(1)->GetParameter(slot), value::Value(Array(4)))
        << "the material keeps its value";
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message));
    EXPECT_EQ(log.Count(c.message), 1u) << "a fault set again every frame is logged once";
  }
  // After all the refusals the shader still receives the 30 elements the render was first given.
  EXPECT_TRUE(testing::ImagesMatch(Drawn(), Expected(kLength), 1, "engine_array_kept"));
}

TEST_F(EngineArrays, EachMaterialDeclaresTheTypeOfASlot) {
  const std::string single = testing::WriteMaterial(
      "engine_facecoef_float", {"single", "Single",
                                "uniform float UNIFORM_FACECOEF;\n"
                                "void Single() { FRAGMENT_COLOR = vec4(UNIFORM_FACECOEF, 0.0, 0.0, 1.0); }\n",
                                ""});
  const std::string pair = testing::WriteMaterial(
      "engine_facecoef_pair", {"pair", "Pair",
                               "uniform vec2 UNIFORM_FACECOEF;\n"
                               "void Pair() { FRAGMENT_COLOR = vec4(UNIFORM_FACECOEF, 0.0, 1.0); }\n",
                               ""});
  tamrixcore::RenderPtr first = Quad(single);
  tamrixcore::RenderPtr second = Quad(pair);
  const int slot = Slot("UNIFORM_FACECOEF");
  LogCapture log;
  first->SetParameter(slot, value::Value(maths::vector1{0.5f}));
  second->SetParameter(slot, value::Value(maths::vector2(0.25f, 0.75f)));
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
  // Now the types are swapped: a vec2 for the float and a float for the vec2. Each value would fit
  // the other quad's material, so the check has to go by the shader of the render's own material.
  // Two faults on one slot name give two log lines, one per material.
  first->SetParameter(slot, value::Value(maths::vector2(1, 1)));
  second->SetParameter(slot, value::Value(maths::vector1{1}));
  EXPECT_EQ(log.Count("UNIFORM_FACECOEF"), 2u);
  EXPECT_EQ(first->GetParameter(slot), value::Value(maths::vector1{0.5f}));
  EXPECT_EQ(second->GetParameter(slot), value::Value(maths::vector2(0.25f, 0.75f)));
}

}  // namespace
}  // namespace glimmora::gpu_engine
