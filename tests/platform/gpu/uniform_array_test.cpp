// Vector arrays on the device: a vec4 array of the shader takes a vector4array of its length or
// shorter (the rest reads zero); a longer one, or one of another element type, is refused with a
// logged error and the value set before stays. Programs beyond the uniform budget every OpenGL ES 3.0
// device offers are named in a warning.
#include <gtest/gtest.h>

#include <memory>

#include "platform/corelib/log.h"
#include "platform/gpu/gles_program.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/gpu_materials.h"
#include "testing/image_compare.h"

namespace glimmora::gpu {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;

constexpr int kLength = 30;

// Pixel i of a 30 x 1 target shows element i of the array.
std::string ArrayMaterial() {
  return testing::WriteMaterial(
      "uniform_array", {"showarray", "ShowArray",
                        "uniform vec4 UNIFORM_ARRAY[30];\n"
                        "void ShowArray() { FRAGMENT_COLOR = UNIFORM_ARRAY[int(gl_FragCoord.x)]; }\n",
                        ""});
}

maths::vector4 Element(int i, float shift = 0.0f) {
  return maths::vector4(static_cast<float>(i) / 29.0f, 1.0f - static_cast<float>(i) / 29.0f,
                        static_cast<float>(i % 5) / 4.0f * (1.0f - shift), 1.0f);
}

VectorArrayPtr Array(int count, float shift = 0.0f) {
  maths::vector4array array;
  for (int i = 0; i < count; ++i) array.PushBack(Element(i, shift));
  return std::make_shared<const maths::AnyVectorArray>(std::move(array));
}

class UniformArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    device = testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "uniform arrays are");
    material = device->CreateMaterialFromFile(ArrayMaterial());
    ASSERT_TRUE(material);
    target = testing::MakeTarget(*device, kLength, 1);
  }
  void TearDown() override {
    if (!device) return;
    device->DestroyMaterial(material);
    device->DestroyRenderTarget(target);
  }
  // What the material shows with the values set on it.
  Image Drawn() {
    FullScreenPass pass;
    pass.material = material;
    pass.target = target;
    EXPECT_TRUE(device->DrawFullScreen(pass));
    auto image = device->ReadPixels(target);
    EXPECT_TRUE(image);
    return image ? *image : Image{};
  }
  // The picture of the first `count` elements (shifted as Array), zero beyond.
  static Image Expected(int count, float shift = 0.0f) {
    Image image = MakeImage(kLength, 1, 4, 0);
    for (int i = 0; i < count; ++i) {
      const maths::vector4 e = Element(i, shift);
      for (int c = 0; c < 4; ++c) image.at(i, 0)[c] = static_cast<uint8_t>(std::lround(e[c] * 255.0f));
    }
    return image;
  }

  GlesDevice* device = nullptr;
  MaterialHandle material;
  RenderTargetHandle target;
};

TEST_F(UniformArrays, AFullArrayReachesEveryElementAndAShorterOneZeroFills) {
  ASSERT_TRUE(device->SetParameter(material, "UNIFORM_ARRAY", Array(kLength)));
  EXPECT_TRUE(testing::ImagesMatch(Drawn(), Expected(kLength), 1, "uniform_array_full"));
  // After the full array, a shorter one: the elements it leaves out read zero, not the old ones.
  ASSERT_TRUE(device->SetParameter(material, "UNIFORM_ARRAY", Array(10, 0.5f)));
  EXPECT_TRUE(testing::ImagesMatch(Drawn(), Expected(10, 0.5f), 1, "uniform_array_short"));
  ASSERT_TRUE(device->SetParameter(material, "UNIFORM_ARRAY", Array(0)));
  EXPECT_TRUE(testing::ImagesMatch(Drawn(), Expected(0), 1, "uniform_array_empty"));
}

TEST_F(UniformArrays, ALongerArrayOrAnotherElementTypeIsRefusedAndTheOldValueStays) {
  ASSERT_TRUE(device->SetParameter(material, "UNIFORM_ARRAY", Array(kLength)));
  EXPECT_EQ(device->ParameterMisfit(material, "UNIFORM_ARRAY", Array(kLength)), "");
  EXPECT_EQ(device->ParameterMisfit(material, "NOT_IN_THE_SHADER", 1.0f), "");
  maths::vector2array pairs;
  for (int i = 0; i < 4; ++i) pairs.PushBack(maths::vector2(0.5f, 0.5f));
  struct Case {
    const char* name;
    UniformValue value;
    const char* message;
  } cases[] = {
      {"one element too many", Array(kLength + 1),
       "a vec4 array of 31 does not fit the vec4[30] uniform UNIFORM_ARRAY"},
      {"vec2 elements", std::make_shared<const maths::AnyVectorArray>(pairs),
       "a vec2 array of 4 does not fit"},
      {"a plain number", 0.5f, "a float does not fit the vec4[30] uniform"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_FALSE(device->SetParameter(material, "UNIFORM_ARRAY", c.value));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message))
        << (log.Lines().empty() ? "" : log.Lines().back().text);
    EXPECT_EQ(device->ParameterMisfit(material, "UNIFORM_ARRAY", c.value), log.Lines().back().text);
    auto kept = device->GetParameter(material, "UNIFORM_ARRAY");
    ASSERT_TRUE(kept && std::holds_alternative<VectorArrayPtr>(*kept));
    EXPECT_EQ(maths::SizeOf(*std::get<VectorArrayPtr>(*kept)), kLength);
  }
  EXPECT_TRUE(testing::ImagesMatch(Drawn(), Expected(kLength), 1, "uniform_array_kept"));
  // A draw's own parameters that do not fit are passed over, as any misfit is.
  FullScreenPass pass;
  pass.material = material;
  pass.target = target;
  pass.parameters = {{"UNIFORM_ARRAY", Array(kLength + 5, 0.5f)}};
  ASSERT_TRUE(device->DrawFullScreen(pass));
  EXPECT_TRUE(
      testing::ImagesMatch(*device->ReadPixels(target), Expected(kLength), 1, "uniform_array_draw_misfit"));
}

TEST_F(UniformArrays, ProgramsCountTheirUniformVectorsAgainstTheGuaranteedBudget) {
  // 30 vectors of the array and the four rows of MATRIX_MVP, which the vertex stage reads.
  EXPECT_EQ(device->UniformVectors(material), kLength + 4);
  LogCapture log;
  const std::string wide = testing::WriteMaterial(
      "uniform_array_wide", {"wide", "Wide",
                             "uniform vec4 WIDE[300];\n"
                             "void Wide() { FRAGMENT_COLOR = WIDE[int(gl_FragCoord.x)]; }\n",
                             ""});
  const MaterialHandle handle = device->CreateMaterialFromFile(wide);
  ASSERT_TRUE(handle) << "llvmpipe offers more than the budget";
  EXPECT_GT(device->UniformVectors(handle), kGuaranteedUniformVectors);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "more than the 224 that every OpenGL ES 3.0 device offers"));
  device->DestroyMaterial(handle);
}

}  // namespace
}  // namespace glimmora::gpu
