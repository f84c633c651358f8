/*
 * Encodes a fixed 2 x 2 picture and hands back its full path, so tests can compare a loaded
 * texture's path and size.
 */
#include "node_fixture.h"

#include "platform/gpu/image.h"

namespace glimmora::render {

std::string NodeTest::Image(const std::string& name) {
  gpu::Image image = gpu::MakeImage(2, 2, 4);
  const std::uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  image.pixels.assign(pixels, pixels + 16);
  const std::string path = folder / name;
  EXPECT_TRUE(gpu::WritePng(path, image));
  return path;
}

}  // namespace glimmora::render
