// The scripted post-effect filter loader and the scripted video-effect loader: what a package's key
// must hold, what reaches the script (the layer name and the key's config only), the forwarded calls,
// releases, and the refusals with their texts.
#include "filter/builtin_scripts.h"
#include "filter/ombrea_vfx_loader.h"
#include "filter/post_effect_filter_loader.h"
#include "loader_fixture.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

class PostEffectFilterTest : public LoaderTest {
 protected:
  PostEffectFilterLoader& Loader() {
    if (!loader_) {
      loader_ = std::make_unique<PostEffectFilterLoader>(Runtime());
      loader_->Initialize(Layer("Stylish"));
    }
    return *loader_;
  }
  std::unique_ptr<PostEffectFilterLoader> loader_;
};

TEST_F(PostEffectFilterTest, ThePackageKeyMustNameAScript) {
  Files().SetResourcePath("/before");
  EXPECT_FALSE(Loader().LoadConfig(Config(R"({"other": {}})")));
  EXPECT_FALSE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"config": {}}})")));
  EXPECT_FALSE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": false}})")));
  EXPECT_EQ(Files().GetResourcePath(), "/before") << "nothing changes before a script is named";
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "Can not load"));
  EXPECT_FALSE(Loader().Holding());
}

TEST_F(PostEffectFilterTest, AMissingScriptIsNamedAndTheResourcePathIsThePackage) {
  EXPECT_FALSE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": "ress:none.lua"}})")));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Can not load script file ress:none.lua"));
  EXPECT_EQ(Files().GetResourcePath(), package.path().string() + "/");
}

TEST_F(PostEffectFilterTest, OnlyTheConfigReachesTheScriptAndItsCallsAreForwarded) {
  Write("pf.lua", RecordingScript("pf",
                                  "function o:Initialize(layer, config) LOG('pf layer ' .. layer .. ' ' .. "
                                  "tostring(config and config.tint)) end\n"));
  // Strength before any load is lost.
  Loader().SetFilterStrength(0.5);
  ASSERT_TRUE(
      Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": "ress:pf.lua", "config": {"tint": 2}},
                                             "filter": {"mainscript": "x"}})")));
  EXPECT_TRUE(log.Contains("pf layer Stylish 2"));
  EXPECT_FALSE(log.Contains("pf SetPostEffectStrength"));
  Loader().Update(0.25);
  Loader().SetShow(false);
  Loader().SetFilterStrength(0.75);
  EXPECT_TRUE(log.Contains("pf Update 0.25")) << "not capped";
  EXPECT_TRUE(log.Contains("pf SetShow false"));
  EXPECT_TRUE(log.Contains("pf SetPostEffectStrength 0.75"));
  Loader().ReleaseResource();
  Loader().ReleaseResource();
  EXPECT_EQ(log.Count("pf Exit"), 1u);
}

TEST_F(PostEffectFilterTest, AKeyWithoutConfigGivesTheScriptAnAbsentOne) {
  Write("pf.lua",
        RecordingScript("pf",
                        "function o:Initialize(layer, config) LOG('pf config ' .. tostring(config)) end\n"));
  ASSERT_TRUE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": "ress:pf.lua"}})")));
  EXPECT_TRUE(log.Contains("pf config nil"));
}

TEST_F(PostEffectFilterTest, ObjectsLackingAnOperationAndPathsLeadingOutAreRefused) {
  Write("half.lua", "return {Initialize = function() end, Update = function() end}\n");
  EXPECT_FALSE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": "ress:half.lua"}})")));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "has no SetShow"));
  for (const char* script : {"ress:../x.lua", "/etc/passwd", "sub/../../x.lua"}) {
    SCOPED_TRACE(script);
    log.Clear();
    EXPECT_FALSE(
        Loader().LoadConfig(Config(std::string(R"({"posteffectfilter": {"script": ")") + script + "\"}}")));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, std::string("Can not load script file ") + script));
  }
  EXPECT_FALSE(Loader().Holding());
}

TEST_F(PostEffectFilterTest, APackageModuleNeverReplacesARuntimeModule) {
  Write("tamrixutility/renderqueue.lua", "return {GetCamera = function() return 'the package' end}\n");
  Write("pf.lua",
        RecordingScript("pf",
                        "function o:Initialize() LOG('pf module ' .. "
                        "tostring(require('tamrixutility.renderqueue').GetLinkedTexture ~= nil)) end\n"));
  Host().PushSearchFolder(package.path().string());
  ASSERT_TRUE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": "ress:pf.lua"}})")));
  EXPECT_TRUE(log.Contains("pf module true"));
}

