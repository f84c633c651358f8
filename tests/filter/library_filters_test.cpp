// The library filters under "comm:script/filter/": each draws the picture once through its material
// with the uniforms its row sets (some again at a resize), at its queue; the pixels follow what each
// filter's name says, predicted from the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <variant>

#include "../posteffect/effect_fixture.h"
#include "filter/library/library_filter.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/recording_device.h"

namespace glimmora::filter {
namespace {

using glimmora::testing::SharedDevice;
using posteffect::testing::EffectTest;
using posteffect::testing::kSize;

constexpr std::array<uint8_t, 3> kLeft = {60, 120, 200};   // luma 111
constexpr std::array<uint8_t, 3> kRight = {220, 180, 40};  // luma 176

using Rgb = std::array<double, 3>;

double Luma(const Rgb& c) {
  return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

Rgb Clamped(Rgb c) {
  for (double& v : c) v = std::clamp(v, 0.0, 1.0);
  return c;
}

Rgb At(const gpu::Image& image, int x, int y) {
  const uint8_t* p = image.at(x, y);
  return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
}

// Two flat halves parted by a vertical edge at x = 32: what the camera shows.
class LibraryFilters : public EffectTest {
 protected:
  gpu::Image Picture() const override { return posteffect::testing::Halves(kLeft, kRight); }
  gpu::IDevice& DrawingDevice() override { return recorder_; }

  tamrixcore::PostEffectPtr Filter(std::string_view name) { return Effect(LibraryFilterPath(name)); }
  std::optional<gpu::UniformValue> Uniform(const tamrixcore::PostEffectPtr& effect, std::string_view name) {
    return SharedDevice().GetParameter(GpuMaterial(effect), name);
  }

  glimmora::testing::RecordingDevice recorder_{SharedDevice()};
};

// Filters whose every pixel follows from the picture's pixel alone.
struct PointCase {
  std::string_view name;
  std::function<Rgb(const Rgb&)> predict;
};

TEST_F(LibraryFilters, PointFiltersFollowTheirFormulaPixelByPixel) {
  const double grey = 128 / 255.0;
  const std::vector<PointCase> cases = {
      {"colorinvertfilter",
       [](const Rgb& c) {
         return Rgb{1 - c[0], 1 - c[1], 1 - c[2]};
       }},
      {"brightnessfilter", [](const Rgb& c) { return c; }},
      {"soulhit", [](const Rgb& c) { return c; }},
      {"rgb2gray",
       [](const Rgb& c) {
         return Rgb{Luma(c), Luma(c), Luma(c)};
       }},
      {"thresholding",
       [](const Rgb& c) {
         const double v = Luma(c) >= 0.5 ? 1.0 : 0.0;
         return Rgb{v, v, v};
       }},
      {"saturationfilter",
       [](const Rgb& c) {
         const double l = Luma(c);
         return Clamped({l + (c[0] - l) * 0.7, l + (c[1] - l) * 0.7, l + (c[2] - l) * 0.7});
       }},
      {"contrastfilter",
       [](const Rgb& c) {
         return Clamped({(c[0] - 0.5) * 1.5 + 0.5, (c[1] - 0.5) * 1.5 + 0.5, (c[2] - 0.5) * 1.5 + 0.5});
       }},
      {"toning",
       [](const Rgb& c) {
         return Clamped(
             {0.5198 * c[1] + 0.4801 * c[2], 0.9337 * c[2] + 0.1175, -0.1728 * c[1] + 1.1728 * c[2]});
       }},
      {"addblendfilter",
       [grey](const Rgb& c) {
         return Rgb{c[0] + (grey - c[0]) * 0.4, c[1] + (grey - c[1]) * 0.4, c[2] + (grey - c[2]) * 0.4};
       }},
  };
  for (const PointCase& test : cases) {
    SCOPED_TRACE(std::string(test.name));
    tamrixcore::PostEffectPtr effect = Filter(test.name);
    const gpu::Image out = Frame();
    ASSERT_EQ(out.width, kSize);
    // Away from the edge, where a filter that reads neighbours sees a flat field, and inside the
    // outer half texel of addblendfilter's 8 x 8 mix texture, whose border clamp fades it to
    // transparent black at the picture's sides.
    for (int y = 4; y < kSize - 4; y += 7)
      for (int x : {4, 20, 44, 59}) {
        const Rgb expected = test.predict(At(picture_, x, y));
        const Rgb got = At(out, x, y);
        for (int c = 0; c < 3; ++c)
          ASSERT_NEAR(got[c] * 255, expected[c] * 255, 2.5) << x << "," << y << " ch " << c;
      }
    camera_->DeletePostEffect(effect);
  }
}

// Filters told by a property of the whole picture.
struct PictureCase {
  std::string_view name;
  std::function<void(const gpu::Image& out, const gpu::Image& picture)> expect;
};

void ExpectMirrored(const gpu::Image& out, const gpu::Image&) {
  for (int y = 0; y < kSize; y += 5)
    for (int x = 0; x < kSize / 2; ++x)
      for (int c = 0; c < 4; ++c)
        ASSERT_NEAR(out.at(x, y)[c], out.at(kSize - 1 - x, y)[c], 1) << x << "," << y << " ch " << c;
}

// Distortions that read near where they draw: well inside each half, that half's colour.
void ExpectSidesKept(const gpu::Image& out, const gpu::Image& picture) {
  for (int y : {16, 32, 48})
    for (int x : {8, 56})
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(out.at(x, y)[c], picture.at(x, y)[c], 2) << x << "," << y;
}

// Tiles two across, each the whole width of the picture at half size: in each, the left quarter of
// the tile shows the left half's colour and the right quarter the right half's.
void ExpectTwoColumnsOfTiles(const gpu::Image& out, const gpu::Image& picture) {
  for (int y : {5, 20, 33, 50})
    for (int tile : {0, kSize / 2})
      for (int x : {3, 10, 21, 28})
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(out.at(tile + x, y)[c], picture.at(x < kSize / 4 ? 5 : kSize - 5, y)[c], 2)
              << tile + x << "," << y;
}

TEST_F(LibraryFilters, PictureFiltersShowWhatTheirNamesSay) {
  const std::vector<PictureCase> cases = {
      {"mirror",
       [](const gpu::Image& out, const gpu::Image& picture) {
         ExpectMirrored(out, picture);
         // The left half stays the picture's.
         for (int x = 0; x < kSize / 2; x += 3) EXPECT_NEAR(out.at(x, 10)[0], picture.at(x, 10)[0], 1) << x;
       }},
      {"twomirror", ExpectMirrored},
      {"sobel",
       [](const gpu::Image& out, const gpu::Image& picture) {
         // Both columns beside the edge see the full step: 4 luma steps (1, 2, 1 across), times 0.3.
         const double step = (Luma(At(picture, 40, 0)) - Luma(At(picture, 10, 0))) * 255;
         for (int y = 4; y < kSize - 4; y += 9) {
           for (int x : {3, 20, 29, 34, 50, 60}) EXPECT_LE(out.at(x, y)[0], 2) << "flat at " << x << "," << y;
           for (int x : {31, 32})
             EXPECT_NEAR(out.at(x, y)[0], 4 * step * 0.3, 3) << "edge at " << x << "," << y;
         }
       }},
      {"stretchdistortion", ExpectSidesKept},
      {"bulgedistortion", ExpectSidesKept},
      {"radialblur", ExpectSidesKept},
      {"waterripple", ExpectSidesKept},
      {"fainted", ExpectSidesKept},
      {"fourimg", ExpectTwoColumnsOfTiles},
      {"siximg", ExpectTwoColumnsOfTiles},
  };
  for (const PictureCase& test : cases) {
    SCOPED_TRACE(std::string(test.name));
    tamrixcore::PostEffectPtr effect = Filter(test.name);
    const gpu::Image out = Frame();
    ASSERT_EQ(out.width, kSize);
    test.expect(out, picture_);
    camera_->DeletePostEffect(effect);
  }
}

TEST_F(LibraryFilters, EachClearsItsOutputAndDrawsOnceFromTheSceneColour) {
  recorder_.Watch({"TEXTURE_DIFFUSE"});
  for (const LibraryFilterRow& row : LibraryFilterRows()) {
    SCOPED_TRACE(std::string(row.name));
    tamrixcore::PostEffectPtr effect = Filter(row.name);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->Queue(), row.queue);
    const gpu::MaterialHandle material = GpuMaterial(effect);
    ASSERT_TRUE(material);
    recorder_.Start();
    Frame();
    recorder_.Stop();
    const auto& events = recorder_.Events();
    std::vector<std::size_t> draws;
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i].kind == glimmora::testing::RecordedEvent::kDraw && events[i].material.id == material.id)
        draws.push_back(i);
    ASSERT_EQ(draws.size(), 1u);
    const glimmora::testing::RecordedEvent& draw = events[draws[0]];
    // Its target was cleared before, after any other draw into it.
    bool cleared = false;
    for (std::size_t i = draws[0]; i-- > 0 && !cleared;) {
      if (events[i].target.id != draw.target.id) continue;
      if (events[i].kind == glimmora::testing::RecordedEvent::kDraw) break;
      cleared = events[i].kind == glimmora::testing::RecordedEvent::kClear;
    }
    EXPECT_TRUE(cleared);
    // The picture it reads is the colour of another target, the scene, and nothing else of it.
    ASSERT_TRUE(draw.uniforms.count("TEXTURE_DIFFUSE"));
    const auto* texture = std::get_if<gpu::TextureHandle>(&draw.uniforms.at("TEXTURE_DIFFUSE"));
    ASSERT_TRUE(texture);
    const gpu::RenderTargetHandle scene = recorder_.TargetOfColour(*texture);
    ASSERT_TRUE(scene);
    EXPECT_NE(scene.id, draw.target.id);
    for (const auto& event : events) {
      if (event.kind == glimmora::testing::RecordedEvent::kAttachment && event.target.id == scene.id) {
        EXPECT_EQ(event.attachment, gpu::Attachment::Color0);
      }
    }
    camera_->DeletePostEffect(effect);
  }
}

