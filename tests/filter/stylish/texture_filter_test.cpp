// The texture filter scripts: the chain statictexmain builds from its config (queues, hidden start,
// conversion by value, blend-mode names, strength, show, exit), the image sequences dynamictexmain
// plays into texture parameters after its delay, and both reached through the post-effect filter
// loader by their script paths.
#include "filter/stylish/texture_filter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/json/orvel_json.h"
#include "filter/post_effect_filter_loader.h"
#include "filter/stylish/texture_utils.h"
#include "platform/gpu/image.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/node.h"
#include "stylish_fixture.h"
#include "testing/gpu_builders.h"

namespace glimmora::filter {
namespace {

class TextureFilterTest : public testing::StylishTest {
 protected:
  TexFilterServices Services() { return {Queue(), Files()}; }
  value::Value Json(const std::string& text) {
    return Runtime().Get<core::OrvelJson>().LoadJsonString(std::string_view(text));
  }
  static value::Value FieldOf(const render::PostEffect& effect, const char* name) {
    return effect.post->GetParameter(name);
  }
  // Writes `count` 2 x 2 images of the package folder `folder`, numbered from 0.
  void WriteImages(const std::string& folder, int count) {
    std::filesystem::create_directories(package.path() / folder);
    for (int i = 0; i < count; ++i) {
      const std::string name = folder + "/f" + std::to_string(10 + i) + ".png";
      ASSERT_TRUE(gpu::WritePng((package.path() / name).string(),
                                glimmora::testing::Solid(2, 2, static_cast<std::uint8_t>(i * 30), 9, 9)));
    }
  }
  void UsePackageFolder() { Files().SetResourcePath(package.path().string() + "/"); }
};

TEST_F(TextureFilterTest, BuildsTheChainHiddenInOrderWithQueuesFromOne) {
  StaticTexFilter filter(Services());
  const std::size_t before = Camera()->camera->PostEffects().size();
  filter.Initialize("Stylish",
                    Json(R"({"posteffect": [{"lut": {}}, {"blendlayer": {}}, {"lut_alpha": 3}]})"));
  ASSERT_EQ(filter.Chain().size(), 3u);
  EXPECT_EQ(Camera()->camera->PostEffects().size(), before + 3);
  const char* scripts[] = {"lut", "blendlayer", "lut_alpha"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(filter.Chain()[i]->post->Queue(), static_cast<std::int64_t>(i + 1));
    EXPECT_FALSE(filter.Chain()[i]->post->isEnabled());
    EXPECT_EQ(filter.Chain()[i]->post->GetScriptPath(),
              std::string("comm:script/tamrixengine/posteffect/") + scripts[i]);
  }
  filter.SetShow(true);
  for (const auto& effect : filter.Chain()) EXPECT_TRUE(effect->post->isEnabled());
  filter.SetShow(false);
  for (const auto& effect : filter.Chain()) EXPECT_FALSE(effect->post->isEnabled());
  filter.Exit();
  EXPECT_TRUE(filter.Chain().empty());
  EXPECT_EQ(Camera()->camera->PostEffects().size(), before);
}

TEST_F(TextureFilterTest, ConvertsEachParameterByItsValue) {
  WriteImages("pictures", 1);
  UsePackageFolder();
  std::filesystem::copy_file(package.path() / "pictures/f10.png", package.path() / "pictures/upper.PNG");
  StaticTexFilter filter(Services());
  filter.Initialize("Stylish", Json(R"({"posteffect": [{"blendlayer": {
      "Half": 0.5, "Pair": [1, 0], "Triple": [1, 2, 3], "Five": [1, 2, 3, 4, 5], "One": [7],
      "Words": ["a", "b"], "Picture": "ress:pictures/f10.png", "Upper": "ress:pictures/upper.PNG",
      "Flag": true, "Note": "plain text", "BlendMode": "Screen"}},
      {"blendlayer": {"BlendMode": "Dodge"}}, {"blendlayer": {"BlendMode": 4}}]})"));
  ASSERT_EQ(filter.Chain().size(), 3u);
  const render::PostEffect& first = *filter.Chain()[0];
  EXPECT_EQ(*FieldOf(first, "Half").as<maths::vector1>(), maths::vector1{0.5f});
  EXPECT_EQ(*FieldOf(first, "Pair").as<maths::vector2>(), maths::vector2(1, 0));
  EXPECT_EQ(*FieldOf(first, "Triple").as<maths::vector3>(), maths::vector3(1, 2, 3));
  for (const char* absent : {"Five", "One", "Words", "Upper", "Flag", "Note"})
    EXPECT_TRUE(FieldOf(first, absent).isAbsent()) << absent;
  const auto texture = FieldOf(first, "Picture").asHandleOf<tamrixcore::TextureEntity>();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetPath(), *Files().PathAssembly("ress:pictures/f10.png"));
  EXPECT_EQ(*FieldOf(first, "BlendMode").as<maths::vector1>(), maths::vector1{6});
  EXPECT_TRUE(FieldOf(*filter.Chain()[1], "BlendMode").isAbsent());
  EXPECT_EQ(Logged("Can not find blendMode Dodge"), 1);
  EXPECT_EQ(*FieldOf(*filter.Chain()[2], "BlendMode").as<maths::vector1>(), maths::vector1{4});
  filter.Exit();
}

