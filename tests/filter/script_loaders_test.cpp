// The scripted post-effect filter loader and the scripted video-effect loader: what a package's key
// must hold, what reaches the script (the layer name and the key's config only), the forwarded calls,
// releases, and the refusals with their texts.
#include <chrono>
#include <filesystem>

#include "filter/builtin_scripts.h"
#include "filter/ombrea_vfx_loader.h"
#include "filter/post_effect_filter_loader.h"
#include "loader_fixture.h"
#include "platform/tamrixcore/camera_component.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "testing/bounded_run.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

class PostEffectFilterTest : public LoaderTest {
 protected:
  // Makes the loader on the first call and returns the same one afterwards, so a script loaded by
  // one call is the one that later calls in the test update, show or release. The layer is set
  // before any load, since the script receives its name.
  PostEffectFilterLoader& Loader() {
    if (!loader_) {
      loader_ = std::make_unique<PostEffectFilterLoader>(Runtime());
      loader_->Initialize(Layer("Stylish"));
    }
    return *loader_;
  }
  // Empty until Loader() is first called. As a member of the derived class it is destroyed before
  // the members of LoaderTest.
  std::unique_ptr<PostEffectFilterLoader> loader_;
};

TEST_F(PostEffectFilterTest, ThePackageKeyMustNameAScript) {
  // A recognisable starting value, so that a load which changed the path too early would show.
  Files().SetResourcePath("/before");
  // The three refusals are a missing key, a key without a script, and a script that is not a text.
  EXPECT_FALSE(Loader().LoadConfig(Config(R"({"other": {}})")));
  EXPECT_FALSE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"config": {}}})")));
  EXPECT_FALSE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": false}})")));
  EXPECT_EQ(Files().GetResourcePath(), "/before") << "nothing changes before a script is named";
  // The refusal comes before any script file is looked for, so the message about loading one must
  // be absent.
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "Can not load"));
  EXPECT_FALSE(Loader().Holding());
}

TEST_F(PostEffectFilterTest, AMissingScriptIsNamedAndTheResourcePathIsThePackage) {
  EXPECT_FALSE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": "ress:none.lua"}})")));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Can not load script file ress:none.lua"));
  // The resource path is already the package's folder, with a closing slash, although the load
  // failed.
  EXPECT_EQ(Files().GetResourcePath(), package.path().string() + "/");
}

TEST_F(PostEffectFilterTest, OnlyTheConfigReachesTheScriptAndItsCallsAreForwarded) {
  // The script logs its layer and one config value. The `config and config.tint` form keeps it
  // from raising if the config is absent.
  Write("pf.lua", RecordingScript("pf",
                                  "function o:Initialize(layer, config) LOG('pf layer ' .. layer .. ' ' .. "
                                  "tostring(config and config.tint)) end\n"));
  // Strength before any load is lost.
  Loader().SetFilterStrength(0.5);
  // The neighbouring filter key must not get in the way. The script sees the inner config table
  // directly, which is why it reads config.tint.
  ASSERT_TRUE(
      Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": "ress:pf.lua", "config": {"tint": 2}},
                                             "filter": {"mainscript": "x"}})")));
  EXPECT_TRUE(log.Contains("pf layer Stylish 2"));
  // The strength given earlier is not kept and replayed once the script is there.
  EXPECT_FALSE(log.Contains("pf SetPostEffectStrength"));
  // 0.25 and 0.75 have exact binary values, so the text the script logs can be compared literally.
  Loader().Update(0.25);
  Loader().SetShow(false);
  Loader().SetFilterStrength(0.75);
  EXPECT_TRUE(log.Contains("pf Update 0.25")) << "not capped";
  EXPECT_TRUE(log.Contains("pf SetShow false"));
  EXPECT_TRUE(log.Contains("pf SetPostEffectStrength 0.75"));
  Loader().ReleaseResource();
  // The second release finds no script to end, so Exit must be counted once.
  Loader().ReleaseResource();
  EXPECT_EQ(log.Count("pf Exit"), 1u);
}

