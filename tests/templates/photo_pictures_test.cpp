// The photo-to-video template's user pictures and mask render: the fit of a picture into picture 1's
// area of the canvas, what the picture cache reads of the host and when, the render's mesh and
// uniforms, and the two picture passes of a rectangle drawn on the GPU device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/scene_extension.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/scene.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "template_host_fixture.h"
#include "template_stage.h"
#include "templates/material_assembly.h"
#include "templates/quillmere/custom_texture.h"
#include "templates/quillmere/custom_texture_blit.h"
#include "templates/quillmere/defined.h"
#include "templates/quillmere/mask_render.h"
#include "testing/gpu_builders.h"

namespace glimmora::templates::quillmere {
namespace {

// ---- The fit ----

TEST(PictureFit, LaysEveryPictureWholeIntoPictureOnesAreaOfTheCanvas) {
  // The fit is a product of two steps. For the landscape case, picture 1 (aspect 0.75) on the
  // canvas (0.5625) gives (1, 0.75). The picture (1.3333) in that area (0.75) gives (1, 0.5625).
  // Together they make (1, 0.421875).
  const maths::vector2 canvas(720, 1280);
  const struct {
    const char* what;
    std::optional<maths::vector2> size, first;
    bool fixed;
    maths::vector2 expected;
  } cases[] = {
      {"picture 1's own size: fitted to the canvas",
       maths::vector2(720, 960),
       maths::vector2(720, 960),
       false,
       {1.0f, 0.75f}},
      {"a landscape picture in picture 1's area",
       maths::vector2(960, 720),
       maths::vector2(720, 960),
       false,
       {1.0f, 0.421875f}},
      {"a square picture 1 narrows the area",
       maths::vector2(720, 960),
       maths::vector2(1080, 1080),
       false,
       {0.75f, 0.5625f}},
      {"the canvas's aspect inside picture 1's area",
       maths::vector2(360, 640),
       maths::vector2(720, 960),
       false,
       {0.75f, 0.75f}},
      {"the fixed-resolution flag stretches",
       maths::vector2(960, 720),
       maths::vector2(720, 960),
       true,
       {1.0f, 1.0f}},
      {"no picture size", std::nullopt, maths::vector2(720, 960), false, {1.0f, 1.0f}},
      {"no first size: fitted to the canvas",
       maths::vector2(1280, 720),
       std::nullopt,
       false,
       {1.0f, 0.31640625f}},
  };
  // The cases are checked without stopping at a failure, and the text of the case names the one
  // that went wrong.
  for (const auto& c : cases) {
    const maths::vector2 fit = PictureFit(c.size, canvas, c.first, c.fixed);
    EXPECT_FLOAT_EQ(fit.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(fit.y, c.expected.y) << c.what;
  }
  // The first aspect is laid into the second: a wider one keeps the full width and loses height, a
  // narrower one the reverse, and equal ones fill it.
  EXPECT_EQ(FitAspect(2.0, 1.0), maths::vector2(1.0f, 0.5f));
  EXPECT_EQ(FitAspect(0.5, 1.0), maths::vector2(0.5f, 1.0f));
  EXPECT_EQ(FitAspect(1.0, 1.0), maths::vector2(1.0f, 1.0f));
}

// ---- The picture cache ----

tamrixcore::PixelStreamPtr Stream(int width, int height) {
  // Four bytes a pixel, all 200. The tests of the cache look at sizes and at whether a texture is
  // there, so the content does not matter. The width is widened first so that the product is
  // computed as size_t.
  return host::MakePixelStream(width, height, host::PixelLayout::RGBA,
                               std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 200));
}

// rt is declared before the bridge and the cache because members are initialised in that order and
// both are made from it. The cache is the runtime's own instance and not the fixture's, which is
// why the tests begin with Initialize.
class PhotoPictureCache : public ::testing::Test {
 protected:
  runtime::Runtime& rt = runtime::Current();
  std::shared_ptr<host::RecordingDovrapp> bridge = templates::testing::RegisterBridge(rt);
  CustomTexture& cache = rt.Get<CustomTexture>();
  corelib::LogCapture log;
  // Counts the requests for a picture that reached the recording host. Comparing it before and
  // after a call shows whether the cache answered from its maps.
  int Fetches() const { return bridge->ai.Calls(host::AIOperation::GetCustomTexture); }
};

TEST_F(PhotoPictureCache, InitializeAndClearSetTheFirstSizeAndEmptyTheMaps) {
  cache.Initialize();
  // After Initialize the first size is a set default, while after Clear it is empty. Code that
  // reads it must tell the two states apart.
  EXPECT_EQ(cache.firsttexture_size, kFirstPictureSize);
  EXPECT_TRUE(cache.isNew);
  bridge->ai.pictures[1] = Stream(8, 4);
  // A stored picture is needed here, or the maps would be empty at the end whether or not Clear
  // did anything.
  ASSERT_TRUE(cache.GetCustomTexture(1).texture);
  cache.Clear();
  EXPECT_TRUE(cache.customtexture_map.empty());
  EXPECT_TRUE(cache.customtexture_size.empty());
  EXPECT_FALSE(cache.firsttexture_size);
}

TEST_F(PhotoPictureCache, TheFirstRequestReadsAtOnceAndLaterOnesOnlyOnAChange) {
  cache.Initialize();
  bridge->ai.pictures[1] = Stream(30, 40);
  bridge->ai.pictures[2] = Stream(16, 8);
  // Picture 2 is asked for first on purpose. The request also reads picture 1's stream for the
  // first size, 30 x 40, though the picture returned is 16 x 8.
  const UserPicture second = cache.GetCustomTexture(2);
  ASSERT_TRUE(second.texture);
  EXPECT_EQ(second.size, maths::vector2(16, 8));
  EXPECT_EQ(second.firstSize, maths::vector2(30, 40)) << "picture 1's stream sets the first size";
  EXPECT_FALSE(cache.isNew);
  EXPECT_EQ(second.texture->GetSize(), maths::vector2(16, 8));
  EXPECT_FALSE(second.texture->GetMipmap());
  EXPECT_EQ(second.texture->GetFilter(), std::make_pair(tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR));
  EXPECT_EQ(second.texture->GetWrap(),
            std::make_pair(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE));
  // Mended: picture 1, asked for the first time after the flag went, is read at once.
  EXPECT_TRUE(cache.GetCustomTexture(1).texture);
  // The count is taken once both pictures are stored, so the six requests in the loop must leave
  // it exactly as it is.
  const int reads = Fetches();
  for (int call = 0; call < 3; ++call) {
    EXPECT_EQ(cache.GetCustomTexture(2).texture, second.texture);
    EXPECT_TRUE(cache.GetCustomTexture(1).texture);
  }
  EXPECT_EQ(Fetches(), reads) << "stored pictures wait for the host's change flag";
  // The new stream alone would not be noticed: the host has to name the number as changed before
  // the cache reads it again.
  bridge->ai.changedPictures = {2};
  bridge->ai.pictures[2] = Stream(4, 4);
  EXPECT_EQ(cache.GetCustomTexture(2).size, maths::vector2(4, 4));
  // What is fixed is that the host is asked again, not how many times.
  EXPECT_GT(Fetches(), reads);
}

TEST_F(PhotoPictureCache, ANewSizeResetsTheFilterOnce) {
  cache.Initialize();
  bridge->ai.pictures[1] = Stream(8, 8);
  cache.GetCustomTexture(1);
  EXPECT_EQ(log.Count("ResetCustomFilter"), 1u) << "a number without a size";
  // The flag makes the cache read the stream again, but an 8 x 8 picture replacing an 8 x 8 one
  // leaves the filter alone. It is the size that decides, not the fact of a new read.
  bridge->ai.changedPictures = {1};
  cache.GetCustomTexture(1);
  EXPECT_EQ(log.Count("ResetCustomFilter"), 1u) << "the same size again";
  bridge->ai.pictures[1] = Stream(8, 6);
  cache.GetCustomTexture(1);
  EXPECT_EQ(log.Count("ResetCustomFilter"), 2u) << "a new size";
  EXPECT_EQ(cache.customtexture_size.at(1), maths::vector2(8, 6));
  // The changed picture is number 1, so the first size, which the fit of the other pictures rests
  // on, follows it from 8 x 8 to 8 x 6.
  EXPECT_EQ(cache.firsttexture_size, maths::vector2(8, 6));
}

TEST_F(PhotoPictureCache, WithoutAStreamNothingIsStoredAndTheFirstSizeStays) {
  cache.Initialize();
  bridge->ai.pictures[3] = Stream(10, 20);
  // Picture 3 has a stream and picture 1 has none, so the request succeeds while the first size
  // keeps its default.
  const UserPicture third = cache.GetCustomTexture(3);
  ASSERT_TRUE(third.texture);
  EXPECT_EQ(third.firstSize, kFirstPictureSize) << "no picture 1: the first size stays";
  const UserPicture none = cache.GetCustomTexture(4);
  EXPECT_FALSE(none.texture);
  EXPECT_FALSE(none.size);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Custom texture is null"));
  // No empty entry is left behind for the missing picture, so its number does not look like a
  // stored one.
  EXPECT_EQ(cache.customtexture_map.count(4), 0u);
}

// ---- The mask render ----

std::string Material(std::string_view section) {
  // The material text is put together from a fixed head and tail with the queue, the blend mode
  // and the shader section between them. Both looked-up parts are dereferenced at once, so the
  // section must be a name the shader table holds.
  return AssembleMaterial(defined::material_begin(), "OPAQUE + 1", *defined::AlphaMode("Blend"),
                          *defined::Shaders(section), defined::material_end());
}

// Reads a parameter back by name through its slot. A value of another type than T comes back as
// T{}, so asking with the wrong type shows up as zeros and not as a crash.
template <class T>
T Parameter(const MaskRender& render, std::string_view name) {
  const int slot = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(name);
  const value::Value v = render.render->GetParameter(slot);
  const T* got = v.as<T>();
  return got ? *got : T{};
}

TEST(PhotoMaskRender, HoldsTheGridsIndicesAndStartsShownAndEmpty) {
  MaskRender render(runtime::Current(), Material("Simple"));
  ASSERT_TRUE(render.render);
  EXPECT_TRUE(render.render->IsRenderProperty(tamrixcore::RP_SHOW)) << "visible before any SetShow";
  const std::vector<std::uint32_t>& indices = render.indexstream->Indices();
  // Eight by eight cells of two triangles each: 64 * 6 = 384 indices.
  ASSERT_EQ(indices.size(), 384u);
  std::size_t at = 0;
  for (std::uint32_t i = 1; i <= 8; ++i)
    for (std::uint32_t j = 1; j <= 8; ++j) {
      // The vertices run row by row, nine to a row, and i and j count cells from 1. The first cell
      // gives a = 0, b = 9, c = 10, d = 1, so its triangles are 0 9 10 and 0 10 1. The two share
      // the diagonal from a to c.
      const std::uint32_t a = 9 * (i - 1) + (j - 1), b = 9 * i + (j - 1), c = 9 * i + j, d = 9 * (i - 1) + j;
      for (std::uint32_t expected : {a, b, c, a, c, d}) ASSERT_EQ(indices[at++], expected);
    }
  // The last cell, i = j = 8, worked out by hand: a = 9 * 7 + 7 = 70, b = 79, c = 80, d = 71. It
  // guards against a mistake shared by the loop above and the code it checks.
  EXPECT_EQ(std::vector<std::uint32_t>(indices.end() - 6, indices.end()),
            (std::vector<std::uint32_t>{70, 79, 80, 70, 80, 71}));
  const auto* positions = render.vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION);
  ASSERT_TRUE(positions);
  // 81 vertices of four components each, all zero until the first Update. The data is held as full
  // floats even though the stored type is a half float.
  EXPECT_EQ(positions->data, std::vector<float>(81 * 4, 0.0f));
  EXPECT_EQ(positions->storedType, tamrixcore::DT_HALF_FLOAT);
  EXPECT_EQ(render.vertexstream->Find(tamrixcore::ATTRIBUTE_COORDNATE0)->storedType,
            tamrixcore::DT_HALF_FLOAT);
  render.SetShow(false);
  EXPECT_FALSE(render.render->IsRenderProperty(tamrixcore::RP_SHOW));
  render.SetSequence(-7);
  EXPECT_EQ(render.render->GetSequence(), -7);
  tamrixcore::IMaterialSystem& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  // The names are looked up letter by letter, so the spelling has to match what the render
  // registers, odd ones included.
  for (std::string_view slot : {"MASK_TEXTURE", "MASK_CHANNEL", "MASK_LOCATION", "CUSTOM_TEXTURE",
                                "LUT_TEXTURE", "UV_SCALER", "MASK_COORNIDATE"})
    EXPECT_GT(materials.FindParameterSlot(slot), 0) << slot;
  // The first render is still alive here, so the same parameter names are registered a second time
  // beside it.
  MaskRender second(runtime::Current(), Material("SimpleV2"));
  EXPECT_TRUE(second.render) << "the slots registered again do no harm";
}

TEST(PhotoMaskRender, AChannelOutsideRGBKeepsTheLastChoice) {
  MaskRender render(runtime::Current(), Material("SimpleV3"));
  // Before a channel is chosen the selector picks none of the three.
  EXPECT_EQ(render.mask_channel_uniform, maths::vector3(0, 0, 0));
  const struct {
    const char* channel;
    maths::vector3 selector;
    float number;
  } steps[] = {
      {"G", {0, 1, 0}, 1}, {"R", {1, 0, 0}, 0}, {"B", {0, 0, 1}, 2}, {"A", {0, 0, 1}, 2}, {"", {0, 0, 1}, 2}};
  // The steps use one render and their order counts: "A" and the empty name are expected to leave
  // what "B" set just before. "R" follows "G" so that its number 0 is a real change from 1.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.channel);
    render.SetMaskChannel(step.channel);
    EXPECT_EQ(render.mask_channel_uniform, step.selector);
    EXPECT_EQ(Parameter<maths::vector3>(render, "MASK_CHANNEL"), step.selector);
    EXPECT_EQ(Parameter<maths::vector1>(render, "MASK_LOCATION").x, step.number);
  }
}

