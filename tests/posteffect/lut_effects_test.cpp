// The look-up-table effects on real pixels: a 64 x 64 picture graded through tables the tests write
// in the layouts of docs/formats.md, each result predicted from the table's grade and the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effect_fixture.h"
#include "platform/corelib/log.h"
#include "platform/gpu/device.h"
#include "platform/tamrixcore/metadata.h"
#include "posteffect/asset_paths.h"
#include "posteffect/effect_catalogue.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::posteffect::testing {
namespace {

using glimmora::testing::ImagesMatch;

// Cases further down hold these paths by reference, so they have to outlive every table of cases;
// at namespace scope they do.
const std::string kLut = ScriptPath("lut");
const std::string kLutAlpha = ScriptPath("lut_alpha");
const std::string kHaldLut = ScriptPath("hald_lut");
const std::string kLutUser = ScriptPath("lut_user");
const std::string kLutZelk = ScriptPath("lut_zelk");

using LutEffects = EffectTest;

// The strip effects' stored steps (0.00391 for 1/256) are rounded; exact ones and a contribution of
// one let their default strips show as the identity they are.
void ExactStripSteps(const tamrixcore::PostEffectPtr& effect) {
  effect->SetParameter("contribution", value::Num(1.0));
  // The fourth number is the share of the grade. The first three describe a strip 256 wide and 16
  // high: one texel across, one texel down, and the last cell, 16 - 1 = 15.
  effect->SetParameter("LutParams", value::Value(maths::vector4(1 / 256.0f, 1 / 16.0f, 15, 1)));
}

TEST_F(LutEffects, EachEffectKeepsThePictureThroughItsDefaultTable) {
  for (const std::string& script : {kLut, kLutAlpha, kHaldLut, kLutUser, kLutZelk}) {
    SCOPED_TRACE(script);
    tamrixcore::PostEffectPtr effect = Effect(script);
    EXPECT_EQ(effect->Queue(), kLookUpTableQueue);
    // Only this effect needs exact steps here: lut_user measures its strip itself when a frame is
    // drawn, and a partial contribution cannot show while the table is an identity.
    if (script == kLutZelk) ExactStripSteps(effect);
    EXPECT_TRUE(ImagesMatch(Frame(), picture_, 2, "lut_default_identity"));
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(LutEffects, ASwapTableSwapsRedAndBlueInEveryLayout) {
  const std::string square = WriteImage("square.png", SquareTable(SwapRedBlue));
  const std::string hald = WriteImage("hald.png", HaldTable(SwapRedBlue));
  const std::string strip = WriteImage("strip.png", StripTable(SwapRedBlue));
  struct Case {
    const std::string& script;
    const char* field;
    value::Value table;
  };
  // The texture rows and the lutPath rows reach a table by different routes, and the square layout
  // is tried by both. The strips are loaded with linear filtering, the second argument of
  // FileTexture.
  const Case cases[] = {
      {kLut, "LutTexEntity", value::Value(FileTexture(square))},
      {kLut, "lutPath", value::Value(square)},
      {kLutAlpha, "LutTexEntity", value::Value(FileTexture(square))},
      {kHaldLut, "lutPath", value::Value(hald)},
      {kLutUser, "LutTexEntity", value::Value(FileTexture(strip, true))},
      {kLutZelk, "LutTexEntity", value::Value(FileTexture(strip, true))},
  };
  // The expected picture comes from applying the grade to the source pixels, not from reading a
  // table, so a wrongly laid out table cannot agree with itself.
  const gpu::Image swapped = Graded(picture_, SwapRedBlue);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script + " " + c.field);
    tamrixcore::PostEffectPtr effect = Effect(c.script);
    // Full contribution matters for lut_user, which starts at 0.858: a pixel with red 200 and blue
    // 100 would otherwise end with red near 0.142 * 200 + 0.858 * 100 = 114 instead of 100, far
    // outside the tolerance of 2.
    ExactStripSteps(effect);
    effect->SetParameter(c.field, c.table);
    EXPECT_TRUE(ImagesMatch(Frame(), swapped, 2, "lut_swap"));
    // Each effect leaves the camera before the next is added, since two swaps in a row would
    // cancel out and give back the plain picture.
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(LutEffects, LutGradesByItsPathUntilATextureIsWrittenThenPathsLoadWithoutShowing) {
  const std::string swap = WriteImage("swap.png", SquareTable(SwapRedBlue));
  // Halving gives a result unlike both the identity and the swap, so each frame below tells which
  // of the three tables was in use.
  const std::string dark = WriteImage("dark.png", SquareTable([](maths::vector3 c) { return c * 0.5f; }));
  tamrixcore::PostEffectPtr lut = Effect(kLut);
  auto blank = lut->GetParameter("LutTexEntity").asHandleOf<tamrixcore::TextureEntity>();
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->GetPath(), kBlankTexture) << "the field starts as the blank texture, never bound";
  EXPECT_EQ(lut->GetParameter("lutPath"), value::Value(std::string(kDefaultLut)));
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 2, "lut_default_path"));

