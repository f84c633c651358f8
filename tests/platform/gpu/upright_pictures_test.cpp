// Full-screen passes sample every picture upright, whatever its source: a texture of uploaded pixels
// (stored top row first), the same pixels replaced, a render target's picture (stored bottom row
// first, as GL draws) and a host's texture all come out of the blit pass as the picture, top row at
// the top of the read-back; a look-up table is read as it is stored.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/gpu/gles_device.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::gpu {
namespace {

using testing::SharedDevice;

constexpr int kWidth = 12, kHeight = 20;

class UprightPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    blit = device.CreateMaterialFromFile(testing::kBlit);
    ASSERT_TRUE(blit);
    target = testing::MakeTarget(device, kWidth, kHeight);
    ASSERT_TRUE(target);
  }
  void TearDown() override {
    device.DestroyRenderTarget(target);
    device.DestroyMaterial(blit);
  }
  // The picture a blit pass over `texture` draws into the target, rows top-down.
  Image Passed(TextureHandle texture) {
    device.Clear(target, clear::kAll, {0, 0, 0, 0});
    FullScreenPass pass;
    pass.material = blit;
    pass.inputs = {{"TEXTURE_DIFFUSE", texture}};
    pass.target = target;
    EXPECT_TRUE(device.DrawFullScreen(pass));
    return device.ReadPixels(target).value_or(Image{});
  }

  GlesDevice& device = SharedDevice();
  MaterialHandle blit;
  RenderTargetHandle target;
  const Sampling nearest{Wrap::ClampToEdge, Wrap::ClampToEdge, Filter::Nearest, Filter::Nearest};
};

TEST_F(UprightPictures, APictureOfPixelsComesOutUprightAndFollowsNewPixels) {
  const Image picture = testing::Gradient(kWidth, kHeight);
  TextureHandle texture = device.CreateTextureFromBuffer(testing::BufferOf(picture), nearest);
  ASSERT_TRUE(texture);
  EXPECT_TRUE(testing::ImagesMatch(Passed(texture), picture, 0, "upright_pixels"));
  // New pixels show at once; the same pixels twice show the same.
  Image turned = picture;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) std::copy_n(picture.at(kWidth - 1 - x, y), 4, turned.at(x, y));
  ASSERT_TRUE(device.ChangeTextureBuffer(texture, testing::BufferOf(turned)));
  EXPECT_TRUE(testing::ImagesMatch(Passed(texture), turned, 0, "upright_new_pixels"));
  EXPECT_TRUE(testing::ImagesMatch(Passed(texture), turned, 0, "upright_again"));
  device.DestroyTexture(texture);
}

TEST_F(UprightPictures, ARenderTargetsPictureComesOutUprightToo) {
  const Image picture = testing::Gradient(kWidth, kHeight);
  TextureHandle texture = device.CreateTextureFromBuffer(testing::BufferOf(picture), nearest);
  RenderTargetHandle held = testing::MakeTarget(device, kWidth, kHeight);
  ASSERT_TRUE(texture && held);
  FullScreenPass copy;
  copy.material = blit;
  copy.inputs = {{"TEXTURE_DIFFUSE", texture}};
  copy.target = held;
  ASSERT_TRUE(device.DrawFullScreen(copy));
  ASSERT_TRUE(testing::ImagesMatch(device.ReadPixels(held).value_or(Image{}), picture, 0, "held_picture"));
  EXPECT_TRUE(testing::ImagesMatch(Passed(device.GetAttachment(held, Attachment::Color0)), picture, 0,
                                   "upright_target"));
  device.DestroyRenderTarget(held);
  device.DestroyTexture(texture);
}

TEST_F(UprightPictures, AHostsTextureComesOutUpright) {
  const Image picture = testing::Gradient(kWidth, kHeight);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               picture.pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  TextureHandle texture = device.WrapHostTexture(id, kWidth, kHeight);
  ASSERT_TRUE(texture);
  EXPECT_TRUE(testing::ImagesMatch(Passed(texture), picture, 0, "upright_host"));
  // The host changes its pixels without telling: the next pass shows them.
  const Image solid = testing::Solid(kWidth, kHeight, 10, 200, 90);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, solid.pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_TRUE(testing::ImagesMatch(Passed(texture), solid, 0, "host_new_pixels"));
  device.DestroyTexture(texture);
  glDeleteTextures(1, &id);
}

TEST_F(UprightPictures, ALookUpTableIsReadAsItIsStored) {
  // A material whose LOOKUPTABLE is read at the pass coordinate: the table's first row lands where
  // v is 0, at the bottom of the view, as a table's rows are addressed.
  const std::string folder = testing::TempFolder("upright_table");
  std::ofstream(folder + "/table.shader")
      << "#FRAGMENT\nuniform sampler2D LOOKUPTABLE;\n"
         "void ReadTable() { FRAGMENT_COLOR = texture(LOOKUPTABLE, VARYING_TEXCOORD0); }\n";
  MaterialHandle table = device.CreateMaterialFromText(
      "#include \"comm:documents/material/shaders/transform.shader\"\n"
      "#include \"table.shader\"\n"
      "#include \"comm:documents/material/shaders/outputs.shader\"\n"
      "#MATERIAL_DEFINE Table\n"
      "VERTEX_SHADER = { \"TransformPosition\" }\n"
      "FRAGMENT_SHADER = { \"ReadTable\", \"OutputColor\" }\n"
      "#END_DEFINE\n",
      folder + "/table.material");
  ASSERT_TRUE(table);
  const Image picture = testing::Gradient(kWidth, kHeight);
  TextureHandle texture = device.CreateTextureFromBuffer(testing::BufferOf(picture), nearest);
  FullScreenPass pass;
  pass.material = table;
  pass.inputs = {{"LOOKUPTABLE", texture}};
  pass.target = target;
  ASSERT_TRUE(device.DrawFullScreen(pass));
  Image stored = picture;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) std::copy_n(picture.at(x, kHeight - 1 - y), 4, stored.at(x, y));
  EXPECT_TRUE(
      testing::ImagesMatch(device.ReadPixels(target).value_or(Image{}), stored, 0, "table_as_stored"));
  device.DestroyTexture(texture);
  device.DestroyMaterial(table);
}

}  // namespace
}  // namespace glimmora::gpu
