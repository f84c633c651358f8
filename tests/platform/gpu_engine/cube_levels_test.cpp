// Cube textures whose mip levels come from files of their own: the engine's cube keeps each face's
// levels, and the device holds them at their levels (read back level by level from the GL texture
// through a framebuffer, so the check does not depend on how a draw picks its level).
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::gpu_engine {
namespace {

using tamrixcore::TextureType;

// The engine's faces (front, back, top, bottom, left, right) and GL's face of each.
constexpr std::array<TextureType, 6> kFaces = {
    tamrixcore::TT_TEXTURECUBE_FRONT,  tamrixcore::TT_TEXTURECUBE_BACK, tamrixcore::TT_TEXTURECUBE_TOP,
    tamrixcore::TT_TEXTURECUBE_BOTTOM, tamrixcore::TT_TEXTURECUBE_LEFT, tamrixcore::TT_TEXTURECUBE_RIGHT};
constexpr std::array<GLenum, 6> kGlFaces = {GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
                                            GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                                            GL_TEXTURE_CUBE_MAP_NEGATIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_X};

// A colour of its own for every face and level.
std::array<std::uint8_t, 4> ColourOf(int face, int level) {
  return {static_cast<std::uint8_t>(40 * face + 10), static_cast<std::uint8_t>(90 * level + 20), 150, 255};
}

// The first pixel of a cube face's level, read through a framebuffer.
std::array<std::uint8_t, 4> ReadLevel(std::uint32_t id, GLenum face, int level) {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, face, id, level);
  std::array<std::uint8_t, 4> pixel{};
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  return pixel;
}

class CubeLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the cube's levels are");
    engine_.Reset();
    gpu_ = GpuRenderDevice::Install(*device_);
  }
  void TearDown() override {
    if (!device_) return;
    engine_.Reset();
    GpuRenderDevice::Uninstall();
  }
  // A file of `size` x `size` pixels of one colour.
  std::string File(const std::string& name, int size, std::array<std::uint8_t, 4> colour) {
    gpu::Image image = gpu::MakeImage(size, size, 4, 0);
    for (int p = 0; p < size * size; ++p)
      for (int c = 0; c < 4; ++c) image.pixels[p * 4 + c] = colour[c];
    const std::string path = dir_ / name;
    EXPECT_TRUE(gpu::WritePng(path, image));
    return path;
  }
  // Every face at levels 0 .. sizes.size() - 1, level n of sizes[n] pixels.
  std::shared_ptr<tamrixcore::TextureEntity> Cube(const std::vector<int>& sizes) {
    auto cube = std::make_shared<tamrixcore::TextureEntity>();
    for (int face = 0; face < 6; ++face)
      for (int level = 0; level < static_cast<int>(sizes.size()); ++level)
        cube->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
            kFaces[face], tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, true, level,
            tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR,
            tamrixcore::TF_LINEAR_MIPMAP_LINEAR,
            File("f" + std::to_string(face) + "_" + std::to_string(level) + ".png", sizes[level],
                 ColourOf(face, level))));
    cube->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    return cube;
  }

  gpu::GlesDevice* device_ = nullptr;
  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<GpuRenderDevice> gpu_;
  testing::TempDir dir_;
};

TEST_F(CubeLevelsTest, EachFaceHoldsTheLevelsReadFromItsOwnFiles) {
  const std::shared_ptr<tamrixcore::TextureEntity> cube = Cube({4, 2, 1});
  ASSERT_TRUE(cube->CreateResource());
  const gpu::TextureHandle handle = gpu_->Resources().Texture(*cube);
  ASSERT_TRUE(handle);
  const std::uint32_t id = device_->GetGlTextureId(handle);
  ASSERT_NE(id, 0u);
  for (int face = 0; face < 6; ++face)
    for (int level = 0; level < 3; ++level)
      EXPECT_EQ(ReadLevel(id, kGlFaces[face], level), ColourOf(face, level))
          << "face " << face << " level " << level;
}

TEST_F(CubeLevelsTest, LevelsThatDoNotFitAreLeftOutOrRefused) {
  const struct {
    const char* name;
    std::vector<int> sizes;
  } cases[] = {
      {"level 1 of the base size", {4, 4}},
      {"level 2 too large", {4, 2, 2}},
  };
  for (const auto& c : cases) {
    corelib::LogCapture log;
    const std::shared_ptr<tamrixcore::TextureEntity> cube = Cube(c.sizes);
    EXPECT_TRUE(cube->CreateResource()) << c.name << ": the cube is made without that level";
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "is not the size of that level")) << c.name;
    const int wrong = static_cast<int>(c.sizes.size()) - 1;
    EXPECT_TRUE(cube->GetFacePixels(kFaces[0], wrong).empty()) << c.name;
    // The device makes the level from level 0: the base colour, not the file's.
    const std::uint32_t id = device_->GetGlTextureId(gpu_->Resources().Texture(*cube));
    ASSERT_NE(id, 0u) << c.name;
    EXPECT_EQ(ReadLevel(id, kGlFaces[0], wrong), ColourOf(0, 0)) << c.name;
  }
  // The device refuses a level of another size or of a texture that is no cube.
  gpu::CubeFaces faces;
  faces.fill(gpu::TextureBuffer{2, 2, gpu::PixelFormat::RGBA8, std::vector<std::uint8_t>(16, 200), {}});
  gpu::CubeFaces base;
  base.fill(gpu::TextureBuffer{8, 8, gpu::PixelFormat::RGBA8, std::vector<std::uint8_t>(256, 100), {}});
  const gpu::TextureHandle cube = device_->CreateCubeTexture(base, gpu::Sampling{});
  ASSERT_TRUE(cube);
  corelib::LogCapture log;
  EXPECT_FALSE(device_->SetCubeLevel(cube, 1, faces)) << "level 1 of an 8-pixel cube is 4 pixels";
  EXPECT_TRUE(device_->SetCubeLevel(cube, 2, faces));
  EXPECT_FALSE(device_->SetCubeLevel(cube, 0, faces)) << "the base is the cube's own";
  const gpu::TextureHandle flat = device_->CreateTextureFromBuffer(base[0], gpu::Sampling{});
  EXPECT_FALSE(device_->SetCubeLevel(flat, 1, faces));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "not a cube texture"));
  device_->DestroyTexture(cube);
  device_->DestroyTexture(flat);
}

}  // namespace
}  // namespace glimmora::gpu_engine
