// Textures on real pixels: uploads, files, buffer changes, sampling settings and host textures.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/corelib/log.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/host_gl.h"
#include "testing/image_compare.h"

namespace glimmora::gpu {
namespace {

using testing::ImagesMatch;
using testing::SharedDevice;

// Draws `texture` over the whole of a fresh target with the blit material and reads it back.
Image BlitToImage(IDevice& device, TextureHandle texture, int width, int height, MeshHandle mesh = {}) {
  RenderTargetHandle target = testing::MakeTarget(device, width, height);
  MaterialHandle blit = device.CreateMaterialFromFile(testing::kBlit);
  // Checks stay non-fatal here because gtest's ASSERT macros need a function that returns void.
  EXPECT_TRUE(blit);
  // Starts from transparent black, so pixels the quad misses cannot pass for the opaque pictures
  // the tests expect.
  device.Clear(target, clear::kAll, {0, 0, 0, 0});
  DrawCall call;
  call.material = blit;
  call.parameters = {{"TEXTURE_DIFFUSE", texture}};
  // An empty handle draws over the full view; a test passes its own mesh to change the texture
  // coordinates.
  call.mesh = mesh;
  call.target = target;
  EXPECT_TRUE(device.Draw(call));
  auto image = device.ReadPixels(target);
  // Only the objects made here are released; texture and mesh remain the caller's.
  device.DestroyMaterial(blit);
  device.DestroyRenderTarget(target);
  // A failed read gives an empty image, which the caller's comparison is left to report.
  return image ? *image : Image{};
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Binary mode keeps bytes that look like line ends unchanged, and the stream closes on return,
  // so the file is complete before a test loads it.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(GpuTexture, TexturedQuadReadsBackAsTheSourceImage) {
  auto& device = SharedDevice();
  const Image source = testing::Gradient(256, 256);
  TextureHandle texture = device.CreateTextureFromBuffer(testing::BufferOf(source), Sampling{});
  ASSERT_TRUE(texture);
  EXPECT_EQ(device.GetSize(texture), (TextureSize{256, 256}));
  // Drawn at the texture's own size, each pixel centre falls on a texel centre, so filtering mixes
  // nothing and a tolerance of 2 only covers rounding.
  EXPECT_TRUE(ImagesMatch(BlitToImage(device, texture, 256, 256), source, 2, "textured_quad"));
  device.DestroyTexture(texture);
}

TEST(GpuTexture, PngAndJpegFilesLoadWithTheirFileSizeAndKeptSource) {
  auto& device = SharedDevice();
  const std::string folder = testing::TempFolder("texture_files");
  const Image source = testing::Gradient(64, 32);
  // Encoded in memory first, so the file's size and bytes can be compared with what the device
  // reports.
  const auto png = EncodePng(source);
  const auto jpeg = EncodeJpeg(source, 100);
  WriteFile(folder + "/picture.png", png);
  WriteFile(folder + "/picture.jpg", jpeg);

  TextureFileOptions keep;
  keep.keep_source = true;
  TextureHandle from_png = device.CreateTextureFromFile(folder + "/picture.png", keep);
  TextureHandle from_jpeg = device.CreateTextureFromFile(folder + "/picture.jpg", TextureFileOptions{});
  ASSERT_TRUE(from_png);
  ASSERT_TRUE(from_jpeg);
  EXPECT_EQ(device.GetSize(from_png), (TextureSize{64, 32}));
  EXPECT_EQ(device.GetSize(from_jpeg), (TextureSize{64, 32}));
  // The size of the encoded file, not of the 64 by 32 pixels it decodes to.
  EXPECT_EQ(device.GetFileSize(from_png), static_cast<int64_t>(png.size()));
  EXPECT_EQ(device.GetFileSize(from_jpeg), static_cast<int64_t>(jpeg.size()));
  // The kept source is the file byte for byte, before decoding.
  EXPECT_EQ(device.GetSourceBytes(from_png), png);
  EXPECT_FALSE(device.GetSourceBytes(from_jpeg).has_value()) << "the source is kept only when asked for";

  EXPECT_TRUE(ImagesMatch(BlitToImage(device, from_png, 64, 32), source, 2, "png_file"));
  // JPEG is lossy: the picture comes back close, not exact.
  EXPECT_LE(testing::CompareImages(BlitToImage(device, from_jpeg, 64, 32), source, 255).max_difference, 40);
  device.DestroyTexture(from_png);
  device.DestroyTexture(from_jpeg);
}

TEST(GpuTexture, MissingOrBrokenFilesAnswerNoTextureAndAreLogged) {
  auto& device = SharedDevice();
  const std::string folder = testing::TempFolder("texture_broken");
  // Starts with the first four bytes of a PNG signature and then departs from it, so the file can
  // be read but not decoded.
  WriteFile(folder + "/broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  // The first two paths fail at reading and at decoding; the last two already fail when the path
  // is resolved.
  struct Case {
    std::string path;
    std::string logged;
  } cases[] = {
      {folder + "/absent.png", "absent.png cannot be read"},
      {folder + "/broken.png", "cannot be decoded"},
      {"comm:../outside.png", "cannot be resolved"},
      {"gift:picture.png", "cannot be resolved"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so the message found must come from this path.
    corelib::LogCapture log;
    TextureFileOptions keep;
    // Asks for the source too, so keeping it must not turn a failed load into a texture.
    keep.keep_source = true;
    EXPECT_FALSE(device.CreateTextureFromFile(c.path, keep)) << c.path;
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged)) << c.path;
  }
}

TEST(GpuTexture, ChangeTextureBufferReplacesPixelsAndMaySize) {
  auto& device = SharedDevice();
  TextureHandle texture =
      device.CreateTextureFromBuffer(testing::BufferOf(testing::Solid(8, 8, 255, 0, 0)), Sampling{});
  ASSERT_TRUE(texture);
  const Image green = testing::Solid(8, 8, 0, 255, 0);
  ASSERT_TRUE(device.ChangeTextureBuffer(texture, testing::BufferOf(green)));
  // A flat colour leaves nothing to filter, so the match has to be exact.
  EXPECT_TRUE(ImagesMatch(BlitToImage(device, texture, 8, 8), green, 0, "changed_same_size"));

  // 16 by 4 has as many pixels as 8 by 8, so both buffers are 256 bytes: the new shape can only
  // come from the stated width and height.
  const Image bigger = testing::Gradient(16, 4);
  ASSERT_TRUE(device.ChangeTextureBuffer(texture, testing::BufferOf(bigger)));
  EXPECT_EQ(device.GetSize(texture), (TextureSize{16, 4}));
  EXPECT_TRUE(ImagesMatch(BlitToImage(device, texture, 16, 4), bigger, 2, "changed_new_size"));

  corelib::LogCapture log;
  // 16 * 4 * 4 makes 256 bytes, and the buffer holds 10. Uploading it would read past its end, so
  // the size is checked first.
  TextureBuffer short_buffer{16, 4, PixelFormat::RGBA8, std::vector<uint8_t>(10)};
  EXPECT_FALSE(device.ChangeTextureBuffer(texture, short_buffer));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "10 bytes where 256 are needed"));
  EXPECT_FALSE(device.ChangeTextureBuffer(TextureHandle{999999}, testing::BufferOf(green)));
  EXPECT_EQ(device.GetSize(texture), (TextureSize{16, 4})) << "a refused change keeps the texture";
  device.DestroyTexture(texture);
}

