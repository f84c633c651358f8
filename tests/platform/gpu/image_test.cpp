// Images: PNG writing and reading back, bad bytes, the built-in resources' path rules and the blur.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/gpu/path_resolver.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::gpu {
namespace {

TEST(GpuImage, PngWrittenToDiskReadsBackExactly) {
  const std::string path = testing::TempFolder("png") + "/out.png";
  for (int channels : {1, 3, 4}) {
    Image image = MakeImage(5, 3, channels);
    // The cast wraps at 256: byte 15 is 255 and byte 16 is 272 - 256 = 16.
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<uint8_t>(i * 17);
    ASSERT_TRUE(WritePng(path, image));
    // Zero asks for the channels the file has, so the one-, three- and four-channel images come
    // back as they were written.
    auto back = LoadImageFile(path, 0);
    ASSERT_TRUE(back);
    EXPECT_TRUE(testing::ImagesMatch(*back, image, 0, "png_roundtrip"));
  }
}

TEST(GpuImage, BothPngEncodingsKeepEveryPixel) {
  const std::string path = testing::TempFolder("png") + "/fast.png";
  struct Case {
    int width, height, channels;
  } cases[] = {{1, 1, 4}, {7, 3, 1}, {5, 9, 2}, {33, 17, 3}, {64, 48, 4}};
  for (const Case& c : cases) {
    for (PngEncoding encoding : {PngEncoding::Small, PngEncoding::Fast}) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                   std::to_string(c.channels) + (encoding == PngEncoding::Fast ? " fast" : " small"));
      Image image = MakeImage(c.width, c.height, c.channels);
      // Rows that repeat, rows that change and noise: what the filters and the deflater see apart.
      for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>((i * 2654435761u >> 7) ^ (i / (c.width * c.channels)));
      // The same pixels go through memory and through a file, so a fault in writing the file can
      // be told from one in the encoding.
      const std::vector<uint8_t> png = EncodePng(image, encoding);
      auto decoded = DecodeImage(png, c.channels, "encoded");
      ASSERT_TRUE(decoded);
      EXPECT_TRUE(testing::ImagesMatch(*decoded, image, 0, "png_encodings"));
      ASSERT_TRUE(WritePng(path, image, encoding));
      auto back = LoadImageFile(path, c.channels);
      ASSERT_TRUE(back);
      EXPECT_EQ(back->pixels, image.pixels);
    }
  }
}

TEST(GpuImage, BadImagesAndPathsAreRefusedWithALoggedError) {
  corelib::LogCapture log;
  const uint8_t garbage[] = {1, 2, 3, 4, 5};
  EXPECT_FALSE(DecodeImage(garbage, 4, "garbage"));
  EXPECT_FALSE(DecodeImage({}, 4, "nothing"));
  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", MakeImage(2, 2, 4)));
  Image mismatched = MakeImage(2, 2, 4);
  // 2 x 2 pixels of 4 channels need 16 bytes; with 3 the encoder has to refuse instead of reading
  // past the end.
  mismatched.pixels.resize(3);
  EXPECT_TRUE(EncodePng(mismatched).empty());
  EXPECT_GE(log.Count(""), 4u);
}

TEST(GpuImage, AFileClaimingAHugeSizeIsRefusedBeforeDecoding) {
  // A valid PNG whose header then claims 20000 x 5000 pixels: 400 MB that the decoder itself
  // would try to take.
  std::vector<uint8_t> png = EncodePng(MakeImage(2, 2, 4));
  ASSERT_GT(png.size(), 24u);
  // PNG stores these numbers with the highest byte first: 0x4e20 is 20000 and 0x1388 is 5000. The
  // signature, chunk length and chunk type take 16 bytes, so the width starts at 16 and the height
  // at 20.
  const uint8_t width[4] = {0x00, 0x00, 0x4e, 0x20}, height[4] = {0x00, 0x00, 0x13, 0x88};
  std::copy(width, width + 4, png.begin() + 16);    // IHDR width
  std::copy(height, height + 4, png.begin() + 20);  // IHDR height
  corelib::LogCapture log;
  EXPECT_FALSE(DecodeImage(png, 4, "huge.png"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "image huge.png is too large (20000x5000)"));
}

TEST(GpuImage, TheBoundsRefuseAnImageBeforeItIsDecoded) {
  const std::vector<uint8_t> png = EncodePng(MakeImage(64, 64, 4, 9));
  corelib::LogCapture log;
  // The bounds are the largest side and the bytes once decoded. Both are met exactly here, 64 and
  // 16384, so a limit itself is still allowed.
  EXPECT_TRUE(DecodeImage(png, 4, "fits.png", {64, 64 * 64 * 4}));
  EXPECT_FALSE(DecodeImage(png, 4, "wide.png", {32, corelib::kDefaultImageBudget}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                           "image wide.png is too large (64x64): an image of 64 x 64 "
                           "pixels is larger than the largest side of 32"));
  EXPECT_FALSE(DecodeImage(png, 4, "heavy.png", {8192, 5000}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "more than the image budget of 5000 bytes"));
  // The budget counts the channels asked for, not those in the file: 64 * 64 * 4 = 16384 bytes was
  // too much for 5000, one channel is not.
  EXPECT_TRUE(DecodeImage(png, 1, "grey.png", {8192, 5000})) << "one channel decoded: 4096 bytes";
}