TEST_F(PostEffectFilterTest, AKeyWithoutConfigGivesTheScriptAnAbsentOne) {
  Write("pf.lua",
        RecordingScript("pf",
                        "function o:Initialize(layer, config) LOG('pf config ' .. tostring(config)) end\n"));
  ASSERT_TRUE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": "ress:pf.lua"}})")));
  // An absent config arrives as nil, not as an empty table, so scripts have to test for it before
  // indexing.
  EXPECT_TRUE(log.Contains("pf config nil"));
}

TEST_F(PostEffectFilterTest, ObjectsLackingAnOperationAndPathsLeadingOutAreRefused) {
  // Has Initialize and Update but neither SetShow nor the later operations. The refusal names the
  // missing operation.
  Write("half.lua", "return {Initialize = function() end, Update = function() end}\n");
  EXPECT_FALSE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": "ress:half.lua"}})")));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "has no SetShow"));
  // Three ways out of the package: climbing after the prefix, an absolute path, and a relative
  // path that enters a folder and climbs twice. The last one nets one level above the package:
  // sub, back to the package, then out.
  for (const char* script : {"ress:../x.lua", "/etc/passwd", "sub/../../x.lua"}) {
    SCOPED_TRACE(script);
    // Clearing keeps one path's message from satisfying the check for the next.
    log.Clear();
    EXPECT_FALSE(
        Loader().LoadConfig(Config(std::string(R"({"posteffectfilter": {"script": ")") + script + "\"}}")));
    // The text is the one a missing script gets, with the path as the package wrote it.
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, std::string("Can not load script file ") + script));
  }
  EXPECT_FALSE(Loader().Holding());
}

TEST_F(PostEffectFilterTest, APackageModuleNeverReplacesARuntimeModule) {
  // Shares the name of a runtime module but offers GetCamera only, so the presence of
  // GetLinkedTexture tells which of the two `require` returned.
  Write("tamrixutility/renderqueue.lua", "return {GetCamera = function() return 'the package' end}\n");
  Write("pf.lua",
        RecordingScript("pf",
                        "function o:Initialize() LOG('pf module ' .. "
                        "tostring(require('tamrixutility.renderqueue').GetLinkedTexture ~= nil)) end\n"));
  // Puts the package on the module search path, so its file could be found. Without this the test
  // would pass for lack of a rival.
  Host().PushSearchFolder(package.path().string());
  ASSERT_TRUE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": "ress:pf.lua"}})")));
  EXPECT_TRUE(log.Contains("pf module true"));
}

