// The comic filter (docs:filter/comic/comic): eleven draws over six targets of the size it started
// with, recorded on the device, and what it makes of a picture of flat colours: flat colour patches
// in its lightness levels, with dark ink along the edge between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <variant>

#include "../posteffect/effect_fixture.h"
#include "filter/comic/comic_effect.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/recording_device.h"

namespace glimmora::filter {
namespace {

using glimmora::testing::RecordedEvent;
using glimmora::testing::SharedDevice;
using posteffect::testing::EffectTest;
using posteffect::testing::kSize;

// Runs the comic filter on a picture with a blue and a sand half, through a device that records
// each draw with its target, material and uniforms. DrawTable states the expected chain of passes,
// and the tests compare a recorded frame with it, then change fields, the resolution or the image
// tables and look again. The colour functions compute on the CPU what the filter should make of
// each half, and they also fill the lookup table the first pass reads, so the final picture can be
// checked by numbers.
constexpr std::array<double, 3> kDark = {40, 70, 150};     // a blue
constexpr std::array<double, 3> kLight = {230, 190, 120};  // a sand

// sRGB (0..1) to Lab (D65), L 0..100.
std::array<double, 3> Lab(std::array<double, 3> rgb) {
  std::array<double, 3> linear{};
  for (int i = 0; i < 3; ++i)
    linear[i] = rgb[i] <= 0.04045 ? rgb[i] / 12.92 : std::pow((rgb[i] + 0.055) / 1.055, 2.4);
  // Dividing by the white point makes x, y and z all 1 for white, so that greys come out with a
  // and b near 0.
  const double x = (0.4124564 * linear[0] + 0.3575761 * linear[1] + 0.1804375 * linear[2]) / 0.95047;
  const double y = 0.2126729 * linear[0] + 0.7151522 * linear[1] + 0.0721750 * linear[2];
  const double z = (0.0193339 * linear[0] + 0.1191920 * linear[1] + 0.9503041 * linear[2]) / 1.08883;
  // Near black a straight line replaces the cube root, whose slope has no limit at zero. Black
  // gives 16 / 116, which makes L exactly 0 in the formula below.
  const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Undoes Lab step by step. Its result is again in 0..1.
std::array<double, 3> Rgb(std::array<double, 3> lab) {
  const double fy = (lab[0] + 16) / 116, fx = fy + lab[1] / 500, fz = fy - lab[2] / 200;
  // The branch is chosen by the cubed value, as Lab compares the value before its root is taken.
  const auto t = [](double f) { return f * f * f > 0.008856 ? f * f * f : (f - 16.0 / 116.0) / 7.787; };
  const double x = t(fx) * 0.95047, y = t(fy), z = t(fz) * 1.08883;
  const std::array<double, 3> linear = {3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                                        -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                                        0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
  std::array<double, 3> rgb{};
  for (int i = 0; i < 3; ++i) {
    // Moving the lightness while keeping a and b can leave the range sRGB can show. The clamp also
    // keeps negative values away from the power, which would give no number.
    const double c = std::clamp(linear[i], 0.0, 1.0);
    rgb[i] = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
  }
  return rgb;
}

// The pre-LUT: each colour to its Lab, L / 100 and (a, b + 128) / 255.
maths::vector3 EncodedLab(maths::vector3 c) {
  // The offset 128 brings the signed a and b into the range a texture can hold: a = 0 is stored as
  // 128 / 255, about 0.502.
  const auto lab = Lab({c.x, c.y, c.z});
  return {static_cast<float>(lab[0] / 100), static_cast<float>((lab[1] + 128) / 255),
          static_cast<float>((lab[2] + 128) / 255)};
}

// A colour with its lightness rounded to one of `levels` steps, as the last draw makes it.
std::array<double, 3> Posterised(std::array<double, 3> rgb255, double levels) {
  // Lab works on 0..1, so the byte values are divided first and multiplied back at the end.
  auto lab = Lab({rgb255[0] / 255, rgb255[1] / 255, rgb255[2] / 255});
  // With 8 levels a step is 12.5. The blue has L of about 32, which is 2.55 steps and rounds to 3,
  // so 37.5; the sand has about 79, which is 6.3 steps and rounds to 6, so 75.
  lab[0] = std::round(lab[0] / 100 * levels) / levels * 100;
  auto rgb = Rgb(lab);
  for (double& c : rgb) c *= 255;
  return rgb;
}

// The fixture gives the filter its picture and puts the recorder between the engine and the shared
// device. Comic builds the effect, and RecordFrame returns only the draws that belong to it.
class ComicFilter : public EffectTest {
 protected:
  gpu::Image Picture() const override {
    const auto byte = [](const std::array<double, 3>& c) {
      return std::array<uint8_t, 3>{static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]),
                                    static_cast<uint8_t>(c[2])};
    };
    return posteffect::testing::Halves(byte(kDark), byte(kLight));
  }
  gpu::IDevice& DrawingDevice() override { return recorder_; }

  // The comic filter on a camera, with the two tables written by the test (or the defaults).
  tamrixcore::PostEffectPtr Comic(const tamrixcore::CameraPtr& camera, bool tables = true) {
    tamrixcore::PostEffectPtr effect = camera->CreatePostEffect();
    // The path tells the engine which effect to build, so it is added before CreateResource, and
    // so are the two table paths.
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(std::string(kComicPath)));
    if (tables) {
      // The first table converts colours to encoded Lab. The second leaves colours as they are, so
      // the last pass adds no tint to the expected values.
      effect->SetParameter("preImagePath", value::Value(WriteImage(
                                               "lut_pre.png", posteffect::testing::SquareTable(EncodedLab))));
      effect->SetParameter("imagePath",
                           value::Value(WriteImage(
                               "lut.png", posteffect::testing::StripTable(posteffect::testing::Identity))));
    }
    EXPECT_TRUE(effect->CreateResource());
    return effect;
  }
  // The draws of one frame with the effect's materials.
  std::vector<RecordedEvent> RecordFrame(const tamrixcore::PostEffectPtr& effect) {
    recorder_.Start();
    Frame();
    recorder_.Stop();
    std::set<std::uint32_t> own;
    // A frame also holds the draws of the scene. The ids of the effect's own materials tell them
    // apart.
    for (std::size_t i = 0; i < effect->GetMaterials().size(); ++i) own.insert(GpuMaterial(effect, i).id);
    std::vector<RecordedEvent> draws = recorder_.Draws();
    std::erase_if(draws, [&](const RecordedEvent& draw) { return !own.count(draw.material.id); });
    return draws;
  }

