// The built-in big-mouth game through the camera entry of a phone host: a package whose lightgame
// block names "game/bigmouthgame.lua" gets three person targets with a mouth crop each, shown for
// the faces of the frame and hidden past them; each crop's angle and scale follow the recorded
// landmarks and the head's yaw by the crop's formulas, written out here again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "entry_fixture.h"
#include "minigame/bigmouth/facecropmouth.h"
#include "minigame/bigmouth/game_modules.h"
#include "minigame/bigmouth/glimmoragame.h"
#include "minigame/lightgame.h"
#include "render/queue/render_queue.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;
using minigame::bigmouth::facecropmouth;
using minigame::bigmouth::GameModules;

constexpr double kWidth = 720, kHeight = 1280;

struct MouthFace {
  double cx = 360, cy = 800;  // the mouth centre in pixels
  double opening = 0;         // degrees between the inner lip points, in pixels
  double yaw = 0;
};

// The host's numbers of a face: its 106 pixel landmarks, then pitch, roll and yaw. The outer mouth
// line K84..K95 is an ellipse about the centre; K97 and K99 lie left of it with K98 and K102 above
// and below at the opening angle; the other landmarks stand above the mouth.
detection_sources::NumberList HostFace(const MouthFace& f) {
  std::vector<std::pair<double, double>> k(106, {f.cx, f.cy - 200});
  for (int i = 0; i < 12; ++i) {
    const double a = 2 * M_PI * i / 12;
    k[84 + i] = {f.cx + 60 * std::cos(a), f.cy + 30 * std::sin(a)};
  }
  const double half = f.opening / 2 * M_PI / 180;
  k[97] = k[99] = {f.cx - 30, f.cy};
  k[98] = {f.cx - 30 + 40 * std::cos(half), f.cy - 40 * std::sin(half)};
  k[102] = {f.cx - 30 + 40 * std::cos(half), f.cy + 40 * std::sin(half)};
  detection_sources::NumberList numbers;
  for (const auto& [x, y] : k) numbers.insert(numbers.end(), {x, y});
  numbers.insert(numbers.end(), {0.0, 0.0, f.yaw});
  return numbers;
}

// The relative screen point of a pixel (x right, y up, -1 to 1).
std::pair<double, double> Relative(std::pair<double, double> p) {
  return {p.first / kWidth * 2 - 1, 1 - p.second / kHeight * 2};
}

// The opening angle the crop computes for the face, from its relative landmarks: at K97 (= K99)
// between K98 and K102, times cos(yaw), with π as 3.1415926.
double PredictedAngle(const MouthFace& f) {
  const double half = f.opening / 2 * M_PI / 180;
  const auto v = Relative({f.cx - 30, f.cy});
  const auto a = Relative({f.cx - 30 + 40 * std::cos(half), f.cy - 40 * std::sin(half)});
  const auto b = Relative({f.cx - 30 + 40 * std::cos(half), f.cy + 40 * std::sin(half)});
  const double ux = a.first - v.first, uy = a.second - v.second, wx = b.first - v.first,
               wy = b.second - v.second;
  const double angle =
      std::acos((ux * wx + uy * wy) / std::hypot(ux, uy) / std::hypot(wx, wy)) * 180 / 3.1415926;
  return angle * std::cos(f.yaw * 3.1415926 / 180);
}

class BigMouthGameTest : public EntryTest {
 protected:
  CameraEntry& Load() {
    CameraEntry& main = StartPhone();
    const std::string config = folder.Write(
        "package/config.json", R"({"version": 1, "lightgame": {"mainscript": "game/bigmouthgame.lua"}})");
    Frame(main, {});
    EXPECT_TRUE(main.GlimmoraLoadResource(config));
    return main;
  }
  void Frame(CameraEntry& main, const std::vector<MouthFace>& faces) {
    detection_sources::NumberList raw;
    for (const MouthFace& face : faces) {
      const auto numbers = HostFace(face);
      raw.insert(raw.end(), numbers.begin(), numbers.end());
    }
    bridge->ai.rawarray = raw;
    main.SetVideoTexture(720, 1280, 7, 0);
    main.SyncUpdate();
  }
  static minigame::bigmouth::glimmoragame* Assembler() {
    return runtime::Current().Get<GameModules>().assembler.get();
  }
  static std::shared_ptr<facecropmouth> Crop(int person) {
    auto* game = Assembler();
    if (!game || !game->headtargets[person - 1] || game->headtargets[person - 1]->assets.empty())
      return nullptr;
    return std::dynamic_pointer_cast<facecropmouth>(game->headtargets[person - 1]->assets.front());
  }
  static std::string Shown() {
    std::string shown;
    for (int person = 1; person <= 3; ++person) {
      auto* game = Assembler();
      const bool show = game && game->headtargets[person - 1] && game->headtargets[person - 1]->isshow;
      auto crop = Crop(person);
      shown += show && crop && crop->isshow ? "x" : "-";
    }
    return shown;
  }

  glimmora::testing::TempDir folder;
};