TEST(GpuImage, ImageFilesAreCheckedFromTheirHeader) {
  const std::string folder = testing::TempFolder("checked");
  ASSERT_TRUE(WritePng(folder + "/small.png", MakeImage(3, 2, 4)));
  std::vector<uint8_t> giant = EncodePng(MakeImage(2, 2, 4));
  const uint8_t side[4] = {0x00, 0x00, 0x40, 0x00};  // 16384
  // Only the header changes and the pixel data stays that of a 2 x 2 image, so the size in the
  // message can come from nowhere else.
  std::copy(side, side + 4, giant.begin() + 16);
  std::copy(side, side + 4, giant.begin() + 20);
  std::ofstream(folder + "/giant.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(giant.data()), static_cast<std::streamsize>(giant.size()));
  std::ofstream(folder + "/text.png") << "not an image";
  // mkfifo fails when the name already exists, so a pipe from an earlier run is removed first.
  std::filesystem::remove(folder + "/pipe.png");
  // Opening a pipe to read normally waits for a writer, and there is none: a check that simply
  // opened the file would hang here.
  ASSERT_EQ(mkfifo((folder + "/pipe.png").c_str(), 0600), 0);
  const std::pair<const char*, const char*> cases[] = {
      {"small.png", ""},
      {"giant.png", "an image of 16384 x 16384 pixels is larger than the largest side of 8192"},
      {"text.png", "not an image that can be read"},
      {"pipe.png", "cannot be read: it is not a regular file"},
      {"none.png", "cannot be read: "},
  };
  for (const auto& [name, why] : cases) {
    // The answer is the reason for refusal. Only its start is compared, since rfind from position
    // 0 can match nowhere else, so the end of a message may vary.
    const std::string said = CheckImageFile(folder + "/" + name);
    if (*why == '\0')
      EXPECT_EQ(said, "") << name;
    else
      EXPECT_EQ(said.rfind(why, 0), 0u) << name << ": " << said;
  }
}

TEST(GpuImage, CommPathsStayInsideTheResourceRoot) {
  PathResolver resolve = DefaultPathResolver("/root/res");
  // The ".." steps are worked out before the path is judged: one that returns inside the root is
  // accepted, one that leaves it gives an empty result. An absolute path after "comm:" and an
  // unknown prefix are refused too, while plain paths pass unchanged.
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"comm:documents/material/a.material", "/root/res/documents/material/a.material"},
      {"comm:documents/../documents/x", "/root/res/documents/x"},
      {"comm:../secret", ""},
      {"comm:documents/../../secret", ""},
      {"comm:/etc/passwd", ""},
      {"comm:", ""},
      {"docs:thing", ""},
      {"/tmp/plain.png", "/tmp/plain.png"},
      {"relative/plain.png", "relative/plain.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve(c.path), c.expected) << c.path;
}

TEST(GpuImage, GaussianBlurKeepsFlatAreasAndSpreadsALineEvenly) {
  auto& device = testing::SharedDevice();
  // A black row with one white pixel at x = 8, which leaves eight pixels on either side for the
  // blur to spread into.
  Image line = testing::Solid(17, 1, 0, 0, 0);
  line.at(8, 0)[0] = line.at(8, 0)[1] = line.at(8, 0)[2] = 255;
  TextureHandle texture = device.CreateTextureFromBuffer(
      testing::BufferOf(line),
      Sampling{Wrap::ClampToEdge, Wrap::ClampToEdge, Filter::Nearest, Filter::Nearest});
  MaterialHandle blur = device.CreateMaterialFromFile("comm:documents/material/gaussianblur.material");
  ASSERT_TRUE(texture && blur);
  RenderTargetHandle target = testing::MakeTarget(device, 17, 1);
  DrawCall call;
  call.material = blur;
  // One pixel of a 17-wide picture is 1/17 in texture coordinates, so neighbouring taps land on
  // neighbouring pixels; the zero keeps the blur horizontal.
  call.parameters = {{"TEXTURE_DIFFUSE", texture}, {"GAUSSIAN_STEP", maths::vector2(1.0f / 17.0f, 0)}};
  call.target = target;
  ASSERT_TRUE(device.Draw(call));
  Image out = *device.ReadPixels(target);
  // 0.227 * 255 = 57.9.
  EXPECT_NEAR(out.at(8, 0)[0], 58, 1);  // 0.227 of the line stays in the middle
  for (int d = 1; d <= 4; ++d) EXPECT_EQ(out.at(8 - d, 0)[0], out.at(8 + d, 0)[0]) << d;
  EXPECT_GT(out.at(7, 0)[0], out.at(6, 0)[0]);
  // x = 3 is five pixels from the line, one beyond the reach of the outermost tap.
  EXPECT_EQ(out.at(3, 0)[0], 0) << "nine taps reach four pixels each way";
  EXPECT_EQ(out.at(8, 0)[3], 255);
  // The device outlives this test, so what was made on it is given back here.
  device.DestroyRenderTarget(target);
  device.DestroyMaterial(blur);
  device.DestroyTexture(texture);
}

}  // namespace
}  // namespace glimmora::gpu