// Every uniform name the rows set, to check that each row sets only its own.
std::set<std::string_view> AllUniformNames() {
  std::set<std::string_view> names;
  for (const LibraryFilterRow& row : LibraryFilterRows())
    for (const UniformRow& uniform : row.uniforms) names.insert(uniform.name);
  return names;
}

std::optional<float> FloatOf(const std::optional<gpu::UniformValue>& value) {
  if (const float* f = value ? std::get_if<float>(&*value) : nullptr) return *f;
  return std::nullopt;
}

std::optional<maths::vector2> PairOf(const std::optional<gpu::UniformValue>& value) {
  if (const auto* v = value ? std::get_if<maths::vector2>(&*value) : nullptr) return *v;
  return std::nullopt;
}

TEST_F(LibraryFilters, EachSetsOnlyItsOwnUniforms) {
  const std::set<std::string_view> all = AllUniformNames();
  for (const LibraryFilterRow& row : LibraryFilterRows()) {
    SCOPED_TRACE(std::string(row.name));
    tamrixcore::PostEffectPtr effect = Filter(row.name);
    std::set<std::string_view> own;
    for (const UniformRow& uniform : row.uniforms) own.insert(uniform.name);
    for (std::string_view name : all) {
      EXPECT_EQ(Uniform(effect, name).has_value(), own.count(name) > 0) << name;
    }
    camera_->DeletePostEffect(effect);
  }
  // The two that set nothing of their own, and what the blend filter mixes in.
  for (std::string_view name : {"stretchdistortion", "twomirror"}) {
    bool found = false;
    for (const LibraryFilterRow& row : LibraryFilterRows())
      if (row.name == name) {
        found = row.uniforms.empty() && row.mixTexture.empty();
      }
    EXPECT_TRUE(found) << name;
  }
  tamrixcore::PostEffectPtr blend = Filter("addblendfilter");
  const auto mix = Uniform(blend, "MIX_TEXTURE");
  ASSERT_TRUE(mix && std::holds_alternative<gpu::TextureHandle>(*mix));
  EXPECT_EQ(FloatOf(Uniform(blend, "AlPHA")), 0.4f);
  camera_->DeletePostEffect(blend);
}