TEST_F(PostEffectFilterTest, ScriptsPlayPackageSoundsOnlyAndDrawQuadsAndDrawNumbers) {
  // The content is no audio, yet LoadSound is expected to answer true: the answer here does not
  // rest on decoding the clip.
  Write("a.mp3", "not really a clip");
  // low starts above and high below the range, so both must be moved by real draws. With even
  // odds, 200 draws miss 1 or 3 with a chance of about 1 in 10^35, so the check for both ends is
  // not flaky.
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

// A package's script asks the file service about files: it is answered for the package's and the
// runtime's folders, and told nothing of what lies elsewhere (an existing system file and a missing
// one answer alike).
TEST_F(PostEffectFilterTest, ScriptFileQueriesAnswerForThePackageAndTheRuntimeOnly) {
  // A second folder beside the package. The climbing path below relies on both having the same
  // parent.
  testing::TempDir outside;
  outside.Write("secret.txt", "secret");
  Write("data/inside.txt", "inside");
  // The link's name lies inside the package while its target does not, so a check of the path's
  // text alone would accept it.
  std::filesystem::create_symlink(outside / "secret.txt", package / "linked.txt");
  // Each line logs two answers, whether the file exists and whether PathAssembly gives a path.
  // Both are checked because either one could tell the script about a file elsewhere.
  Write("pf.lua", RecordingScript("pf", R"(function o:Initialize()
  local function say(what, path)
    LOG('pf ' .. what .. ' ' .. tostring(IFileSystem.isFileExist(path)) .. ' ' .. tostring(IFileSystem.PathAssembly(path) ~= nil))
  end
  say('prefixed', 'ress:data/inside.txt')
  say('full', ')" + (package / "data/inside.txt") +
                                            R"(')
  say('runtime', 'comm:documents/material/imageblit.material')
  say('system', '/etc/passwd')
  say('missing', '/nonexistent/file')
  say('outside', ')" + (outside / "secret.txt") +
                                            R"(')
  say('climb', ')" + (package / "../") + outside.path().filename().string() +
                                            R"(/secret.txt')
  say('prefixed climb', 'ress:../x')
  say('linked', 'ress:linked.txt')
  say('device', '/dev/zero')
end
)"));
  ASSERT_TRUE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": "ress:pf.lua"}})")));
  for (const char* line :
       {"pf prefixed true true", "pf full true true", "pf runtime true true", "pf system false false",
        "pf missing false false", "pf outside false false", "pf climb false false",
        "pf prefixed climb false false", "pf linked false false", "pf device false false"})
    EXPECT_TRUE(log.Contains(line)) << line;
}

// A script inside its budget that provokes one error a million times writes a few lines: the log
// writes the message a bounded number of times in the frame and then says how often it came.
TEST_F(PostEffectFilterTest, AScriptRepeatingAnErrorAMillionTimesWritesABoundedLog) {
  // ERROR writes to the log and does not raise, so the loop runs through and the script reaches
  // its last line.
  Write("pf.lua", RecordingScript("pf", R"(function o:Initialize()
  for i = 1, 1000000 do ERROR('pf the same refusal') end
  LOG('pf went on')
end
)"));
  ASSERT_TRUE(Loader().LoadConfig(Config(R"({"posteffectfilter": {"script": "ress:pf.lua"}})")));
  EXPECT_TRUE(log.Contains("pf went on")) << "the script ran to its end";
  // Counted before the frame ends, so the summary line, which holds the same text, is not among
  // them.
  EXPECT_EQ(log.Count("pf the same refusal"),
            static_cast<std::size_t>(corelib::ILogSystem::kRepeatsPerFrame));
  // Ending the frame is what writes the summary: one million less the lines already written.
  Runtime().Get<corelib::ILogSystem>().NextFrame();
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                           "pf the same refusal ... repeated " +
                               std::to_string(1000000 - corelib::ILogSystem::kRepeatsPerFrame) + " times"));
  // Bounds everything logged, so the repeats cannot come back under another wording.
  EXPECT_LT(log.Lines().size(), 200u);
}

// A package's posteffectfilter config of 64 entries loads, one of 65 is refused with its bound.
TEST_F(PostEffectFilterTest, AConfigOfMoreEntriesThanTheBoundIsRefused) {
  Write("pf.lua", RecordingScript("pf"));
  // Builds a config list of the given length, with a comma before each entry but the first.
  const auto config = [](int entries) {
    std::string list;
    for (int i = 0; i < entries; ++i)
      list += std::string(i ? ", " : "") + R"({"effect": "blur", "strength": 1})";
    return R"({"posteffectfilter": {"script": "ress:pf.lua", "config": [)" + list + "]}}";
  };
  EXPECT_TRUE(Loader().LoadConfig(Config(config(static_cast<int>(PostEffectFilterLoader::kMostEntries)))));
  // Releasing and clearing leave the log empty, so the later check for Initialize can only concern
  // the refused load.
  EXPECT_TRUE(Loader().ReleaseResource());
  log.Clear();
  EXPECT_FALSE(
      Loader().LoadConfig(Config(config(static_cast<int>(PostEffectFilterLoader::kMostEntries) + 1))));
  // The 65 and 64 are written out here while the configs are built from kMostEntries, so changing
  // the constant means changing this text too.
  EXPECT_TRUE(log.Contains(
      corelib::LogLevel::Error,
      "posteffectfilter:LoadConfig: the config holds 65 entries, more than the 64 a filter takes"));
  EXPECT_FALSE(log.Contains("pf Initialize")) << "the script is not run";
}

// A script that asks one camera for 100,000 post effects is given the camera's bound and goes on at
// once; the camera holds no more than the bound.
TEST_F(PostEffectFilterTest, AScriptAskingForAHundredThousandPostEffectsGetsTheBound) {
  // The queue needs a main camera and an activated layer before the script can ask for the layer's
  // camera by name.
  auto main = std::make_shared<render::CameraNode>();
  main->CreateRealCameraProjection(0.01f, 20.0f);
  auto& queue = Runtime().Get<render::RenderQueue>();
  queue.Initialize(main);
  ASSERT_TRUE(queue.Activate("Output"));
  // The calls beyond the bound must not raise, or the script would never reach its last line.
  Write("pf.lua", RecordingScript("pf", R"(function o:Initialize(layer)
  local camera = require('tamrixutility.renderqueue').GetCamera(layer)
  for i = 1, 100000 do camera:CreatePostEffect() end
  LOG('pf went on')
end
)"));
  // Loader() is tied to the layer Stylish, so this test makes its own loader for Output, the layer
  // activated above.
  auto loader = std::make_unique<PostEffectFilterLoader>(Runtime());
  loader->Initialize(Layer("Output"));
  // The time limit catches a refusal that is correct but slow when repeated. The assertion inside
  // returns from the lambda only.
  glimmora::testing::FinishWithin(std::chrono::seconds(120), [&] {
    ASSERT_TRUE(loader->LoadConfig(Config(R"({"posteffectfilter": {"script": "ress:pf.lua"}})")));
  });
  EXPECT_TRUE(log.Contains("pf went on"));
  // Equality also shows that the effects up to the bound were really created.
  EXPECT_EQ(queue.GetCamera(render::LayerId("Output"))->camera->PostEffects().size(),
            tamrixcore::CameraComponent::kMostPostEffects);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "a camera takes at most 64 post effects"));
  loader.reset();
}