  lut->SetParameter("lutPath", value::Value(swap));
  EXPECT_TRUE(ImagesMatch(Frame(), Graded(picture_, SwapRedBlue), 2, "lut_by_path"));

  lut->SetParameter("LutTexEntity", value::Value(FileTexture(dark)));
  const gpu::Image darker = Graded(picture_, [](maths::vector3 c) { return c * 0.5f; });
  EXPECT_TRUE(ImagesMatch(Frame(), darker, 2, "lut_written_texture"));
  lut->SetParameter("lutPath", value::Value(swap + "?"));  // another path: loaded (it fails) ...
  lut->SetParameter("lutPath", value::Value(std::string(kDefaultLut)));  // ... and this one loads
  // The last path names the identity table, so had it taken over from the texture, the frame would
  // be back at full brightness instead of half.
  EXPECT_TRUE(ImagesMatch(Frame(), darker, 2, "lut_written_texture_stays"))
      << "once written, the texture is the table whatever path comes";
}

// A picture of many colours: red across, green down, blue from both, no two neighbours alike.
gpu::Image ManyColours() {
  gpu::Image image = gpu::MakeImage(kSize, kSize, 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      uint8_t* p = image.at(x, y);
      // Both sums stay within a byte for a side of 64: the largest x and y % 4 give 63 * 4 + 3 =
      // 255, and the same numbers bring green down to 255 - 252 - 3 = 0.
      p[0] = static_cast<uint8_t>(x * 4 + y % 4);
      p[1] = static_cast<uint8_t>(255 - y * 4 - x % 4);
      // One step across moves blue by 37 and one step down by 11, modulo 256, so blue jumps
      // between neighbours where red and green change slowly.
      p[2] = static_cast<uint8_t>((x * 37 + y * 11) % 256);
      p[3] = 255;
    }
  return image;
}

// A grade that bends every channel, so that a cell read off by part of a texel shows.
maths::vector3 Bent(maths::vector3 c) {
  // Every output is taken from a different input channel and stays within 0 to 1 for inputs in
  // that range: (0.5, 0.5, 0.25) becomes (0.25, 0.5, 0.875).
  return {c.g * c.g, std::sqrt(c.b), 1.0f - c.r * c.r * c.r};
}

