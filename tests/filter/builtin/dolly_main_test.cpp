// The dolly-zoom packages: the zoom curve of each package as a table, the mouth trigger with its two
// sounds, recording starts, the zoom centre between the eyes, a missing sound, the release, and the
// zoomed picture.
#include "filter/builtin/dolly_main.h"

#include <gtest/gtest.h>

#include "builtin_fixture.h"
#include "detection_defined/defined.h"

namespace glimmora::filter {
namespace {

using detection_defined::triggerType::OpenMouth;

// Runs DollyMain against the fixture's fake detection and sound services and reads the results
// back from the effect's uniforms. A test finds its package by name, starts a script with the
// sound config that package takes, then feeds it time steps through Update, with faces or an open
// mouth placed in the detection beforehand. The curve time, the uniforms and the ordered list of
// sound calls are then compared. OnRecordStart and Exit are called on running scripts to show what
// they reset or release.
class DollyMainTest : public testing::BuiltinFilterTest {
 protected:
  static const DollyPackage& Package(std::string_view name) {
    for (const DollyPackage& package : DollyFamily())
      if (package.name == name) return package;
    throw std::logic_error("no dolly package " + std::string(name));
  }
  std::unique_ptr<DollyMain> Start(std::string_view name, value::Value config) {
    auto script = std::make_unique<DollyMain>(Services(), Package(name));
    script->Initialize(Camera(), config);
    return script;
  }
  std::unique_ptr<DollyMain> StartLooping(std::string_view name) {
    return Start(name, Config(Table({{"Sound", value::Value("loop.mp3")}})));
  }
  std::unique_ptr<DollyMain> StartMouth() {
    return Start("tuijingmouth",
                 Config(Table({{"Sound", value::Value(Table({{"SoundA", value::Value("a.mp3")},
                                                             {"SoundB", value::Value("b.mp3")}}))}})));
  }
  std::size_t CameraEffects() {
    return queue->GetCamera(render::LayerId("Output"))->camera->PostEffects().size();
  }
};

// A row gives the same step repeated, so a curve time can be reached in many small frames or one
// long one. Both ways must land on the same zoom: 101 steps of 0.02 and one step of 2.02 each give
// 0.08 for "dramatic".
TEST_F(DollyMainTest, TheZoomFollowsEachPackagesKeys) {
  struct Case {
    const char* package;
    double dt;
    int frames;
    double zoom;
    double time;  // the curve's time after the frames
  };
  // The third row checks interpolation between keys: 3.5 s lies 0.05 s into a 0.15 s stretch from
  // 0.33 to 0.35, so a third of the way, about 0.3367.
  const Case cases[] = {
      {"dramatic", 0.02, 101, 0.08, 2.02},
      {"dramatic", 2.02, 1, 0.08, 2.02},  // one long frame passes every key it reached
      {"dramatic", 0.5, 7, 0.33 + (0.35 - 0.33) * (0.05 / 0.15), 3.5},
      {"tuijing1", 0.05, 130, 0.6, 6.5},
      {"tuijing1", 6.5, 1, 0.6, 6.5},
      {"tuijing2", 0.05, 130, 0.35, 6.5},
      {"tuijing2", 15.0, 1, 0.8, 15.0},  // exactly at the last key: its value
      {"dramatic", 15.0, 1, 1.5, 15.0},
      {"tuijingmouth", 0.5, 4, 0.125, 2.0},
      {"tuijingmouth", 0.5, 20, 0.5, 10.0},  // held after the last key
      {"tuijingmouth", 8.0, 1, 0.5, 8.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.package) + " after " + std::to_string(c.frames) + " frames of " +
                 std::to_string(c.dt));
    // The mouth package takes a table of two sounds under "Sound", the others a single file name,
    // so the config has to match the package.
    auto script = std::string_view(c.package) == "tuijingmouth" ? StartMouth() : StartLooping(c.package);
    for (int i = 0; i < c.frames; ++i) script->Update(c.dt);
    EXPECT_NEAR(script->time(), c.time, 1e-9);
    // A uniform that was never set reads as -1, which fails the comparison instead of throwing.
    EXPECT_NEAR(Number(script->Effect(), "UNIFORM_SCALE").value_or(-1), c.zoom, 1e-4);
    // As long as no mouth opens, the mouth package follows its curve like the others and its
    // amplitude stays 0.
    if (std::string_view(c.package) == "tuijingmouth") {
      EXPECT_EQ(Number(script->Effect(), "UNIFORM_AMP"), 0.0f);
    }
    script->Exit();
  }
}

TEST_F(DollyMainTest, ALoopingPackageWrapsPastItsLastKeyAndRestartsOnARecording) {
  auto script = StartLooping("tuijing1");
  EXPECT_EQ(sounds.said, (std::vector<std::string>{"1 load " + PackagePath("loop.mp3"), "1 play 0"}));
  // 15.0 s is exactly the last key and does not wrap yet. The next 0.03 s passes it, and the time
  // becomes 0, not the remainder 0.03.
  script->Update(15.0);
  script->Update(0.03);
  EXPECT_EQ(script->time(), 0.0);
  EXPECT_EQ(Number(script->Effect(), "UNIFORM_SCALE"), 0.0f);
  // Reaching 0.6 again after 6.5 s shows that the second round starts from time 0.
  script->Update(6.5);
  EXPECT_NEAR(Number(script->Effect(), "UNIFORM_SCALE").value_or(-1), 0.6, 1e-4);
  // The restart stops and plays the clip loaded at the start, so no second load appears in the
  // list.
  script->OnRecordStart();
  EXPECT_EQ(script->time(), 0.0);
  script->Update(6.5);
  EXPECT_NEAR(Number(script->Effect(), "UNIFORM_SCALE").value_or(-1), 0.6, 1e-4);
  EXPECT_EQ(sounds.said, (std::vector<std::string>{"1 load " + PackagePath("loop.mp3"), "1 play 0", "1 stop",
                                                   "1 play 0"}));
}

TEST_F(DollyMainTest, StartsAtScaleOneInTheMiddleAndZoomsAboutTheEyes) {
  auto script = StartMouth();
  // Before the first Update the scale is 1, not a value of the curve.
  EXPECT_EQ(Number(script->Effect(), "UNIFORM_SCALE"), 1.0f);
  EXPECT_EQ(Pair(script->Effect(), "UNIFORM_CENTER"), maths::vector2(0.0f, 0.0f));
  EXPECT_EQ(Number(script->Effect(), "UNIFORM_AMP"), 0.0f);
  EXPECT_EQ(detection.active, (std::vector<std::int64_t>{OpenMouth}));
  // The centre is the mean of the two eyes: x is (-0.2 + 0.4) / 2 = 0.1 and y is (0.1 + 0.3) / 2 =
  // 0.2.
  detection.FaceWithEyes({-0.2f, 0.1f}, {0.4f, 0.3f});
  script->Update(0.1);
  const maths::vector2 center = Pair(script->Effect(), "UNIFORM_CENTER").value_or(maths::vector2(9.0f, 9.0f));
  EXPECT_NEAR(center.x, 0.1f, 1e-6);
  EXPECT_NEAR(center.y, 0.2f, 1e-6);
  // With no face the centre goes back to the middle at once; the last eye position is not kept.
  detection.faces.clear();
  script->Update(0.1);
  EXPECT_EQ(Pair(script->Effect(), "UNIFORM_CENTER"), maths::vector2(0.0f, 0.0f));
}

TEST_F(DollyMainTest, AnOpenMouthJumpsOnceUntilARecordingStartRearmsIt) {
  auto script = StartMouth();
  const std::string a = PackagePath("a.mp3"), b = PackagePath("b.mp3");
  // Both clips are loaded at the start but only the first plays, so the second is ready when the
  // mouth opens.
  EXPECT_EQ(sounds.said, (std::vector<std::string>{"1 load " + a, "1 play 1", "2 load " + b}));
  script->Update(1.0);
  // The action belongs to index 1, with none at index 0, so the trigger does not depend on the
  // first person.
  detection.Action(1, OpenMouth);
  script->Update(1.0);
  EXPECT_TRUE(script->flag());
  EXPECT_EQ(Number(script->Effect(), "UNIFORM_SCALE"), 1.6f);
  EXPECT_EQ(Number(script->Effect(), "UNIFORM_AMP"), 1.0f);
  script->Update(1.0);  // the mouth still open, and again later: nothing more
  detection.actions.clear();
  // Ten seconds with the mouth closed do not bring the curve back; the jump holds until a
  // recording starts.
  script->Update(10.0);
  detection.Action(0, OpenMouth);
  script->Update(1.0);
  EXPECT_EQ(Number(script->Effect(), "UNIFORM_SCALE"), 1.6f);
  EXPECT_EQ(sounds.Count("2 play 1"), 1u);
  EXPECT_EQ(sounds.said,
            (std::vector<std::string>{"1 load " + a, "1 play 1", "2 load " + b, "1 stop", "2 play 1"}));
  detection.actions.clear();
  script->OnRecordStart();
  EXPECT_FALSE(script->flag());
  // The first five entries were checked above, so only what the recording start added is compared.
  EXPECT_EQ(std::vector<std::string>(sounds.said.begin() + 5, sounds.said.end()),
            (std::vector<std::string>{"2 stop", "1 play 1"}));
  // The curve begins again at 0, so two seconds give 0.125 as on a fresh start.
  script->Update(2.0);
  EXPECT_NEAR(Number(script->Effect(), "UNIFORM_SCALE").value_or(-1), 0.125, 1e-4);
  EXPECT_EQ(Number(script->Effect(), "UNIFORM_AMP"), 0.0f);
}

TEST_F(DollyMainTest, AMissingSoundIsLoggedAndNothingPlays) {
  // One script has no "Sound" at all, the other a table without "SoundA", so both warnings are
  // expected.
  auto looping = Start("dramatic", Config(Table({})));
  auto mouth = Start("tuijingmouth",
                     Config(Table({{"Sound", value::Value(Table({{"SoundB", value::Value("b.mp3")}}))}})));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "\"Sound\""));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "\"SoundA\""));
  // The open mouth plays the second clip, which is sound number 1 here because the first was never
  // loaded.
  detection.Action(0, OpenMouth);
  looping->Update(1.0);
  mouth->Update(1.0);
  looping->OnRecordStart();
  mouth->OnRecordStart();
  // Only the clip that is there plays (and stops at the recording start).
  EXPECT_EQ(sounds.said, (std::vector<std::string>{"1 load " + PackagePath("b.mp3"), "1 play 1", "1 stop"}));
  looping->Exit();
  mouth->Exit();
}