TEST_F(BigMouthGameTest, EachPersonTargetHoldsOneMouthCropFiledInTheStickerLayer) {
  Load();
  auto* game = Assembler();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->HasTargets());
  EXPECT_TRUE(game->immortal->assets.empty()) << "the shared part never holds bigmouth";
  const render::LayerRecord& sticker =
      runtime::Current().Get<render::RenderQueue>().GetLayer(render::RenderLayer::Sticker);
  for (int person = 1; person <= 3; ++person) {
    SCOPED_TRACE(person);
    EXPECT_EQ(game->headtargets[person - 1]->headIndex, person);
    auto crop = Crop(person);
    ASSERT_NE(crop, nullptr);
    bool filed = false;
    for (const auto& [id, entry] : sticker.nodes) filed = filed || entry.wrapper.lock() == crop;
    EXPECT_TRUE(filed);
    // The fan: 48 outline vertices with coordinate 1, the centre with 0; (48, i, i - 1) and (48, 0, 47).
    ASSERT_EQ(crop->vertexStream->GetVertexCount(), 49u);
    const auto* coordinate = crop->vertexStream->Find(tamrixcore::ATTRIBUTE_COORDNATE1);
    ASSERT_NE(coordinate, nullptr);
    for (int v = 0; v < 49; ++v) EXPECT_EQ(coordinate->data[v], v < 48 ? 1.0f : 0.0f);
    const auto indices = crop->indexStream->Indices();
    ASSERT_EQ(indices.size(), 144u);
    for (int i = 1; i < 48; ++i) {
      EXPECT_EQ(indices[(i - 1) * 3], 48u);
      EXPECT_EQ(indices[(i - 1) * 3 + 1], static_cast<std::uint32_t>(i));
      EXPECT_EQ(indices[(i - 1) * 3 + 2], static_cast<std::uint32_t>(i - 1));
    }
    EXPECT_EQ(std::vector<std::uint32_t>(indices.end() - 3, indices.end()),
              (std::vector<std::uint32_t>{48, 0, 47}));
  }
}

TEST_F(BigMouthGameTest, PersonTargetsFollowTheFacesOfTheFrameUpToThree) {
  CameraEntry& main = Load();
  const MouthFace a{200, 700}, b{500, 900}, c{360, 300}, d{600, 300};
  struct Step {
    const char* name;
    std::vector<MouthFace> faces;
    const char* shown;
  } steps[] = {
      {"no face", {}, "---"},   {"two faces", {a, b}, "xx-"}, {"four faces", {a, b, c, d}, "xxx"},
      {"one face", {b}, "x--"}, {"none again", {}, "---"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Frame(main, step.faces);
    EXPECT_EQ(Shown(), step.shown);
    for (std::size_t i = 0; i < std::min<std::size_t>(step.faces.size(), 3); ++i) {
      auto crop = Crop(static_cast<int>(i + 1));
      ASSERT_TRUE(crop && crop->face);
      const auto centre = Relative({step.faces[i].cx, step.faces[i].cy});
      // The centre is the mean of the outline, de-jittered only within 0.02 of the stored one.
      EXPECT_NEAR(crop->State().centre.x, centre.first, 1e-5);
      EXPECT_NEAR(crop->State().centre.y, centre.second, 1e-5);
    }
  }
}

TEST_F(BigMouthGameTest, TheCropsAngleAndScaleFollowTheLipsAndTheYaw) {
  CameraEntry& main = Load();
  struct Case {
    const char* name;
    MouthFace face;
  } cases[] = {
      {"closed", {360, 800, 10, 0}},
      {"open", {360, 800, 70, 0}},
      {"open, turned 60 degrees", {360, 800, 70, 60}},
      {"open, turned 90 degrees", {360, 800, 70, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame(main, {});  // hidden in between: each case starts as a restarted crop
    Frame(main, {c.face});
    auto crop = Crop(1);
    ASSERT_NE(crop, nullptr);
    const double angle = PredictedAngle(c.face);
    EXPECT_NEAR(crop->LastAngle(), angle, 1e-4);
    const float scale = static_cast<float>(std::max(0.036 * angle, 1.0));
    EXPECT_NEAR(crop->LastScale().x, scale, 1e-5);
    EXPECT_NEAR(crop->LastScale().y, scale, 1e-5);
    if (angle < 27.7) {
      EXPECT_EQ(crop->LastScale(), maths::vector2(1, 1));
    }
  }
  EXPECT_NEAR(PredictedAngle({360, 800, 70, 90}), 0, 1e-5) << "practically 0";
}

TEST_F(BigMouthGameTest, AGameFileWithoutBigmouthBuildsNothingAndReloadsGiveFreshTargets) {
  CameraEntry& main = Load();
  auto* game = Assembler();
  ASSERT_NE(game, nullptr);
  const auto camera = game->camera;
  EXPECT_NE(camera, nullptr);
  auto first = Crop(1);
  main.GlimmoraUnloadResource();
  EXPECT_FALSE(game->HasTargets()) << "Exit drops the targets";
  EXPECT_EQ(game->camera, camera) << "the assembler keeps its camera";

  const std::string config = folder.Write(
      "again/config.json", R"({"version": 1, "lightgame": {"mainscript": "game/bigmouthgame.lua"}})");
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  ASSERT_EQ(Assembler(), game);
  EXPECT_NE(Crop(1), first) << "fresh targets";
  main.GlimmoraUnloadResource();

  const std::string plain = folder.Write("plain/mouth.json", R"({"version": 1, "parts": {}})");
  EXPECT_TRUE(game->LoadConfigGame(plain, 0));
  for (int person = 1; person <= 3; ++person) EXPECT_TRUE(game->headtargets[person - 1]->assets.empty());
  EXPECT_TRUE(game->immortal->assets.empty());
  game->Exit();
}

}  // namespace
}  // namespace glimmora::camera