  // Wraps the shared device, so the passes are really drawn while they are recorded and the
  // picture can still be read.
  glimmora::testing::RecordingDevice recorder_{SharedDevice()};
};

// One draw as the filter's table tells it: its target letter (O: Output), material, the letters of
// its textures by slot (S: the scene, P: the pre-LUT, L: the LUT) and whether it sends the texel size.
struct ExpectedDraw {
  char target;
  const char* material;
  std::vector<std::pair<std::string, char>> textures;
  // Only a true value is checked; a false one leaves the draw's texel size unexamined.
  bool texel;
};

// The order matters because targets are used again. C first holds the direction map, is blurred
// into A and is then overwritten with the final one. B and C stay unchanged after the fourth draw
// and feed the later passes, while A and D are written in turn until the last draw reads D.
const std::vector<ExpectedDraw>& DrawTable() {
  static const std::vector<ExpectedDraw> table = {
      {'B', "labcolor", {{"TEXTURE_uDab", 'S'}, {"TEXTURE_uLut", 'P'}}, false},
      {'C', "dirmap", {{"TEXTURE_Lab", 'B'}}, true},
      {'A', "dirblur", {{"TEXTURE_uDab", 'C'}}, true},
      {'C', "dirfinal", {{"TEXTURE_uDab", 'A'}}, true},
      {'A', "disgauss", {{"TEXTURE_uBwm", 'C'}, {"TEXTURE_uHam", 'B'}}, true},
      {'D', "disgauss", {{"TEXTURE_uBwm", 'C'}, {"TEXTURE_uHam", 'A'}}, true},
      {'E', "outline1", {{"TEXTURE_uBwm", 'C'}, {"TEXTURE_uHam", 'B'}}, true},
      {'A', "disgauss", {{"TEXTURE_uBwm", 'C'}, {"TEXTURE_uHam", 'D'}}, true},
      {'D', "disgauss", {{"TEXTURE_uBwm", 'C'}, {"TEXTURE_uHam", 'A'}}, true},
      {'F', "outline2", {{"TEXTURE_uBwm", 'C'}, {"TEXTURE_uTua", 'E'}}, true},
      {'O', "comic", {{"TEXTURE_Lab", 'D'}, {"TEXTURE_uLut", 'L'}, {"TEXTURE_Outline", 'F'}}, false},
  };
  return table;
}

// The uniforms the tests look up in a draw, spelled exactly as the shaders name them. A name used
// in a check but not in this list would not be asked of the recorder.
std::vector<std::string> WatchedUniforms() {
  return {"TEXTURE_uDab", "TEXTURE_uLut",         "TEXTURE_Lab",     "TEXTURE_uBwm",
          "TEXTURE_uHam", "TEXTURE_uTua",         "TEXTURE_Outline", "UNIFORM_uOs",
          "UNIFORM_uLop", "UNIFORM_uSaturantion", "UNIFORM_uSmooth", "UNIFORM_uEds"};
}

// Answers nothing both for a missing uniform and for one of another type, so a comparison with a
// number fails cleanly.
std::optional<float> FloatOf(const RecordedEvent& draw, const std::string& name) {
  auto found = draw.uniforms.find(name);
  if (found == draw.uniforms.end()) return std::nullopt;
  if (const float* f = std::get_if<float>(&found->second)) return *f;
  return std::nullopt;
}

// As FloatOf, for values of two components such as the texel size.
std::optional<maths::vector2> PairOf(const RecordedEvent& draw, const std::string& name) {
  auto found = draw.uniforms.find(name);
  if (found == draw.uniforms.end()) return std::nullopt;
  if (const auto* v = std::get_if<maths::vector2>(&found->second)) return *v;
  return std::nullopt;
}

TEST_F(ComicFilter, DrawsElevenPassesAsItsTableSays) {
  recorder_.Watch(WatchedUniforms());
  tamrixcore::PostEffectPtr effect = Comic(camera_);
  EXPECT_EQ(effect->Queue(), 320);
  const std::vector<RecordedEvent> draws = RecordFrame(effect);
  const std::vector<ExpectedDraw>& table = DrawTable();
  // Stops the test on a wrong count, because the loops below index the draws by the table's rows.
  ASSERT_EQ(draws.size(), table.size());
  // The letters stand for the targets the table's draws go into; the materials by name likewise.
  std::map<char, std::uint32_t> targets;
  // The real ids are not known beforehand. The first row with a letter or material name fixes its
  // id, and later rows with the same one must show that id again.
  std::map<std::string, std::uint32_t> materials;
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE("draw " + std::to_string(i + 1));
    auto [target, fresh] = targets.emplace(table[i].target, draws[i].target.id);
    EXPECT_EQ(target->second, draws[i].target.id);
    auto [material, made] = materials.emplace(table[i].material, draws[i].material.id);
    EXPECT_EQ(material->second, draws[i].material.id);
  }
  EXPECT_EQ(targets.size(), 7u);
  EXPECT_EQ(materials.size(), 8u);
  // Two letters might stand for the same target without the map showing it, so the ids are
  // gathered in a set and must be seven as well.
  std::set<std::uint32_t> distinct;
  for (const auto& [letter, id] : targets) distinct.insert(id);
  EXPECT_EQ(distinct.size(), 7u) << "six targets and the output";
  EXPECT_EQ(targets['O'], gpu_->TargetOf(*target_).id) << "the last draw fills the camera's output";
  for (const auto& [letter, id] : targets) {
    // The output belongs to the camera, so only the filter's six targets are measured.
    if (letter == 'O') continue;
    const gpu::TextureSize size = SharedDevice().GetTargetSize(gpu::RenderTargetHandle{id});
    EXPECT_EQ(size.width, kSize) << letter;
    EXPECT_EQ(size.height, kSize) << letter;
  }
  const auto& events = recorder_.Events();
  // Goes through the events once, across all rows, so each row is searched only after the draw of
  // the row before.
  std::size_t next = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE("draw " + std::to_string(i + 1));
    // Cleared since the draw before.
    bool cleared = false;
    for (; next < events.size(); ++next) {
      const RecordedEvent& event = events[next];
      if (event.kind == RecordedEvent::kClear && event.target.id == draws[i].target.id) cleared = true;
      // The draw counts only if a clear of its target has been seen in this stretch. Without one
      // the search runs to the end and the check below fails.
      if (event.kind == RecordedEvent::kDraw && event.material.id == draws[i].material.id &&
          event.target.id == draws[i].target.id && cleared) {
        // Steps past the draw, so its clear cannot be counted for a later draw into the same
        // target.
        ++next;
        break;
      }
    }
    EXPECT_TRUE(cleared);
    for (const auto& [slot, letter] : table[i].textures) {
      const auto bound = draws[i].uniforms.find(slot);
      ASSERT_NE(bound, draws[i].uniforms.end()) << slot;
      const auto* texture = std::get_if<gpu::TextureHandle>(&bound->second);
      ASSERT_TRUE(texture) << slot;
      // Finds the target whose colour texture is bound. An image loaded from a file has none,
      // which is how the two tables are told from the passes' results.
      const gpu::RenderTargetHandle of = recorder_.TargetOfColour(*texture);
      if (letter == 'P' || letter == 'L') {
        EXPECT_FALSE(of) << slot << " is a table, no target";
      } else if (letter == 'S') {
        ASSERT_TRUE(of) << slot;
        // The scene is drawn to a target of its own, which must be neither one of the six nor the
        // output.
        EXPECT_FALSE(distinct.count(of.id)) << slot << " is the scene";
      } else {
        EXPECT_EQ(of.id, targets[letter]) << slot << " is " << letter;
      }
    }
    const auto texel = PairOf(draws[i], "UNIFORM_uOs");
    if (table[i].texel) {
      ASSERT_TRUE(texel);
      EXPECT_EQ(*texel, maths::vector2(1.0f / kSize, 1.0f / kSize));
    }
  }
  // The two tables differ, and the defaults reach the draws that use them.
  EXPECT_NE(std::get<gpu::TextureHandle>(draws[0].uniforms.at("TEXTURE_uLut")).id,
            std::get<gpu::TextureHandle>(draws[10].uniforms.at("TEXTURE_uLut")).id);
  // The default of 8 levels is the number the picture test below passes to Posterised.
  EXPECT_EQ(FloatOf(draws[10], "UNIFORM_uLop"), 8.0f);
  EXPECT_EQ(FloatOf(draws[10], "UNIFORM_uSaturantion"), 1.0f);
  EXPECT_EQ(FloatOf(draws[6], "UNIFORM_uSmooth"), 1.0f);
  // The four blur draws share one material, so this value has to be set anew before each. Counted
  // from 1, draws 5 and 8 get 0 and draws 6 and 9 get 1.
  for (std::size_t i : {4u, 7u}) EXPECT_EQ(FloatOf(draws[i], "UNIFORM_uEds"), 0.0f) << i + 1;
  for (std::size_t i : {5u, 8u}) EXPECT_EQ(FloatOf(draws[i], "UNIFORM_uEds"), 1.0f) << i + 1;
  camera_->DeletePostEffect(effect);
}