TEST_F(DollyMainTest, ExitTakesTheEffectOffTheCameraAndStopsTheSound) {
  // The count is taken before the start, so the test holds whatever effects the camera already
  // carries.
  const std::size_t before = CameraEffects();
  auto script = StartLooping("tuijing2");
  EXPECT_EQ(CameraEffects(), before + 1);
  script->Exit();
  EXPECT_EQ(CameraEffects(), before);
  EXPECT_EQ(sounds.said.back(), "1 stop");
  // An Update after Exit must be harmless and must not make the effect again.
  script->Update(1.0);
  EXPECT_FALSE(script->Effect().Made());
}

TEST_F(DollyMainTest, ThePictureIsZoomedAboutThePointBetweenTheEyes) {
  ShowCoded();
  auto script = StartLooping("tuijing1");
  const maths::vector2 left(0.1f, 0.3f), right(0.4f, 0.1f);
  detection.FaceWithEyes(left, right);
  script->Update(6.5);  // zoom 0.6
  const gpu::Image image = Output();
  // Eye positions run from -1 to 1 and picture positions from 0 to 1, so the midpoint (l + r) / 2
  // is halved again and shifted by 0.5. Here (0.5, 0.4) * 0.25 + 0.5 gives (0.625, 0.6).
  const maths::vector2 c = (left + right) * 0.25f + maths::vector2(0.5f, 0.5f);
  for (int y = 2; y < kSize; y += 10)
    for (int x = 2; x < kSize; x += 10) {
      const maths::vector2 uv = UvOf(x, y);
      // A zoom of 0.6 enlarges the picture 1.6 times, so a pixel shows the point 1.6 times nearer
      // to the centre.
      EXPECT_TRUE(ShowsCoded(image, x, y, c + (uv - c) / 1.6f));
    }
  // The eyes' midpoint shows what it showed before.
  const int cx = static_cast<int>(c.x * kSize), cy = static_cast<int>((1.0f - c.y) * kSize);
  // Image rows count downwards while v counts upwards, hence the 1 - c.y used for the row.
  EXPECT_TRUE(ShowsCoded(image, cx, cy, UvOf(cx, cy)));
  script->Exit();
}

}  // namespace
}  // namespace glimmora::filter