TEST(GpuTexture, BuffersOfOtherFormatsUpload) {
  auto& device = SharedDevice();
  // One grey channel shows as red; three channels come back opaque.
  TextureBuffer grey{2, 2, PixelFormat::R8, {10, 20, 30, 40}};
  // Channels a format lacks are filled in on sampling: green and blue with 0, alpha with 1.
  TextureBuffer rgb{2, 1, PixelFormat::RGB8, {1, 2, 3, 4, 5, 6}};
  // Nearest filtering brings the stored bytes back unmixed.
  TextureHandle a = device.CreateTextureFromBuffer(
      grey, Sampling{Wrap::ClampToEdge, Wrap::ClampToEdge, Filter::Nearest, Filter::Nearest});
  TextureHandle b = device.CreateTextureFromBuffer(
      rgb, Sampling{Wrap::ClampToEdge, Wrap::ClampToEdge, Filter::Nearest, Filter::Nearest});
  ASSERT_TRUE(a && b);
  Image ga = BlitToImage(device, a, 2, 2);
  // The last of the four bytes. Rows are two bytes long, while GL by default expects each to start
  // on a multiple of four, so a wrong unpack alignment would miss this value.
  EXPECT_EQ(testing::PixelText(ga, 1, 1), "(40, 0, 0, 255)");
  Image gb = BlitToImage(device, b, 2, 1);
  EXPECT_EQ(testing::PixelText(gb, 1, 0), "(4, 5, 6, 255)");
  device.DestroyTexture(a);
  device.DestroyTexture(b);
}

