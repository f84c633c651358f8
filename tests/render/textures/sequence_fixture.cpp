/*
 * Writes small numbered PNG sequences into the test's folder and brings their loading to a known
 * point. The frame number is stored in the first pixel's red byte, so FrameOf can tell from a
 * texture which frame it is; it answers -1 for a null texture or one without pixels.
 */
#include "sequence_fixture.h"

#include <cstdio>
#include <filesystem>

#include "platform/gpu/image.h"
#include "render/textures/async_texture.h"

namespace glimmora::render {

std::string SequenceTest::FrameFile(const std::string& pattern, int frame, int digits) {
  char number[32];
  std::snprintf(number, sizeof number, "%0*d", digits, frame);
  std::string file = pattern;
  // Replaces exactly four characters, such as "%03d", so digits must be a single figure.
  file.replace(file.find('%'), 4, number);
  return file;
}

std::string SequenceTest::WriteSequence(const std::string& name, int count, int first, int digits,
                                        const std::string& stem, std::uint8_t alpha) {
  std::filesystem::create_directories(folder.path() / name);
  const std::string pattern = folder / (name + "/" + stem + "%0" + std::to_string(digits) + "d.png");
  for (int frame = first; frame < first + count; ++frame) {
    gpu::Image image = gpu::MakeImage(2, 1, 4);
    // One byte holds the number, so frames stay distinct up to 255.
    const std::uint8_t pixels[8] = {static_cast<std::uint8_t>(frame), 10, 20, alpha, 200, 100, 50, alpha};
    image.pixels.assign(pixels, pixels + 8);
    EXPECT_TRUE(gpu::WritePng(FrameFile(pattern, frame, digits), image));
  }
  return pattern;
}

void SequenceTest::Settle() {
  // The loads must finish first; DeliverAnswers then hands their results to the sequences.
  ASSERT_TRUE(AsyncTexture::Wait());
  services.DeliverAnswers();
}

int SequenceTest::FrameOf(const tamrixcore::TexturePtr& texture) {
  if (!texture || texture->Pixels().empty()) return -1;
  return texture->Pixels()[0];
}

}  // namespace glimmora::render
