// Honest answers: a package that holds keys of features this build does not hold loads as the load
// chain says, and every such key is said once per load ("<feature> is not built: <key> ignored"); a
// package of built features alone says nothing of the kind.
#include <gtest/gtest.h>

#include <string>

#include "entry_fixture.h"
#include "feature/feature_catalogue.h"
#include "runtime/runtime.h"
#include "sticker/headtarget/element_managers.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;

class UnbuiltFeatures : public EntryTest {
 protected:
  bool Load(const std::string& config) {
    const std::string path = dir.Write("package/config.json", config);
    return AnsweredTrue(entry->CallEntry("GlimmoraLoadResource", {value::Value(path)}));
  }
  static bool AnsweredTrue(const std::optional<value::Values>& answer) {
    return answer && !answer->empty() && answer->front().truthy();
  }
  testing::TempDir dir;
};

TEST_F(UnbuiltFeatures, EveryKeyOfAnUnbuiltFeatureIsSaidOncePerLoad) {
  // Every feature with a package key is built: a runtime whose expression avatar makes no module
  // stands for a build without it.
  runtime::Current().Get<feature::FeatureCatalogue>().Register(
      feature::modules::kEmoji,
      [](runtime::Runtime&) -> std::unique_ptr<feature::FeatureModule> { return nullptr; });
  StartPhone();
  const std::string config = R"({"blendshape": {}})";
  // The chain answers true for absent features.
  EXPECT_TRUE(Load(config));
  const char* line = "emoji is not built: blendshape ignored";
  EXPECT_EQ(log.Count(line), 1u);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, line));
  EXPECT_EQ(log.Count("is not built"), 1u);
  entry->CallEntry("GlimmoraUnloadResource");
  EXPECT_TRUE(Load(config));
  EXPECT_EQ(log.Count("emoji is not built: blendshape ignored"), 2u) << "said again at the next load";
}

TEST_F(UnbuiltFeatures, APackageOfBuiltFeaturesAloneSaysNothingOfTheKind) {
  StartPhone();
  EXPECT_TRUE(Load(R"({"version": 1, "parts": {}, "soundParts": []})"));
  EXPECT_EQ(log.Count("is not built"), 0u);
}

TEST_F(UnbuiltFeatures, AStickerKeyWhoseManagerIsNotBuiltIsSaid) {
  StartPhone();
  // Every sticker kind has its manager now: a runtime whose builder makes none falls back to the stand-in.
  auto& managers = runtime::Current().Get<sticker::ElementManagers>();
  managers.Set(
      sticker::ElementKind::Particle,
      [](const sticker::ManagerRequest&) -> std::shared_ptr<sticker::StickerElement> { return nullptr; });
  const bool loaded =
      Load(R"({"version": 1, "parts3d": {"particleList": [{"name": "fire"}, {"name": "smoke"}]}})");
  managers.Set(sticker::ElementKind::Particle, {});
  EXPECT_TRUE(loaded);
  EXPECT_EQ(log.Count("particle is not built: parts3d.particleList ignored"), 1u);
}

TEST_F(UnbuiltFeatures, ParticlesAreBuiltAndWithoutASceneOnlyLogTheirFailure) {
  StartPhone();
  EXPECT_TRUE(Load(R"({"version": 1, "parts3d": {"particleList": [{"name": "fire"}, {"name": "smoke"}]}})"));
  EXPECT_EQ(log.Count("is not built"), 0u);
  EXPECT_GT(log.Count("Parsing 3dParticle Failed!"), 0u);
}

}  // namespace
}  // namespace glimmora::camera

namespace glimmora::camera {
namespace {

// A library's entry binder: SetLyric answers false (the templates library's answers true).
void RefuseLyrics(feature::HostEntries& entry) {
  entry.Bind(feature::Entry::SetLyric,
             [](const value::Values&) { return value::Values{value::Bool(false)}; });
}

// Entries a library serves over several modules are bound through the catalogue: every camera entry
// runs each binder once, after the libraries installed before it; a binder registered twice binds once.
TEST_F(UnbuiltFeatures, ALibrarysEntryBindersServeEveryCameraEntryInTheOrderTheyJoined) {
  auto& catalogue = runtime::Current().Get<feature::FeatureCatalogue>();
  const std::size_t before = catalogue.EntryBinders().size();
  EXPECT_GE(before, 4u) << "the makeup, stylish, background and template entries";
  catalogue.RegisterEntries(&RefuseLyrics);
  catalogue.RegisterEntries(&RefuseLyrics);
  EXPECT_EQ(catalogue.EntryBinders().size(), before + 1);
  StartPhone();
  const std::optional<value::Values> answer = entry->CallEntry("SetLyric");
  ASSERT_TRUE(answer && !answer->empty());
  EXPECT_FALSE(answer->front().truthy()) << "the later binder serves the entry";
  EXPECT_FALSE(AnsweredTrue(entry->CallEntry("SetBackground", {value::Value(dir.Write("b.json", "{}"))})))
      << "the background entries are bound (and refuse a document without a scene)";
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "SetBackground failed: scene not found"));
}

}  // namespace
}  // namespace glimmora::camera
