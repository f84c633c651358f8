// Pictures sampled upside down: which samplers of a shader can be turned, what turning writes, and on
// real pixels a turned view of a picture drawn by a shader as written shows the picture upside down,
// while the texture itself and other draws of the program are left as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gpu/sampler_orientation.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::gpu {
namespace {

// Works on shader text alone, so it runs without a GPU. One use of a sampler outside texture() is
// enough to rule it out: the row that also asks textureSize(A, 0) expects an empty list although A
// is read through texture() as well.
TEST(SamplerOrientation, OnlySamplersReadThroughTextureCallsCanBeTurned) {
  struct Row {
    std::string name;
    std::string source;
    std::vector<std::string> turnable;
  };
  // The last row guards against matching by prefix: the uniform AB must not count as a use of A.
  // In the row with two samplers, textureLod rules out B without affecting A.
  const std::vector<Row> rows = {
      {"texture calls only",
       "uniform sampler2D A;\nvoid f() { c = texture(A, uv) + texture( A , uv * 2.0); }",
       {"A"}},
      {"a comment naming it",
       "// A is the picture\nuniform sampler2D A;\nvoid f() { c = texture(A, uv); }",
       {"A"}},
      {"read by texel", "uniform sampler2D A;\nvoid f() { c = texelFetch(A, ivec2(0), 0); }", {}},
      {"its size asked",
       "uniform sampler2D A;\nvoid f() { c = texture(A, uv) * float(textureSize(A, 0).x); }",
       {}},
      {"passed to a function",
       "uniform sampler2D A;\nvec4 g(sampler2D s) { return texture(s, uv); }\n"
       "void f() { c = g(A); }",
       {}},
      {"one of two",
       "uniform sampler2D A;\nuniform sampler2D B;\nvoid f() { c = texture(A, uv) + textureLod(B, uv, 0.0); "
       "}",
       {"A"}},
      {"a name within another",
       "uniform sampler2D A;\nuniform float AB;\nvoid f() { c = texture(A, uv) * AB; }",
       {"A"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TurnableSamplers(row.source), row.turnable);
  }
}

TEST(SamplerOrientation, TurningWrapsEachCoordinateOfTheSamplerAlone) {
  // The first coordinate holds commas inside nested calls, so its end can't be taken from the
  // first comma. The last call has a third argument, which has to stay outside the wrapped
  // coordinate.
  const std::string source =
      "uniform sampler2D A;\nuniform sampler2D B;\n"
      "void f() { c = texture(A, uv + vec2(f(1.0, 2.0), 0.0)) + texture(B, uv) + texture(A, uv, 1.0); }";
  const std::string turned = TurnSamplers(source, {"A"});
  // The space after "A," belongs to the coordinate's own text, which is why it reappears inside
  // the parenthesis.
  EXPECT_NE(turned.find("texture(A, GlimmoraTurned( uv + vec2(f(1.0, 2.0), 0.0)))"), std::string::npos)
      << turned;
  EXPECT_NE(turned.find("texture(A, GlimmoraTurned( uv), 1.0)"), std::string::npos) << turned;
  EXPECT_NE(turned.find("texture(B, uv)"), std::string::npos) << turned;
  // The turn is declared before its first use.
  EXPECT_LT(turned.find("vec2 GlimmoraTurned(vec2 uv)"), turned.find("void f()"));
  // With no sampler named, the text comes back unchanged, without even the helper's declaration.
  EXPECT_EQ(TurnSamplers(source, {}), source);
}

TEST(TurnedView, ATurnedViewShowsThePictureUpsideDownAndTheTextureStaysAsItWas) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the turned picture");
  GlesDevice& device = testing::SharedDevice();
  const Image picture = testing::Gradient(16, 24);
  // Texture and target have the same size, so each pixel lands on one texel and the comparisons
  // below can ask for a difference of 0.
  const TextureHandle texture =
      device.CreateTextureFromBuffer({16, 24, PixelFormat::RGBA8, picture.pixels}, {});
  const MaterialHandle blit = device.CreateMaterialFromFile(testing::kBlit);
  const RenderTargetHandle target = testing::MakeTarget(device, 16, 24);
  ASSERT_TRUE(texture && blit && target);
  EXPECT_TRUE(device.SamplesTurned(blit));
  // Every draw shares one material and one target, so anything a turned draw left behind would
  // show in the next picture.
  const auto draw = [&](TextureHandle input) {
    FullScreenPass pass;
    pass.material = blit;
    pass.target = target;
    pass.inputs = {{"TEXTURE_DIFFUSE", input}};
    pass.flip = false;  // the quad that shows a picture stored top-down upright
    EXPECT_TRUE(device.DrawFullScreen(pass));
    // A failed read gives an empty image to compare instead of dereferencing an empty optional.
    return device.ReadPixels(target).value_or(Image{});
  };
  Image upside_down = picture;
  // Row y takes row 23 - y, so row 0 gets row 23, at 16 * 4 = 64 bytes a row. Reading from the
  // untouched original keeps later rows from copying ones already overwritten.
  for (int y = 0; y < picture.height; ++y)
    std::copy(picture.at(0, picture.height - 1 - y),
              picture.at(0, picture.height - 1 - y) + picture.width * 4, upside_down.at(0, y));
  const TextureHandle turned = device.CreateTextureView(texture, true);
  const TextureHandle plain = device.CreateTextureView(texture, false);
  // A view of a view: the two turns cancel out, so this one is expected to match the picture
  // itself.
  const TextureHandle turned_back = device.CreateTextureView(turned, true);
  EXPECT_TRUE(testing::ImagesMatch(draw(texture), picture, 0, "view_texture"));
  EXPECT_TRUE(testing::ImagesMatch(draw(turned), upside_down, 0, "view_turned"));
  EXPECT_TRUE(testing::ImagesMatch(draw(plain), picture, 0, "view_plain"));
  EXPECT_TRUE(testing::ImagesMatch(draw(turned_back), picture, 0, "view_turned_back"));
  // Repeats the first draw after the turned ones, to show that they changed neither the texture
  // nor the material's later draws.
  EXPECT_TRUE(testing::ImagesMatch(draw(texture), picture, 0, "view_texture_after"));
  // A view of a texture as a target is sampled, never drawn into.
  const RenderTargetHandle seen = device.CreateTargetView(turned);
  ASSERT_TRUE(seen);
  // The size is that of the texture behind the view.
  EXPECT_EQ(device.GetTargetSize(seen), (TextureSize{16, 24}));
  EXPECT_FALSE(device.DescribeTarget(seen).known);
  EXPECT_FALSE(device.Clear(seen, clear::kColor));
  device.DestroyRenderTarget(seen);
  // The views go before the texture, and the draw that follows proves that destroying them leaves
  // its pixels in place.
  for (TextureHandle view : {turned, plain, turned_back}) device.DestroyTexture(view);
  EXPECT_TRUE(testing::ImagesMatch(draw(texture), picture, 0, "view_texture_at_last"));
  device.DestroyRenderTarget(target);
  device.DestroyMaterial(blit);
  device.DestroyTexture(texture);
}

}  // namespace
}  // namespace glimmora::gpu