TEST(PhotoMaskRender, AnUpdateWritesOnlyTheVerticesItIsGivenAndTheScale) {
  MaskRender render(runtime::Current(), Material("Simple"));
  // Filling all 81 vertices with 0.5 first gives the ones not written later a value that can be
  // told from zero.
  std::vector<maths::vector2> all(81, maths::vector2(0.5f, 0.5f));
  render.Update(all, all, maths::vector2(1.0f));
  // Two positions but one coordinate: the lists may be shorter than the grid and of different
  // lengths, and each is written for as far as it goes.
  const std::vector<maths::vector2> points = {{-0.5f, 0.25f}, {0.125f, -1.0f}};
  const std::vector<maths::vector2> coordinates = {{0.25f, 0.75f}};
  render.Update(points, coordinates, maths::vector2(0.5f, 2.0f));
  EXPECT_EQ(Parameter<maths::vector2>(render, "UV_SCALER"), maths::vector2(0.5f, 2.0f));
  // A position takes four floats, x, y, 0 and 1, so the first twelve cover three vertices: two new
  // ones and one left from the fill.
  const auto& position = render.vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION)->data;
  const auto& coordinate = render.vertexstream->Find(tamrixcore::ATTRIBUTE_COORDNATE0)->data;
  EXPECT_EQ(std::vector<float>(position.begin(), position.begin() + 12),
            (std::vector<float>{-0.5f, 0.25f, 0, 1, 0.125f, -1.0f, 0, 1, 0.5f, 0.5f, 0, 1}))
      << "the third vertex keeps its last position";
  // A coordinate takes two floats, so the second pair belongs to vertex 2, which got a new
  // position but no new coordinate.
  EXPECT_EQ(std::vector<float>(coordinate.begin(), coordinate.begin() + 4),
            (std::vector<float>{0.25f, 0.75f, 0.5f, 0.5f}));
  // The range counts vertices from 1 and spans the whole grid, although the last Update supplied
  // two points.
  EXPECT_EQ(render.vertexstream->DirtyRange(), (std::pair<std::int64_t, std::int64_t>{1, 81}));
}