TEST_F(TextureFilterTest, StrengthIsAPlainRealOnEveryEffect) {
  StaticTexFilter filter(Services());
  filter.Initialize("Stylish",
                    Json(R"({"posteffect": [{"blendlayer": {}}, {"lut_alpha": {}}, {"lut": {}}]})"));
  filter.SetPostEffectStrength(0.3);
  for (const auto& effect : filter.Chain()) {
    const value::Value strength = FieldOf(*effect, "strength");
    ASSERT_TRUE(strength.isNumber());
    EXPECT_DOUBLE_EQ(*strength.asNumber(), 0.3);
  }
  filter.Exit();
}

TEST_F(TextureFilterTest, WithoutACameraOrAChainEveryOperationIsIdle) {
  struct Case {
    const char* layer;
    const char* config;
    bool logged;
  };
  const Case cases[] = {{"Stylish", R"({"other": 1})", true},
                        {"Stylish", "null", true},
                        {"Nowhere", R"({"posteffect": [{"lut": {}}]})", true},
                        {"Stylish", R"({"posteffect": {"lut": {}}})", false},
                        {"Stylish", R"({"posteffect": [{"../lut": {}}, {"sub/lut": {}}]})", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    log.Clear();
    const std::size_t before = Camera()->camera->PostEffects().size();
    StaticTexFilter filter(Services());
    filter.Initialize(c.layer, Json(c.config));
    EXPECT_EQ(Logged("can't get maincamera or can't load config"), c.logged ? 1 : 0);
    EXPECT_TRUE(filter.Chain().empty());
    filter.SetShow(true);
    filter.SetPostEffectStrength(0.5);
    filter.Update(0.1);
    filter.Exit();
    EXPECT_EQ(Camera()->camera->PostEffects().size(), before);
  }
}

TEST_F(TextureFilterTest, UtilsReadExtensionsAndLoadOnlyInsideTheirFolders) {
  const std::pair<const char*, std::optional<std::string>> extensions[] = {
      {"a.png", ".png"},    {"dir/a.b.jpeg", ".jpeg"}, {".png", std::nullopt},
      {"a.", std::nullopt}, {"a.png.", ".png."},       {"noext", std::nullopt}};
  for (const auto& [name, extension] : extensions) EXPECT_EQ(GetExtension(name), extension) << name;
  EXPECT_TRUE(IsImage("x.jpg"));
  EXPECT_FALSE(IsImage("x.JPG"));
  EXPECT_FALSE(IsImage("x.gif"));
  EXPECT_EQ(LoadTexture(Files(), "/etc/passwd.png"), nullptr);
  EXPECT_EQ(LoadTexture(Files(), "ress:../x.png"), nullptr);
}

TEST_F(TextureFilterTest, DynamicPlaysAfterItsDelayIntoTheLaterEffectOfATextureName) {
  WriteImages("seq", 4);
  WriteImages("still", 1);
  UsePackageFolder();
  struct Case {
    double delay;
    int playsAt;  // the update (from 1) that starts playback
  };
  for (const Case c : {Case{250, 3}, Case{0, 2}}) {
    SCOPED_TRACE(c.delay);
    DynamicTexFilter filter(Services());
    filter.Initialize("Stylish", Json(R"({"posteffect": [{"blendlayer": {"BlendTex": "ress:still/f10.png"}},
        {"lut": {"BlendTex": "ress:still/f10.png", "LutTexEntity": "ress:still/f10.png"}}],
        "animation_control": {"Delay": )" +
                                      std::to_string(c.delay) + R"(, "animations": [
          {"Loop": true, "PlaySpeed": 1, "FPS": 4, "ImageFullPath": "ress:seq", "ReplaceTex": "BlendTex"},
          {"Loop": false, "FPS": 4, "ImageFullPath": "ress:seq", "ReplaceTex": "Missing"}]}})"));
    ASSERT_NE(filter.Player(), nullptr);
    EXPECT_EQ(filter.TextureMapping().at("BlendTex"), 1u);
    EXPECT_EQ(filter.TextureMapping().at("LutTexEntity"), 1u);
    ASSERT_EQ(filter.Player()->Entities().size(), 2u);
    EXPECT_EQ(filter.Player()->Entities()[0]->FramePaths().size(), 4u);
    ASSERT_EQ(filter.Player()->Attachments().size(), 1u);
    const auto still = FieldOf(*filter.Chain()[1], "BlendTex").asHandleOf<tamrixcore::TextureEntity>();
    for (int u = 1; u <= 4; ++u) {
      filter.Update(0.25);
      EXPECT_EQ(filter.Played(), u >= c.playsAt) << u;
    }
    const auto fed = FieldOf(*filter.Chain()[1], "BlendTex").asHandleOf<tamrixcore::TextureEntity>();
    ASSERT_NE(fed, nullptr);
    EXPECT_NE(fed, still);
    EXPECT_NE(fed->GetPath().find("/seq/f1"), std::string::npos) << fed->GetPath();
    filter.Exit();
    EXPECT_FALSE(Camera()->node->HaveComponent(tamrixcore::CT_FRAME_PLAYER));
  }
}