TEST(GpuTexture, WrapAndFilterSettingsShowInTheSampledPixels) {
  auto& device = SharedDevice();
  // Two texels, black and white, spread over 8 pixels.
  TextureBuffer two{2, 1, PixelFormat::RGBA8, {0, 0, 0, 255, 255, 255, 255, 255}};
  const Sampling nearest{Wrap::ClampToEdge, Wrap::ClampToEdge, Filter::Nearest, Filter::Nearest};
  TextureHandle texture = device.CreateTextureFromBuffer(two, nearest);
  ASSERT_TRUE(texture);
  EXPECT_EQ(device.GetSampling(texture), nearest);

  Image hard = BlitToImage(device, texture, 8, 1);
  // Pixel 3 has its centre at u = 3.5 / 8, just under one half, and takes the black texel; pixel 4
  // at 4.5 / 8 takes the white one.
  EXPECT_EQ(hard.at(3, 0)[0], 0);
  EXPECT_EQ(hard.at(4, 0)[0], 255);

  Sampling linear = nearest;
  linear.min_filter = linear.mag_filter = Filter::Linear;
  ASSERT_TRUE(device.SetSampling(texture, linear));
  Image soft = BlitToImage(device, texture, 8, 1);
  // Linear filtering mixes the two: u = 0.4375 lies 0.375 of the way from the black texel's centre
  // to the white one's, about 96 of 255. The wide bounds allow for differences in precision
  // between drivers.
  EXPECT_GT(soft.at(3, 0)[0], 60);
  EXPECT_LT(soft.at(3, 0)[0], 200);

  // A quad whose u runs 0 to 2: clamped, the right half repeats the edge; repeated, the picture again.
  MeshData wide = QuadMesh();
  // Pixel 4 now samples u = 1.125 and pixel 6 u = 1.625. Clamped, both are white; repeated, they
  // become 0.125, black, and 0.625, white.
  for (auto& uv : wide.uvs) uv.x *= 2.0f;
  MeshHandle mesh = device.CreateMesh(wide);
  // Back to nearest, so that only the wrap setting differs between the two pictures.
  ASSERT_TRUE(device.SetSampling(texture, nearest));
  Image clamped = BlitToImage(device, texture, 8, 1, mesh);
  Sampling repeat = nearest;
  repeat.wrap_s = Wrap::Repeat;
  ASSERT_TRUE(device.SetSampling(texture, repeat));
  Image repeated = BlitToImage(device, texture, 8, 1, mesh);
  EXPECT_EQ(testing::PixelText(clamped, 4, 0), "(255, 255, 255, 255)");
  EXPECT_EQ(testing::PixelText(clamped, 5, 0), "(255, 255, 255, 255)");
  EXPECT_EQ(testing::PixelText(repeated, 4, 0), "(0, 0, 0, 255)");
  EXPECT_EQ(testing::PixelText(repeated, 6, 0), "(255, 255, 255, 255)");
  device.DestroyMesh(mesh);
  device.DestroyTexture(texture);
}

TEST(GpuTexture, HostTextureIsSampledButNeitherOwnedNorDeleted) {
  auto& device = SharedDevice();
  const Image source = testing::Gradient(32, 32);
  // A plain GL name, made without the device, as a host application would supply it.
  const GLuint host = testing::HostTexture(source);

  TextureHandle wrapped = device.WrapHostTexture(host, 32, 32);
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(device.GetGlTextureId(wrapped), host);
  EXPECT_EQ(device.GetSize(wrapped), (TextureSize{32, 32}));
  EXPECT_TRUE(ImagesMatch(BlitToImage(device, wrapped, 32, 32), source, 2, "host_texture"));
  // The handle can be sampled but not written through, even with a buffer of the right size.
  EXPECT_FALSE(device.ChangeTextureBuffer(wrapped, testing::BufferOf(source)))
      << "host pixels are the host's";
  device.DestroyTexture(wrapped);
  // Destroying the wrapper drops only the device's handle; the GL name must still be valid, and
  // the test deletes it as its owner.
  EXPECT_TRUE(glIsTexture(host)) << "the host's texture outlives the device's handle";
  glDeleteTextures(1, &host);

  corelib::LogCapture log;
  // 0 never names a texture in GL, and the other number is one nobody has created; each refusal
  // logs its own line, hence the count of two.
  EXPECT_FALSE(device.WrapHostTexture(0, 4, 4));
  EXPECT_FALSE(device.WrapHostTexture(987654, 4, 4));
  EXPECT_EQ(log.Count("is not a texture of the current context"), 2u);
}

}  // namespace
}  // namespace glimmora::gpu