TEST(PhotoMaskRender, ClearAfterTheNodeWentWithItsParentChangesNothing) {
  runtime::Runtime& rt = runtime::Current();
  MaskRender render(rt, Material("Simple"));
  ASSERT_TRUE(render.node);
  // The scene is taken while the node still lives, since it is needed for the delete and the
  // counts that follow.
  const tamrixcore::ScenePtr scene = render.node->GetHostScene();
  ASSERT_TRUE(scene);
  const tamrixcore::NodePtr parent = scene->CreateNode(tamrixcore::CT_NODE);
  ASSERT_TRUE(parent->AttachNode(render.node));
  // A node that has nothing to do with the render. It would show a Clear that deletes something
  // else once its own node is gone.
  const tamrixcore::NodePtr sibling = scene->CreateNode(tamrixcore::CT_NODE);
  // Deleting the parent takes the render's node with it, while the render still holds its pointer.
  // That is the state Clear has to cope with.
  engine::DeleteNode(scene, value::Value(parent));
  ASSERT_TRUE(render.node->isReleased());
  // Counted after the delete, so a difference below could come from Clear alone.
  const std::size_t nodes = scene->AllNodes().size();
  render.Clear();
  EXPECT_EQ(scene->AllNodes().size(), nodes);
  EXPECT_FALSE(sibling->isReleased());
  EXPECT_FALSE(render.node);
  render.Clear();  // a second Clear does nothing either
  // The opposite case: a node that is still alive must really be deleted. The count is taken after
  // the render is built, so exactly one node has to go.
  MaskRender own(rt, Material("Simple"));
  const std::size_t before = scene->AllNodes().size();
  own.Clear();
  EXPECT_EQ(scene->AllNodes().size(), before - 1) << "a render of its own is deleted";
}

