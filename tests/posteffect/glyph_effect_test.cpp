// The glyph effect on the GPU: where its text lands on the picture (predicted from the layout and
// the view size), its atlas and its defaults, checked on the pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "effect_fixture.h"
#include "platform/corelib/log.h"
#include "platform/gpu/device.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/glyph/glyph.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::ImagesMatch;
using value::Value;

// An atlas of `cells` side by side, cell i of 8 x 8 texels in colour i, opaque.
gpu::Image Atlas(const std::vector<std::array<uint8_t, 3>>& cells) {
  // The atlas is one row of cells, 8 texels high, so x / 8 alone names the cell: x 0 to 7 takes
  // colour 0 and x 8 to 15 colour 1.
  gpu::Image atlas = gpu::MakeImage(static_cast<int>(cells.size()) * 8, 8, 4);
  for (int y = 0; y < atlas.height; ++y)
    for (int x = 0; x < atlas.width; ++x) {
      uint8_t* p = atlas.at(x, y);
      for (int i = 0; i < 3; ++i) p[i] = cells[x / 8][i];
      p[3] = 255;
    }
  return atlas;
}

class GlyphEffect : public EffectTest {
 protected:
  // Gives the tests a two-letter set-up in which the colour tells the letter: cell 0 is red and
  // stands for A, cell 1 is green and stands for B. The text is left at its default, a space,
  // which this map does not name, so a test sets glyphText before it looks for letters.
  tamrixcore::PostEffectPtr Glyphs() {
    tamrixcore::PostEffectPtr glyph = Effect(ScriptPath("glyph"));
    glyph->SetParameter("glyphTexture",
                        Value(FileTexture(WriteImage("atlas.png", Atlas({{255, 0, 0}, {0, 255, 0}})))));
    glyph->SetParameter("glyphMapping", Value(std::string(R"({"row":1,"col":2,"map":"AB"})")));
    // Cells of 16 pixels, the line centred on the view.
    glyph->SetParameter("glyphSetting",
                        Value(std::string(R"([{"size":["16*pixel","16*pixel"],"spacing":["16*pixel","0"],
        "anchor":["0.5","0.5"],"offset":["0.5","0.5"]}])")));
    return glyph;
  }
  // What a pixel shows: 'R' red, 'G' green, 'P' the picture.
  char At(const gpu::Image& frame, int x, int y) {
    // The letter colours are compared exactly and come first, while the picture may differ by 1
    // per channel for rounding. A blend of a letter with the picture gives '?', which equals none
    // of the expected characters and so fails the test.
    const uint8_t* p = frame.at(x, y);
    if (p[0] == 255 && p[1] == 0 && p[2] == 0) return 'R';
    if (p[0] == 0 && p[1] == 255 && p[2] == 0) return 'G';
    const uint8_t* q = picture_.at(x, y);
    if (std::abs(p[0] - q[0]) <= 1 && std::abs(p[1] - q[1]) <= 1 && std::abs(p[2] - q[2]) <= 1) return 'P';
    return '?';
  }
};

TEST_F(GlyphEffect, TheDefaultsDrawTheEmptyAtlasOverTheWholePicture) {
  tamrixcore::PostEffectPtr glyph = Effect(ScriptPath("glyph"));
  EXPECT_EQ(glyph->Queue(), 100);
  EXPECT_EQ(glyph->GetParameter("order"), value::Int(100));
  EXPECT_TRUE(glyph->RegisteredParameters().empty());
  EXPECT_EQ(glyph->GetParameter("glyphText"), Value(" "));
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 1, "glyph_defaults"));
  // The one default quad covers the view: an opaque atlas shows everywhere.
  glyph->SetParameter("glyphTexture", Value(FileTexture(WriteImage("atlas.png", Atlas({{0, 255, 0}})))));
  // Steps of 7 from 0 end at 63 on a 64-pixel side, so the samples include the outermost rows and
  // columns, where a quad slightly too small would show.
  const gpu::Image frame = Frame();
  for (int y = 0; y < kSize; y += 7)
    for (int x = 0; x < kSize; x += 7) ASSERT_EQ(At(frame, x, y), 'G') << x << ", " << y;
}

TEST_F(GlyphEffect, TheScreenTransformTakesTheTopLeftToMinusOneOne) {
  const maths::Matrix44 m = Glyph::ScreenToClip();
  const std::pair<maths::vector2, maths::vector2> cases[] = {
      {{0, 0}, {-1, 1}}, {{1, 1}, {1, -1}}, {{0.25f, 0.75f}, {-0.5f, -0.5f}}};
  // The expected mapping is x' = 2x - 1 and y' = 1 - 2y: (0.25, 0.75) gives (-0.5, -0.5). The
  // three points do not lie on one line, so together they fix scale, flip and shift. A w other
  // than 1 would move the point again in the perspective division.
  for (const auto& [screen, clip] : cases) {
    const maths::vector4 out = m * maths::vector4(screen.x, screen.y, 0, 1);
    EXPECT_FLOAT_EQ(out.x, clip.x);
    EXPECT_FLOAT_EQ(out.y, clip.y);
    EXPECT_FLOAT_EQ(out.w, 1);
  }
}

TEST_F(GlyphEffect, ALineOfTwoCellsSitsCentredInReadingOrder) {
  tamrixcore::PostEffectPtr glyph = Glyphs();
  glyph->SetParameter("glyphText", Value("AB"));
  const gpu::Image frame = Frame();
  // 32 x 16 pixels centred on 64 x 64: A over x 16..31, B over 32..47, rows 24..39.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      char expected = 'P';
      if (y >= 24 && y < 40 && x >= 16 && x < 32) expected = 'R';
      if (y >= 24 && y < 40 && x >= 32 && x < 48) expected = 'G';
      ASSERT_EQ(At(frame, x, y), expected) << x << ", " << y;
    }
}

