// The built-in filter packages as the composed runtime's filter loader reaches them: a package naming
// one of the shipped main scripts (by name, the dolly zoom by its marker) gets the runtime's own
// object, which initialises, updates and exits; and every package's post-effect script is there.
#include <gtest/gtest.h>

#include "../loader_fixture.h"
#include "filter/builtin_scripts.h"
#include "filter/filter_loader.h"

namespace glimmora::filter {
namespace {

class BuiltinPackagesTest : public LoaderTest {};

TEST_F(BuiltinPackagesTest, TheShippedScriptsAreTheRuntimesOwn) {
  const BuiltinScripts& scripts = Runtime().Get<BuiltinScripts>();
  for (const char* path :
       {"docs:filter/dramatic/filter/dollymain", "docs:filter/dramatic/filter/resource/dolly",
        "docs:filter/tuijing1/filter/dollymain", "docs:filter/tuijing1/filter/resource/dolly",
        "docs:filter/tuijing2/filter/dollymain", "docs:filter/tuijing2/filter/resource/dolly",
        "docs:filter/tuijingmouth/filter/dollymain", "docs:filter/tuijingmouth/filter/resource/dolly",
        "docs:filter/halfcolor/filter/spiltscreenmain", "docs:filter/halfcolor/filter/resource/halfcolor",
        "docs:filter/historicalrgb/filter/historicalrgbmain",
        "docs:filter/historicalrgb/filter/resource/historicalrgb", "docs:filter/ripple/filter/ripplemain",
        "docs:filter/ripple/filter/resource/ripple"}) {
    EXPECT_EQ(scripts.Find(std::string(path) + ".lua"), path);
    // The full path a main script resolves its resource folder to finds it too.
    EXPECT_EQ(scripts.Find(Files().PathAssembly(path).value()), path);
  }
}

TEST_F(BuiltinPackagesTest, APackageNamingAShippedMainScriptRunsTheRuntimesCopy) {
  struct Case {
    const char* mainscript;
    const char* marker;  // empty: none
  };
  const Case cases[] = {{"filter/dollymain.lua", "dramadolly.shader"},
                        {"filter/dollymain.lua", "dolly.shader"},
                        {"filter/dollymain.lua", "lurdolly.shader"},
                        {"filter/dollymain.lua", "zepdolly.shader"},
                        {"filter/spiltscreenmain.lua", ""},
                        {"filter/historicalrgbmain.lua", ""},
                        {"filter/ripplemain.lua", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mainscript) + " " + c.marker);
    testing::TempDir folder;
    if (*c.marker) folder.Write(std::string("filter/resource/material/") + c.marker, "// marker\n");
    const std::string config =
        folder.Write("config.json", std::string(R"({"filter": {"mainscript": ")") + c.mainscript +
                                        R"(", "Sound": {"SoundA": "a.wav", "SoundB": "b.wav"}}})");
    FilterLoader loader(Runtime());
    loader.Initialize(Layer("Output"));
    // No script file lies under docs:filter: a load that answers true ran the runtime's object.
    ASSERT_TRUE(loader.LoadConfig(config));
    EXPECT_EQ(loader.LoadedScripts(), 1u);
    loader.Update(0.05);
    loader.OnRecordStart();
    EXPECT_TRUE(loader.ReleaseResource());
    EXPECT_EQ(loader.LoadedScripts(), 0u);
  }
}

}  // namespace
}  // namespace glimmora::filter