// A table read from an image file is read through a filtered view of it; a table from pixels is read
// cell by cell. Both give the same picture, whatever the table's size, its own filtering, the grade's
// share and how it was written.
TEST_F(LutEffects, AFileTableGradesAsTheSameTableFromPixels) {
  Show(ManyColours());
  struct Case {
    const char* name;
    const std::string& script;
    int n;
    bool linear;   // the file texture's own filtering
    float factor;  // lut_alpha's alphaFactor
    bool byPath;   // the file given as lutPath rather than as a texture
  };
  const Case cases[] = {
      {"square of 8, nearest", kLut, 8, false, 1.0f, false},
      {"square of 8, linear", kLut, 8, true, 1.0f, false},
      {"square of 8, by path", kLut, 8, false, 1.0f, true},
      {"square of 4", kLut, 4, false, 1.0f, false},
      {"alpha at a third", kLutAlpha, 8, false, 1.0f / 3.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const gpu::Image table = SquareTable(Bent, c.n);
    // The size is part of the name, so the tables of 8 and of 4 get separate files, while the
    // cases of 8 write the same pixels again.
    const std::string file = WriteImage("bent" + std::to_string(c.n) + ".png", table);
    tamrixcore::PostEffectPtr effect = Effect(c.script);
    effect->SetParameter("alphaFactor", value::Value(maths::vector1{c.factor}));
    effect->SetParameter("LutTexEntity", value::Value(PixelTexture(table)));
    // This frame, read from pixels, is the reference for the file version. Comparing two renders
    // rather than a computed grade allows a tolerance of 1.
    const gpu::Image fetched = Frame();
    // Without this check, an effect that did nothing both times would pass the comparison below.
    EXPECT_FALSE(ImagesMatch(fetched, picture_, 8, "lut_bent_shows")) << "the grade shows";
    // The second effect must start from the ungraded picture, otherwise its frame would carry the
    // grade twice.
    camera_->DeletePostEffect(effect);

    effect = Effect(c.script);
    effect->SetParameter("alphaFactor", value::Value(maths::vector1{c.factor}));
    // The path case leaves LutTexEntity untouched, because a texture once written wins over any
    // path and the file would never be shown.
    if (c.byPath)
      effect->SetParameter("lutPath", value::Value(file));
    else
      effect->SetParameter("LutTexEntity", value::Value(FileTexture(file, c.linear)));
    EXPECT_TRUE(ImagesMatch(Frame(), fetched, 1, "lut_bent_filtered"));
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(LutEffects, HaldLutGivenItsPathAgainLoadsNothing) {
  const std::string path = folder_ / "table.png";
  gpu::WritePng(path, HaldTable(SwapRedBlue));
  tamrixcore::PostEffectPtr hald = Effect(kHaldLut);
  hald->SetParameter("lutPath", value::Value(path));
  const gpu::Image swapped = Graded(picture_, SwapRedBlue);
  EXPECT_TRUE(ImagesMatch(Frame(), swapped, 2, "hald_first_load"));

  // The file changes on disk; the same path written again (a new text value) is not loaded again.
  gpu::WritePng(path, HaldTable(Identity));
  hald->SetParameter("lutPath", value::Value(path));
  // A reload would have brought in the identity table and with it the plain picture, so a frame
  // that is still swapped proves the old table was kept.
  EXPECT_TRUE(ImagesMatch(Frame(), swapped, 2, "hald_same_path"));
  const std::string other = WriteImage("other.png", HaldTable(Identity));
  // The counterpart of the check above: a different path does load, so the unchanged frame was not
  // caused by an effect that had stopped loading altogether.
  hald->SetParameter("lutPath", value::Value(other));
  EXPECT_TRUE(ImagesMatch(Frame(), picture_, 2, "hald_new_path"));
}

TEST_F(LutEffects, LutAlphaWritesItsFactorTimesStrengthAndStrengthReachesNoOtherEffect) {
  const gpu::Image swapTable = SquareTable(SwapRedBlue);
  tamrixcore::PostEffectPtr alpha = Effect(kLutAlpha);
  alpha->SetParameter("LutTexEntity", value::Value(PixelTexture(swapTable)));
  gpu::IDevice& device = glimmora::testing::SharedDevice();
  struct Case {
    double strength;
    float factor;
    float written;
  };
  // The third number is the product of the first two, for example 1.0 * 0.25 = 0.25. Each factor
  // is lowered on its own, so ignoring either one fails a case.
  for (const Case& c : {Case{0.5, 1.0f, 0.5f}, Case{0.0, 1.0f, 0.0f}, Case{1.0, 0.25f, 0.25f}}) {
    SCOPED_TRACE(c.strength);
    alpha->SetParameter("strength", value::Num(c.strength));
    alpha->SetParameter("alphaFactor", value::Value(maths::vector1{c.factor}));
    // The frame is drawn before the uniform is read, so that the new values have had their chance
    // to reach the material.
    const gpu::Image frame = Frame();
    auto uniform = device.GetParameter(GpuMaterial(alpha), "ALPHA_FACTOR");
    // The check is fatal because the next line takes the float out, which needs a uniform that is
    // present and of that type.
    ASSERT_TRUE(uniform && std::holds_alternative<float>(*uniform));
    EXPECT_FLOAT_EQ(std::get<float>(*uniform), c.written);
    // The written factor is also the share of the grade: at 0.5 a pixel with red 200 and blue 100
    // ends with both at 150, and at 0.0 the picture is unchanged.
    EXPECT_TRUE(ImagesMatch(frame, Graded(picture_, SwapRedBlue, c.written), 2, "lut_alpha_factor"));
  }
  // Still 0 after three rounds of strength and alphaFactor, so neither leaks into this second
  // uniform.
  auto post = device.GetParameter(GpuMaterial(alpha), "POST_EFFECT_ALPHA");
  ASSERT_TRUE(post && std::holds_alternative<float>(*post));
  EXPECT_EQ(std::get<float>(*post), 0.0f);
  // Left in place, it would go on mixing in a quarter of the swap under the effects tested next.
  camera_->DeletePostEffect(alpha);

  // The filter's strength written into the four others leaves them grading fully.
  const std::string hald = WriteImage("hald.png", HaldTable(SwapRedBlue));
  const gpu::Image strip = StripTable(SwapRedBlue);
  for (const std::string& script : {kLut, kHaldLut, kLutUser, kLutZelk}) {
    SCOPED_TRACE(script);
    tamrixcore::PostEffectPtr effect = Effect(script);
    // hald_lut is given its table as a file path, while the others take pixels: the square for
    // lut, the strip for lut_user and lut_zelk.
    if (script == kHaldLut)
      effect->SetParameter("lutPath", value::Value(hald));
    else
      effect->SetParameter("LutTexEntity", value::Value(PixelTexture(script == kLut ? swapTable : strip)));
    ExactStripSteps(effect);
    effect->SetParameter("strength", value::Num(0.0));
    // Any effect that heeded a strength of 0 would show the ungraded picture here, as lut_alpha
    // did in its second case.
    EXPECT_TRUE(ImagesMatch(Frame(), Graded(picture_, SwapRedBlue), 2, "strength_elsewhere"));
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(LutEffects, LutUserTakesItsLayoutFromTheTableInUseAndItsContribution) {
  tamrixcore::PostEffectPtr user = Effect(kLutUser);
  gpu::IDevice& device = glimmora::testing::SharedDevice();
  // A missing uniform, or one of another type, comes back as -1 in all components, which matches
  // none of the expected layouts, so the comparison fails instead of the read.
  auto params = [&] {
    auto uniform = device.GetParameter(GpuMaterial(user), "_UserLutParams");
    return uniform && std::holds_alternative<maths::vector4>(*uniform) ? std::get<maths::vector4>(*uniform)
                                                                       : maths::vector4(-1);
  };
  EXPECT_EQ(params(), maths::vector4(0.00391f, 0.0625f, 15, 0.858f)) << "written in Initialize";
  Frame();
  // Drawing replaces the rounded steps with 1 / width and 1 / height of the table, while the
  // contribution keeps its stored 0.858.
  EXPECT_EQ(params(), maths::vector4(1 / 256.0f, 1 / 16.0f, 15, 0.858f)) << "the default strip, measured";

  user->SetParameter("LutTexEntity", value::Value(PixelTexture(StripTable(SwapRedBlue, 32))));
  user->SetParameter("contribution", value::Num(0.5));
  const gpu::Image frame = Frame();
  // A strip of 32 cells is 32 * 32 = 1024 wide and 32 high, and its last cell is 31.
  EXPECT_EQ(params(), maths::vector4(1 / 1024.0f, 1 / 32.0f, 31, 0.5f));
  EXPECT_TRUE(ImagesMatch(frame, Graded(picture_, SwapRedBlue, 0.5f), 2, "lut_user_half"));

  // A 512 x 32 texture (its layout is the caller's business) gives its own steps.
  user->SetParameter("LutTexEntity", value::Value(PixelTexture(glimmora::testing::Solid(512, 32, 0, 0, 0))));
  Frame();
  // The third number follows the height, 32 - 1 = 31; taken from the width over the height it
  // would be 512 / 32 - 1 = 15. The contribution of 0.5 is still the one set above.
  EXPECT_EQ(params(), maths::vector4(1 / 512.0f, 1 / 32.0f, 31, 0.5f));
}

TEST_F(LutEffects, LutZelkWritesItsParametersWhenTheyChange) {
  tamrixcore::PostEffectPtr zelk = Effect(kLutZelk);
  gpu::IDevice& device = glimmora::testing::SharedDevice();
  auto params = [&] {
    auto uniform = device.GetParameter(GpuMaterial(zelk), "Lut_Params");
    return uniform ? std::get<maths::vector4>(*uniform) : maths::vector4(-1);
  };
  EXPECT_EQ(params(), maths::vector4(0.00391f, 0.0625f, 15, 1.07177f));
  // The field and the material are checked separately, since a script could show its default in
  // one and not have written it to the other.
  EXPECT_EQ(zelk->GetParameter("LutParams"), value::Value(maths::vector4(0.00391f, 0.0625f, 15, 1.07177f)));
  zelk->SetParameter("LutTexEntity", value::Value(PixelTexture(StripTable(SwapRedBlue))));
  // The whole vector is given by hand, with the steps of a 256 x 16 strip and a share of one half
  // in the fourth place.
  zelk->SetParameter("LutParams", value::Value(maths::vector4(1 / 256.0f, 1 / 16.0f, 15, 0.5f)));
  const gpu::Image frame = Frame();
  EXPECT_EQ(params(), maths::vector4(1 / 256.0f, 1 / 16.0f, 15, 0.5f))
      << "an edited value reaches the material";
  EXPECT_TRUE(ImagesMatch(frame, Graded(picture_, SwapRedBlue, 0.5f), 2, "lut_zelk_half"));
}

TEST_F(LutEffects, AnImageThatFailsToLoadIsLoggedAndThePreviousTableStays) {
  const std::string swap = WriteImage("swap.png", SquareTable(SwapRedBlue));
  tamrixcore::PostEffectPtr lut = Effect(kLut);
  lut->SetParameter("lutPath", value::Value(swap));
  const gpu::Image swapped = Graded(picture_, SwapRedBlue);
  EXPECT_TRUE(ImagesMatch(Frame(), swapped, 2, "lut_before_failure"));
  // Capturing starts after the good load, so only what is logged from the failing one onwards is
  // counted.
  corelib::LogCapture log;
  lut->SetParameter("lutPath", value::Value(folder_ / "missing.png"));
  EXPECT_TRUE(ImagesMatch(Frame(), swapped, 2, "lut_after_failure"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "missing.png"));
  // The count is taken after the failing frame, so the test does not depend on how many lines one
  // failure logs, only on another frame adding none.
  const size_t lines = log.Count("missing.png");
  Frame();
  EXPECT_EQ(log.Count("missing.png"), lines) << "a path that failed is not loaded again every frame";

  // A texture written that did not load is refused too.
  auto broken = std::make_shared<tamrixcore::TextureEntity>();
  // The entity is not null but has never loaded anything, so a check for null alone would let it
  // through. The swap table loaded by path has to survive it.
  lut->SetParameter("LutTexEntity", value::Value(broken));
  EXPECT_TRUE(ImagesMatch(Frame(), swapped, 2, "lut_unloaded_texture"));
}

}  // namespace
}  // namespace glimmora::posteffect::testing

namespace glimmora::posteffect::testing {
namespace {

// POST_EFFECT_ALPHA: 1.0 (lut) writes an opaque result, 0.0 (lut_alpha) carries the picture's alpha.
TEST_F(EffectTest, TheBaseWritesAnOpaqueResultAndItsAlphaVariantCarriesThePicturesAlpha) {
  // An alpha of 128 is neither clear nor opaque, so a carried alpha cannot be mistaken for a
  // constant 0 or 255.
  gpu::Image translucent = glimmora::testing::Solid(kSize, kSize, 200, 100, 50, 128);
  tamrixcore::RenderPtr quad = glimmora::testing::QuadRender(scene_, glimmora::testing::kBlit);
  ASSERT_TRUE(quad->CreateResource());
  const int slot = engine_.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  ASSERT_TRUE(quad->PushMetadata(slot, std::make_shared<tamrixcore::TextureBufferMetadata>(
                                           maths::vector2(kSize, kSize), translucent.pixels)));
  quad->SetRenderOrder(1);  // over the fixture's picture
  struct Case {
    const std::string& script;
    int alpha;
  };
  for (const Case& c : {Case{kLut, 255}, Case{kLutAlpha, 128}}) {
    SCOPED_TRACE(c.script);
    tamrixcore::PostEffectPtr effect = Effect(c.script);
    const gpu::Image frame = Frame();
    // A fatal check, because the pixel reads below rely on the frame having the expected size. The
    // picture is one solid colour, so a single pixel stands for all.
    ASSERT_EQ(frame.width, kSize);
    EXPECT_NEAR(frame.at(10, 10)[0], 200, 2) << "the identity table keeps the colour";
    EXPECT_NEAR(frame.at(10, 10)[3], c.alpha, 1);
    camera_->DeletePostEffect(effect);
  }
}

}  // namespace
}  // namespace glimmora::posteffect::testing