TEST_F(GlyphEffect, TwoLinesEachWithTheirItemAndTheRestUndrawn) {
  tamrixcore::PostEffectPtr glyph = Glyphs();
  glyph->SetParameter("glyphSetting", Value(std::string(R"([
      {"size":["16*pixel","16*pixel"],"spacing":["16*pixel","0"],"anchor":["0","0"],"offset":["0","0"]},
      {"size":["16*pixel","16*pixel"],"spacing":["16*pixel","0"],"anchor":["1","1"],"offset":["1","1"]}])")));
  // The empty line takes no item, so B is the second line and gets the second item. Its 16-pixel
  // box ends at the bottom right corner and covers 48 to 63 on both axes.
  glyph->SetParameter("glyphText", Value("A\n\nB\nAB"));
  const gpu::Image frame = Frame();
  EXPECT_EQ(At(frame, 8, 8), 'R') << "A at the top left";
  EXPECT_EQ(At(frame, 56, 56), 'G') << "B at the bottom right";
  // AB drawn with the first item would put its B over x 16 to 31 here. With the second item its A
  // would cover x 32 to 47 at the bottom, which the check at (40, 56) rules out.
  EXPECT_EQ(At(frame, 24, 8), 'P');
  EXPECT_EQ(At(frame, 40, 56), 'P') << "the third line has no item";
  EXPECT_EQ(At(frame, 32, 32), 'P');
}

TEST_F(GlyphEffect, ANewAtlasIsBoundInPlaceOfTheOldOne) {
  tamrixcore::PostEffectPtr glyph = Glyphs();
  glyph->SetParameter("glyphText", Value("AB"));
  EXPECT_EQ(At(Frame(), 20, 30), 'R');
  // Only the texture changes, with the two colours swapped. Text and layout stay, so the letters
  // change colour only if the new image is really sampled.
  glyph->SetParameter("glyphTexture",
                      Value(FileTexture(WriteImage("atlas.png", Atlas({{0, 255, 0}, {255, 0, 0}})))));
  const gpu::Image swapped = Frame();
  EXPECT_EQ(At(swapped, 20, 30), 'G');
  EXPECT_EQ(At(swapped, 40, 30), 'R');
}

TEST_F(GlyphEffect, ANewRenderSizeLaysTheTextOutAgainInPixelsOfTheNewView) {
  tamrixcore::PostEffectPtr glyph = Glyphs();
  glyph->SetParameter("glyphText", Value("AB"));
  EXPECT_EQ(At(Frame(), 20, 30), 'R');
  const tamrixcore::RenderTargetPtr wide = glimmora::testing::EngineTarget(2 * kSize, kSize);
  camera_->AttachRenderTarget(wide);
  engine_.GetFramework().Draw();
  engine_.GetFramework().Draw();
  const auto frame = glimmora::testing::SharedDevice().ReadPixels(gpu_->TargetOf(*wide));
  ASSERT_TRUE(frame);
  // Cells of 16 pixels still, centred on 128 x 64: A over x 48..63, B over 64..79, rows 24..39.
  const auto colour = [&](int x, int y) {
    const uint8_t* p = frame->at(x, y);
    return p[0] == 255 && p[1] == 0 && p[2] == 0 ? 'R' : p[0] == 0 && p[1] == 255 && p[2] == 0 ? 'G' : '-';
  };
  // Columns 40 and 86 expose a layout kept from the old view. There A spanned 0.25 to 0.5 of the
  // width, which on 128 pixels would stretch it over x 32 to 63 and B over 64 to 95, colouring
  // both columns.
  for (int y : {25, 32, 38}) {
    EXPECT_EQ(colour(40, y), '-');
    EXPECT_EQ(colour(50, y), 'R');
    EXPECT_EQ(colour(62, y), 'R');
    EXPECT_EQ(colour(66, y), 'G');
    EXPECT_EQ(colour(78, y), 'G');
    EXPECT_EQ(colour(86, y), '-');
  }
  EXPECT_EQ(colour(56, 20), '-');
  EXPECT_EQ(colour(56, 42), '-');
}

// A package stores its atlas by path.
TEST_F(GlyphEffect, TextureFieldsTakeTheImageAtAPathLoadedOnce) {
  tamrixcore::PostEffectPtr glyph = Glyphs();
  glyph->SetParameter("glyphText", Value("AB"));
  // Green comes first in this atlas, so a green A proves that the image at the path replaced the
  // red-first one set by Glyphs().
  glyph->SetParameter("glyphTexture", Value(WriteImage("path.png", Atlas({{0, 255, 0}, {255, 0, 0}}))));
  EXPECT_EQ(At(Frame(), 20, 30), 'G');
  corelib::LogCapture log;
  glyph->SetParameter("glyphTexture", Value(folder_ / "missing.png"));
  const gpu::Image kept = Frame();
  // The second frame gives a failing path the chance to be tried again, so the count of one below
  // covers repeated drawing.
  Frame();
  EXPECT_EQ(At(kept, 20, 30), 'G') << "the atlas in use stays";
  EXPECT_EQ(log.Count("cannot be loaded"), 1u) << "a path that fails is tried once";
}

}  // namespace
}  // namespace glimmora::posteffect::testing