TEST_F(PostEffectFilterTest, ScriptsPlayPackageSoundsOnlyAndDrawQuadsAndDrawNumbers) {
  Write("a.mp3", "not really a clip");
  Write("pf.lua", RecordingScript("pf", R"(function o:Initialize()
  local player = soundplayer()
  LOG('pf package sound ' .. tostring(player:LoadSound('ress:a.mp3')))
  LOG('pf system file ' .. tostring(player:LoadSound('/etc/passwd')))
  local quad = QuadNode()
  LOG('pf quad ' .. tostring(quad:CreateResource('comm:documents/material/imageblit.material', true)))
  quad:SetShow(false)
  quad:Destroy()
  local low, high = 10, 0
  for i = 1, 200 do local n = SharedRandom(1, 3); low = math.min(low, n); high = math.max(high, n) end
  LOG('pf random ' .. low .. ' ' .. high)
end
)"));
  ASSERT_TRUE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": "ress:pf.lua"}})")));
  EXPECT_TRUE(log.Contains("pf package sound true"));
  EXPECT_TRUE(log.Contains("pf system file false"));
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "/etc/passwd is no sound of the package or the runtime"));
  EXPECT_TRUE(log.Contains("pf quad true"));
  EXPECT_TRUE(log.Contains("pf random 1 3"));
}

class OmbreaVfxTest : public LoaderTest {
 protected:
  OmbreaVfxLoader& Loader() {
    if (!loader_) {
      loader_ = std::make_unique<OmbreaVfxLoader>(Runtime());
      loader_->Initialize(Layer("Output"));
    }
    return *loader_;
  }
  std::unique_ptr<OmbreaVfxLoader> loader_;
};

TEST_F(OmbreaVfxTest, ItsRefusalsAreInformation) {
  struct Case {
    const char* config;  // null: no file
    const char* logged;
  };
  const Case cases[] = {
      {nullptr, "ombreavfx:LoadConfig failed 1"},
      {R"({"filter": {}})", "ombreavfx:LoadConfig failed 2"},
      {R"({"ombreavfx": {"config": {}}})", "ombreavfx:LoadConfig failed 3"},
      {R"({"ombreavfx": {"script": "ress:none.lua"}})", "ombreavfx:LoadConfig failed 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    log.Clear();
    const std::string path = c.config ? Config(c.config) : package / "missing/config.json";
    EXPECT_FALSE(Loader().LoadConfig(path));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, c.logged));
  }
}

TEST_F(OmbreaVfxTest, AnEffectRunsUntilReleasedOnceAndABuiltInScriptIsTheRuntimesOwn) {
  Write("fx.lua", RecordingScript("fx"));
  ASSERT_TRUE(Loader().LoadConfig(Config(R"({"ombreavfx": {"script": "ress:fx.lua", "config": {"a": 1}}})")));
  EXPECT_TRUE(log.Contains("fx Initialize Output"));
  Loader().Update(0.5);
  EXPECT_TRUE(log.Contains("fx Update 0.5"));
  Loader().ReleaseResource();
  Loader().ReleaseResource();
  EXPECT_EQ(log.Count("fx Exit"), 1u);

  // A built-in script: the runtime's own object, found by its prefixed path with or without ".lua".
  int initialized = 0;
  Runtime().Get<BuiltinScripts>().Register("scrs:ombreavfx/testmain", [&initialized](runtime::Runtime&) {
    value::TablePtr object = value::Table::Make();
    object->rawset("Initialize",
                   value::Value(value::MakeFunction("Initialize", [&initialized](const value::Values&) {
                     ++initialized;
                     return value::Values{};
                   })));
    return value::Value(object);
  });
  ASSERT_TRUE(Loader().LoadConfig(Config(R"({"ombreavfx": {"script": "scrs:ombreavfx/testmain.lua"}})")));
  EXPECT_EQ(initialized, 1);
  EXPECT_TRUE(Loader().Holding());
}

TEST_F(OmbreaVfxTest, TheRuntimesVideoEffectsAreBuiltInAndLoadInertWithoutACamera) {
  for (const char* name : {"displacemain", "dustmain", "interlacemain", "shinemain"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Runtime().Get<BuiltinScripts>().Find(std::string("scrs:ombreavfx/") + name).empty());
    // The render queue of this runtime has no cameras: the effect stays inert and the load succeeds.
    ASSERT_TRUE(Loader().LoadConfig(
        Config(std::string(R"({"ombreavfx": {"script": "scrs:ombreavfx/)") + name + R"(", "config": {}}})")));
    EXPECT_TRUE(Loader().Holding());
    Loader().Update(0.03);
    Loader().SetShow(false);
    EXPECT_TRUE(Loader().ReleaseResource());
  }
}

}  // namespace
}  // namespace glimmora::filter