TEST_F(ComicFilter, FieldsWrittenByNameReachTheirDrawsEveryFrame) {
  recorder_.Watch(WatchedUniforms());
  tamrixcore::PostEffectPtr effect = Comic(camera_);
  // One frame is drawn with the defaults first, so the new values must reach an effect that is
  // already running.
  RecordFrame(effect);
  effect->SetParameter("uLop", value::Num(3.0));
  effect->SetParameter("saturation", value::Num(0.25));
  effect->SetParameter("smooth", value::Num(2.5));
  const std::vector<RecordedEvent> draws = RecordFrame(effect);
  ASSERT_EQ(draws.size(), 11u);
  // Index 10 is the last draw, which levels and saturates; index 6 is the first outline draw,
  // which takes the smoothing.
  EXPECT_EQ(FloatOf(draws[10], "UNIFORM_uLop"), 3.0f);
  EXPECT_EQ(FloatOf(draws[10], "UNIFORM_uSaturantion"), 0.25f);
  EXPECT_EQ(FloatOf(draws[6], "UNIFORM_uSmooth"), 2.5f);
  camera_->DeletePostEffect(effect);
}

TEST_F(ComicFilter, AResizeChangesTheTexelSizeFromTheNextFrameButNotTheTargets) {
  recorder_.Watch(WatchedUniforms());
  // The size is set before the effect is made, as the targets take the size in force at that
  // moment. Unequal sides make a swap of width and height visible.
  ASSERT_TRUE(engine_.GetFramework().SetResolution({72, 128}));
  tamrixcore::CameraPtr view = glimmora::testing::OrthoCamera(scene_, "portrait", 2);
  tamrixcore::PostEffectPtr effect = Comic(view);
  std::vector<RecordedEvent> draws = RecordFrame(effect);
  ASSERT_EQ(draws.size(), 11u);
  // Indices 1 to 9 are the nine draws that send a texel size; the first and the last have none in
  // the table.
  for (std::size_t i = 1; i <= 9; ++i)
    EXPECT_EQ(PairOf(draws[i], "UNIFORM_uOs"), maths::vector2(1 / 72.0f, 1 / 128.0f));
  ASSERT_TRUE(engine_.GetFramework().SetResolution({128, 72}));
  draws = RecordFrame(effect);
  ASSERT_EQ(draws.size(), 11u);
  // The texel size follows the new resolution, 1/128 by 1/72, although the targets it is used on
  // are still 72 by 128.
  for (std::size_t i = 1; i <= 9; ++i)
    EXPECT_EQ(PairOf(draws[i], "UNIFORM_uOs"), maths::vector2(1 / 128.0f, 1 / 72.0f)) << "draw " << i + 1;
  // The first ten draws go into the filter's own targets; the eleventh goes to the output and is
  // left out.
  for (std::size_t i = 0; i < 10; ++i) {
    const gpu::TextureSize size = SharedDevice().GetTargetSize(draws[i].target);
    EXPECT_EQ(size.width, 72) << "draw " << i + 1;
    EXPECT_EQ(size.height, 128) << "draw " << i + 1;
  }
  view->DeletePostEffect(effect);
  ASSERT_TRUE(engine_.GetFramework().SetResolution({kSize, kSize}));
}