// ---- The picture passes, on pixels ----

// A picture of three flat bands, top to bottom: red, green, blue.
gpu::Image Bands(int width, int height) {
  gpu::Image image{width, height, 4, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows are stored top to bottom without padding, four bytes a pixel.
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      // Integer division splits the rows into thirds. With a height of 72, rows 0 to 23 are band
      // 0, 24 to 47 band 1 and 48 to 71 band 2.
      const int band = y * 3 / height;
      p[0] = band == 0 ? 255 : 0;
      p[1] = band == 1 ? 255 : 0;
      p[2] = band == 2 ? 255 : 0;
      p[3] = 255;
    }
  return image;
}

using PicturePasses = templates::testing::TemplateStage;

TEST_F(PicturePasses, TheClipTargetShowsTheFittedPictureOverItsBlurredCopy) {
  // The canvas has the aspect of 720 x 1280 at a tenth of it; a 960 x 720 picture (here 96 x 72)
  // beside a first picture of 720 x 960 fits into the centred band of (1, 0.421875).
  const maths::vector2 canvas(72, 128);
  custom_texture_blit_target blit(rt_, *main_, canvas.x, canvas.y, 2);
  ASSERT_TRUE(blit.blurCamera && blit.clipCamera);
  // The background is made from the blurred picture, so the blur pass has to run before the clip
  // pass. Each quad has the sequence of the camera that draws it, with the background and the
  // sharp picture both in the clip pass.
  EXPECT_EQ(blit.blurCamera->GetSequence(), -2996);
  EXPECT_EQ(blit.clipCamera->GetSequence(), -2995);
  EXPECT_EQ(blit.blurQuad->GetSequence(), -2996);
  EXPECT_EQ(blit.clipQuad->GetSequence(), -2995);
  EXPECT_EQ(blit.backgroundQuad->GetSequence(), -2995);
  for (const auto& quad : {blit.blurQuad, blit.backgroundQuad, blit.clipQuad})
    EXPECT_FALSE(quad->IsRenderProperty(tamrixcore::RP_SHOW)) << "hidden at first";
  ASSERT_TRUE(blit.GetCustomTextureResult());
  EXPECT_EQ(blit.GetCustomTextureResult()->GetSize(), canvas);

  const tamrixcore::TexturePtr picture = templates::testing::ImageTexture(Bands(96, 72));
  // The sizes handed over are the full ones, ten times those of the texture and the target. The
  // fit depends on aspects alone, so the result is the same.
  blit.Update(picture, picture, maths::vector2(960, 720), maths::vector2(720, 1280), maths::vector2(720, 960),
              false, 3);
  EXPECT_FLOAT_EQ(blit.scaler.y, 0.421875f);
  // The quads start hidden, so without this the frame would draw none of them.
  blit.SetShow(true);
  engine_.GetFramework().Draw();
  std::optional<gpu::Image> result = device_->ReadPixels(gpu_->TargetOf(*blit.clipTarget));
  ASSERT_TRUE(result);
  ASSERT_EQ(result->width, 72);
  ASSERT_EQ(result->height, 128);

  // The result is sampled as the host's pictures are: texture coordinate v = 0 holds the picture's
  // top row. A target's v = 0 is its bottom row as read back (top-down), which is why the passes draw
  // flipped quads; so the texel at (x, v) is the read-back pixel (x, 127 - floor(128 v)).
  const auto at = [&result](int x, double v) {
    // The inner min keeps v = 1 on the last texel: 128 would otherwise give row -1. For v = 0.5
    // the row is 127 - 64 = 63.
    return result->at(x, 127 - std::min(127, static_cast<int>(v * 128)));
  };
  // The band of the fitted picture: v in [0.2890625, 0.7109375], its thirds red, green and blue.
  const double bandStart = (1 - 0.421875) / 2, bandHeight = 0.421875;
  // The middles of the thirds lie at v 0.359375, 0.5 and 0.640625, nine texels from the nearest
  // edge, so filtering does not disturb the colour. The three x values reach close to both sides
  // because the picture fills the whole width.
  for (int third = 0; third < 3; ++third) {
    const double v = bandStart + bandHeight * (third + 0.5) / 3;
    for (int x : {4, 36, 67}) {
      const std::uint8_t* p = at(x, v);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[c], c == third ? 255 : 0, 3)
            << "the fitted picture at (" << x << ", v " << v << ") channel " << c;
    }
  }
  // Beyond the band the blurred picture stretched over the whole target: red at its top, blue at its
  // bottom, nothing of the clear colour.
  for (double v : {0.02, 0.98}) {
    // These rows lie near the top and bottom of the target, where the blur has mixed the colours.
    // The limits are therefore wide and ask which colour prevails, not for an exact value.
    const std::uint8_t* p = at(36, v);
    const int dominant = v < 0.5 ? 0 : 2;
    EXPECT_GT(p[dominant], 150) << "the blurred picture at v " << v;
    EXPECT_LT(p[1], 100) << "far from the green third at v " << v;
    EXPECT_EQ(p[3], 255) << "covered at v " << v;
  }
  // Just inside the band the sharp picture's red; just outside it the background, where the blurred
  // picture's red already mixes with its green (the picture's third lies 8 texels further).
  EXPECT_NEAR(at(36, bandStart + 2.0 / 128)[0], 255, 3);
  // The band starts at texel 37, so the sharp sample above is at texel 39 and these two are at 34.
  // A trace of green is enough to tell the blurred copy from the picture's pure red.
  EXPECT_LT(at(36, bandStart - 3.0 / 128)[0], 250) << "the background is the blurred picture";
  EXPECT_GT(at(36, bandStart - 3.0 / 128)[1], 5) << "the background is the blurred picture";

  // The count before Clear shows that the nodes of the passes really leave the scene and that more
  // than the pointers is reset.
  const std::size_t nodes = Nodes();
  blit.Clear();
  EXPECT_LT(Nodes(), nodes);
  EXPECT_FALSE(blit.blurCamera);
  EXPECT_FALSE(blit.GetCustomTextureResult());
  // By now the cameras and the result are gone, so this call has to get by without them.
  blit.Clear();
}