TEST_F(TextureFilterTest, DynamicWithoutTexturesOrAnimationControlIsAPlainChain) {
  struct Case {
    const char* config;
    const char* logged;
  };
  const Case cases[] = {
      {R"({"posteffect": [{"blendlayer": {"BlendOpacity": 1}}], "animation_control": {"animations": []}})",
       "There are no textures in the post effects to be replaced"},
      {R"({"posteffect": [{"blendlayer": {}}]})", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    log.Clear();
    DynamicTexFilter filter(Services());
    filter.Initialize("Stylish", Json(c.config));
    EXPECT_EQ(filter.Chain().size(), 1u);
    EXPECT_EQ(filter.Player(), nullptr);
    filter.Update(1.0);
    EXPECT_FALSE(filter.Timer());
    if (c.logged) {
      EXPECT_EQ(Logged(c.logged), 1);
    }
    filter.Exit();
  }
}

TEST_F(TextureFilterTest, ThePostEffectFilterLoaderRunsBothByTheirScriptPaths) {
  for (const char* script :
       {"scrs:posteffect_filter/statictexmain", "scrs:posteffect_filter/dynamictexmain"}) {
    SCOPED_TRACE(script);
    PostEffectFilterLoader loader(Runtime());
    loader.Initialize(Layer("Stylish"));
    const std::size_t before = Camera()->camera->PostEffects().size();
    ASSERT_TRUE(
        loader.LoadConfig(Config(R"({"posteffectfilter": {"script": ")" + std::string(script) +
                                 R"(", "config": {"posteffect": [{"blendlayer": {}}, {"lut": {}}]}}})")));
    const auto& effects = Camera()->camera->PostEffects();
    ASSERT_EQ(effects.size(), before + 2);
    EXPECT_FALSE(effects.back()->isEnabled());
    loader.SetShow(true);
    EXPECT_TRUE(effects.back()->isEnabled());
    loader.SetFilterStrength(0.5);
    EXPECT_TRUE(effects.back()->GetParameter("strength").isNumber());
    loader.Update(0.1);
    EXPECT_TRUE(loader.ReleaseResource());
    EXPECT_EQ(Camera()->camera->PostEffects().size(), before);
  }
}

}  // namespace
}  // namespace glimmora::filter