TEST_F(ComicFilter, WithoutItsImagesItStillDrawsAndSaysNothingOfItsOwn) {
  // The capture has to begin before the effect is made, or messages written while the images load
  // would be missed.
  corelib::LogCapture log;
  // Only the engine's word on each missing image, naming it.
  tamrixcore::PostEffectPtr effect = Comic(camera_, false);  // the defaults name no file here
  EXPECT_EQ(RecordFrame(effect).size(), 11u);
  // Each warning or error must name one of the two default images, so a complaint by the filter
  // itself would fail here.
  for (const corelib::LogCapture::Line& line : log.Lines())
    if (line.level >= corelib::LogLevel::Warning) {
      EXPECT_TRUE(line.text.find("ress:filter/resource/lut_pre.png") != std::string::npos ||
                  line.text.find("ress:filter/resource/lut.png") != std::string::npos)
          << line.text;
    }
  camera_->DeletePostEffect(effect);
}

TEST_F(ComicFilter, FlatColoursBecomeLevelledPatchesWithInkAlongTheirEdge) {
  tamrixcore::PostEffectPtr effect = Comic(camera_);
  const gpu::Image out = Frame();
  ASSERT_EQ(out.width, kSize);
  // With the second table neutral and the saturation at its default of 1, levelling the lightness
  // is the only change expected in the flat parts.
  const auto dark = Posterised(kDark, 8), light = Posterised(kLight, 8);
  for (int y = 4; y < kSize - 4; y += 6) {
    // These columns lie well inside the left half, away from the ink at the edge and from the
    // picture's border.
    for (int x : {4, 12, 20}) {
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(out.at(x, y)[c], dark[c], 8) << x << "," << y << " ch " << c;
    }
    // The same distance from the edge on the sand side.
    for (int x : {44, 52, 60}) {
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(out.at(x, y)[c], light[c], 8) << x << "," << y << " ch " << c;
    }
    // Ink: somewhere beside the edge the picture turns near black.
    int darkest = 255;
    // A pixel is as dark as its brightest channel, so the blue patch with its high blue value
    // cannot pass for ink. The search covers four columns on either side of the edge, as the line
    // need not sit exactly on it.
    for (int x = kSize / 2 - 4; x < kSize / 2 + 4; ++x)
      darkest = std::min<int>(darkest, *std::max_element(out.at(x, y), out.at(x, y) + 3));
    // Checked in each sampled row, so the ink has to run along the edge and not appear in just one
    // place.
    EXPECT_LT(darkest, 40) << "row " << y;
  }
  camera_->DeletePostEffect(effect);
}

}  // namespace
}  // namespace glimmora::filter