// A render over the whole view: the picture (left half yellow, right half blue) through the mask (red
// over the top half of the view, nothing below) in each shader section; UV_SCALER (0.5, 1) spreads the
// picture's left half over the rectangle. A 4 x 4 table is no square table: SimpleV3 grades nothing.
TEST_F(PicturePasses, TheMaskRenderShowsThePictureWhereItsChannelIsSet) {
  // All blue first; the loop then turns columns 0 to 3 yellow, which leaves columns 4 to 7 as the
  // blue half.
  gpu::Image picture = glimmora::testing::Solid(8, 8, 0, 0, 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = &picture.pixels[(static_cast<std::size_t>(y) * 8 + x) * 4];
      p[0] = p[1] = 255;
      p[2] = 0;
    }
  gpu::Image mask = glimmora::testing::Solid(4, 4, 0, 0, 0);
  // The first eight pixels of a 4 x 4 image are its top two rows. The red byte alone is raised, so
  // the mask shows nothing through its other channels.
  for (int k = 0; k < 8; ++k) mask.pixels[static_cast<std::size_t>(k) * 4] = 255;  // the top two rows red
  std::vector<maths::vector2> points, coordinates;
  // The 81 points follow the row-by-row order that the render's indices expect. Positions run from
  // (-1, 1) at the top left to (1, -1) at the bottom right while the coordinates run from (0, 0)
  // to (1, 1), so v = 0 is the top of the view.
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 8; ++j) {
      points.emplace_back(-1.0f + j / 4.0f, 1.0f - i / 4.0f);
      coordinates.emplace_back(j / 8.0f, i / 8.0f);
    }
  // Taken before there is a mask render, as the measure for the lower half, where nothing may
  // change.
  const gpu::Image without = Frame();
  const struct {
    const char* section;
    maths::vector2 scale;
    bool rightIsBlue;
  } cases[] = {{"Simple", {1, 1}, true},
               {"SimpleV2", {1, 1}, true},
               {"SimpleV3", {1, 1}, true},
               {"SimpleV2", {0.5f, 1}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + (c.rightIsBlue ? "" : " at half width"));
    MaskRender render(rt_, Material(c.section));
    render.After();
    render.SetCustomTexture(templates::testing::ImageTexture(picture));
    render.SetMaskTexture(templates::testing::ImageTexture(mask), "R");
    render.SetLutTexture(templates::testing::ImageTexture(glimmora::testing::Solid(4, 4, 9, 9, 9)));
    // The scale multiplies the picture's coordinate. At u = 0.75 a scale of 1 reads the blue half,
    // while 0.5 reads 0.375, still inside the yellow half.
    render.Update(points, coordinates, c.scale);
    const gpu::Image image = Frame();
    templates::testing::ExpectRgb(image, 0.25, 0.25, {1, 1, 0}, 3, "the picture's left half");
    templates::testing::ExpectRgb(
        image, 0.75, 0.25,
        c.rightIsBlue ? templates::testing::Rgb{0, 0, 1} : templates::testing::Rgb{1, 1, 0}, 3,
        "the picture's right half, or its left half again");
    // At v = 0.8 the mask is empty on both sides, so the pixels must match the earlier frame
    // within a small tolerance.
    for (double u : {0.25, 0.75}) {
      const std::uint8_t* got = templates::testing::PixelAt(image, u, 0.8);
      const std::uint8_t* before = templates::testing::PixelAt(without, u, 0.8);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], before[k], 2) << "no mask: the frame as it was";
    }
    // Clearing inside the loop keeps this render out of the next case's frame, where it could hide
    // a section that draws nothing.
    render.Clear();
  }
}

}  // namespace
}  // namespace glimmora::templates::quillmere