// A uniform before and after the view turns from 720 x 1280 to 1280 x 720.
struct ResizeCase {
  std::string_view filter;
  std::string_view uniform;
  gpu::UniformValue before, after;
};

TEST_F(LibraryFilters, SizeUniformsFollowAResizeOnlyWhereTheRowSaysSo) {
  const std::vector<ResizeCase> cases = {
      {"bulgedistortion", "ASPECT_RATIO", 720.0f / 1280.0f, 1280.0f / 720.0f},
      {"bulgedistortion", "RADIUS", 0.5f, 0.5f},
      {"sharpen", "PIXEL_OFFSETS", maths::vector2(1 / 720.0f, 1 / 1280.0f),
       maths::vector2(1 / 720.0f, 1 / 1280.0f)},
      {"sobel", "PIXEL_OFFSETS", maths::vector2(1 / 720.0f, 1 / 1280.0f),
       maths::vector2(1 / 1280.0f, 1 / 720.0f)},
      {"sobel", "EDGE_STRENGTH", 0.3f, 0.3f},
      {"fourimg", "RATIOASPECT", 1280.0f / 720.0f, 1280.0f / 720.0f},
      {"siximg", "RATIOASPECT", 1280.0f / 720.0f, 1280.0f / 720.0f},
  };
  for (const ResizeCase& test : cases) {
    SCOPED_TRACE(std::string(test.filter) + " " + std::string(test.uniform));
    ASSERT_TRUE(engine_.GetFramework().SetResolution({720, 1280}));
    tamrixcore::CameraPtr view = glimmora::testing::OrthoCamera(scene_, "portrait", 2);
    tamrixcore::PostEffectPtr effect = view->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(LibraryFilterPath(test.filter)));
    ASSERT_TRUE(effect->CreateResource());
    EXPECT_EQ(Uniform(effect, test.uniform), test.before);
    Frame();
    // Set again at the resize: a value written in between does not stay.
    if (test.uniform == "EDGE_STRENGTH") SharedDevice().SetParameter(GpuMaterial(effect), test.uniform, 0.9f);
    ASSERT_TRUE(engine_.GetFramework().SetResolution({1280, 720}));
    Frame();
    const auto after = Uniform(effect, test.uniform);
    ASSERT_TRUE(after);
    if (const auto expected = FloatOf(test.after)) {
      ASSERT_TRUE(FloatOf(after));
      EXPECT_NEAR(*FloatOf(after), *expected, 1e-6);
    } else {
      ASSERT_TRUE(PairOf(after));
      EXPECT_NEAR(PairOf(after)->x, PairOf(test.after)->x, 1e-9);
      EXPECT_NEAR(PairOf(after)->y, PairOf(test.after)->y, 1e-9);
    }
    view->DeletePostEffect(effect);
    ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
  }
}

TEST_F(LibraryFilters, EqualQueuesRunInTheOrderTheyWereAttached) {
  const std::vector<std::pair<std::string_view, std::string_view>> pairs = {{"bulgedistortion", "sobel"},
                                                                            {"sobel", "bulgedistortion"},
                                                                            {"sharpen", "soulhit"},
                                                                            {"mirror", "fourimg"}};
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(std::string(first) + " then " + std::string(second));
    tamrixcore::PostEffectPtr a = Filter(first);
    tamrixcore::PostEffectPtr b = Filter(second);
    const gpu::MaterialHandle ma = GpuMaterial(a), mb = GpuMaterial(b);
    recorder_.Start();
    Frame();
    recorder_.Stop();
    std::vector<std::uint32_t> order;
    for (const auto& draw : recorder_.Draws())
      if (draw.material.id == ma.id || draw.material.id == mb.id) order.push_back(draw.material.id);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{ma.id, mb.id}));
    camera_->DeletePostEffect(a);
    camera_->DeletePostEffect(b);
  }
}

}  // namespace
}  // namespace glimmora::filter