class OmbreaVfxTest : public LoaderTest {
 protected:
  // Works as in the fixture above: one loader for each test, made on first use, here for the layer
  // Output.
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
  // The number tells how far the load came: 1 the config file is not there, 2 it lacks the
  // ombreavfx key, 3 the key names no script, 4 the named script cannot be loaded.
  const Case cases[] = {
      {nullptr, "ombreavfx:LoadConfig failed 1"},
      {R"({"filter": {}})", "ombreavfx:LoadConfig failed 2"},
      {R"({"ombreavfx": {"config": {}}})", "ombreavfx:LoadConfig failed 3"},
      {R"({"ombreavfx": {"script": "ress:none.lua"}})", "ombreavfx:LoadConfig failed 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    log.Clear();
    // A null config leads to a path in a folder that was not written.
    const std::string path = c.config ? Config(c.config) : package / "missing/config.json";
    EXPECT_FALSE(Loader().LoadConfig(path));
    // The level matters as much as the text: these refusals are logged as information, where the
    // other loader reports an error.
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
  // Two releases, one Exit: the first already let go of the script.
  EXPECT_EQ(log.Count("fx Exit"), 1u);

  // A built-in script: the runtime's own object, found by its prefixed path with or without ".lua".
  int initialized = 0;
  // Registered without the extension and loaded below with it, so the lookup has to drop ".lua".
  // The counter shows that the object made here is the one that ran.
  Runtime().Get<BuiltinScripts>().Register("scrs:ombreavfx/testmain", [&initialized](runtime::Runtime&) {
    value::TablePtr object = value::Table::Make();
    // Initialize is the object's sole operation, and the load is still expected to succeed.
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
    // Checked on its own, so a missing registration is told apart from a script that fails to
    // load.
    EXPECT_FALSE(Runtime().Get<BuiltinScripts>().Find(std::string("scrs:ombreavfx/") + name).empty());
    // The render queue of this runtime has no cameras: the effect stays inert and the load succeeds.
    ASSERT_TRUE(Loader().LoadConfig(
        Config(std::string(R"({"ombreavfx": {"script": "scrs:ombreavfx/)") + name + R"(", "config": {}}})")));
    EXPECT_TRUE(Loader().Holding());
    // With no camera to draw on, updating and hiding must still be harmless.
    Loader().Update(0.03);
    Loader().SetShow(false);
    // Each round ends with a release, so the next name starts from an empty loader.
    EXPECT_TRUE(Loader().ReleaseResource());
  }
}

}  // namespace
}  // namespace glimmora::filter
