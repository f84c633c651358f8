// The scene description reader: which objects form entries, what each entry collects, the sub-mesh
// keys, and when a reflection record (with or without the extra lighting) is kept.
#include "sticker/model3d/metascene.h"

#include <gtest/gtest.h>

#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker::model3d {
namespace {

// A game object drawing `submesh` with the colour map "<submesh>.png", and its children.
std::string Object(const std::string& name, const std::string& submesh, const std::string& children = "") {
  // Children are indexes into the gameobject array, not nested objects. An empty submesh leaves
  // the renderer out, and empty children leave the list out. Object("hat", "hat:0", "3") draws
  // sub-mesh hat:0 with hat:0.png and has object 3 as its child.
  std::string text = R"({"name": ")" + name + "\"";
  if (!submesh.empty())
    text += R"(, "meshrenderer": {"mesh": "body.msh", "submesh": ")" + submesh +
            R"(", "materialdef": {"diffusemap": ")" + submesh + R"(.png"}})";
  if (!children.empty()) text += R"(, "children": [)" + children + "]";
  return text + "}";
}

class MetasceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parameters.folder = folder.path().string();
    // The one scene file these tests put on disk. A reflection record needs its map to exist,
    // while colour maps are recorded regardless.
    folder.Write("_metascene/shine.png", "png");
  }
  bool Parse(const std::string& objects) {
    return reader.ParseConfig3(core::LoadJsonString(value::Value(R"({"gameobject": [)" + objects + "]}")),
                               parameters, {});
  }
  std::string InScene(const std::string& file) const { return folder / ("_metascene/" + file); }
  // An unknown name and an entry without textures both give an empty list, so tests that must tell
  // them apart ask GetSubMeshAndTex directly.
  std::vector<std::string> Keys(const std::string& name) const {
    std::vector<std::string> keys;
    if (auto maps = reader.GetSubMeshAndTex(name))
      for (const auto& [key, path] : maps->textures) keys.push_back(key);
    return keys;
  }

  ::glimmora::testing::TempDir folder;
  ParseParameters parameters;
  metascene reader{runtime::Current().Get<corelib::IFileSystem>()};
};

// Objects are taken in array order, and one already taken is not taken again. So hat at 1 absorbs
// brim at 3 before brim's own turn, while button at 2 is already an entry when coat at 4 lists it
// as a child.
TEST_F(MetasceneTest, EntriesAreTopLevelObjectsCollectingTheirDescendantsDepthFirst) {
  // 0 root (never visited, its renderer ignored); 1 hat with its child 3 brim; 2 button, which
  // stands before its parent 4 coat.
  ASSERT_TRUE(Parse(Object("root", "rootmesh", "1, 4") + "," + Object("hat", "hat:0", "3") + "," +
                    Object("button", "button") + "," + Object("brim", "brim") + "," +
                    Object("coat", "coat", "2")));
  // The colon in the sub-mesh name hat:0 becomes an underscore in the key; the file path checked
  // below keeps the colon.
  EXPECT_EQ(Keys("hat"), (std::vector<std::string>{"brim", "hat_0"}));
  EXPECT_FALSE(reader.GetSubMeshAndTex("brim"));                    // taken by the earlier hat
  EXPECT_EQ(Keys("button"), (std::vector<std::string>{"button"}));  // before its parent: its own entry
  EXPECT_EQ(Keys("coat"), (std::vector<std::string>{"coat"}));      // ... which the parent lacks
  EXPECT_FALSE(reader.GetSubMeshAndTex("root"));
  EXPECT_EQ(reader.GetSubMeshAndTex("hat")->textures.at("hat_0"), InScene("hat:0.png"));
}

TEST_F(MetasceneTest, ReflectionRecordsNeedAnExistingMapAndTheShaderForExtraLighting) {
  struct Case {
    const char* name;
    std::string material;
    bool reflection;
    bool specshader;
  };
  const std::string maps = R"("emissivemap": "glow.png", "bumpmap": "bump.png", "reflectionfactor": 0.4)";
  const std::string shader = std::string(R"("shader": ")") + std::string(kExtraLightingOpaqueShader) + "\"";
  // The record depends on the reflection map alone, which must be named and exist. The shader id
  // decides whether the emissive and bump paths are added, and these are kept although glow.png
  // and bump.png are not on disk.
  for (const Case& c : {
           Case{"an empty reflection map", R"("reflectionmap": "", "reflectionfactor": 0.7)", false, false},
           Case{"another shader id", R"("reflectionmap": "shine.png", "shader": "lit", )" + maps, true,
                false},
           Case{"the extra-lighting shader", R"("reflectionmap": "shine.png", )" + shader + ", " + maps, true,
                true},
           Case{"a missing reflection file", R"("reflectionmap": "gone.png", )" + shader + ", " + maps, false,
                false},
       }) {
    SCOPED_TRACE(c.name);
    // A fresh reader for each case, so that the gem entry of the case before cannot answer for
    // this one.
    reader = metascene(runtime::Current().Get<corelib::IFileSystem>());
    const std::string object = R"({"name": "gem", "skinnedmeshrenderer": {"skinnedmesh": "gem.msh", "submesh":
        "gem", "materialdef": {"diffusemap": "gem.png", )" +
                               c.material + "}}}";
    ASSERT_TRUE(Parse(R"({"name": "root"}, )" + object));
    const auto found = reader.GetSubMeshAndTex("gem");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->textures.at("gem"), InScene("gem.png"));  // recorded whether or not it exists
    ASSERT_EQ(found->reflections.contains("gem"), c.reflection);
    if (!c.reflection) continue;
    const ReflectionRecord& record = found->reflections.at("gem");
    EXPECT_EQ(record.tex, InScene("shine.png"));
    EXPECT_DOUBLE_EQ(record.value, 0.4);
    ASSERT_EQ(record.specshader.has_value(), c.specshader);
    if (c.specshader) {
      EXPECT_EQ(record.specshader->emissive, InScene("glow.png"));
      EXPECT_EQ(record.specshader->bump, InScene("bump.png"));
    }
  }
}

TEST_F(MetasceneTest, ALaterRendererOfTheSameKeyReplacesTheEarlierAndLongChainsAreRead) {
  // hat -> [brim, band], brim -> [band]: band is read once, under brim, before hat's own second child.
  std::string objects = R"({"name": "root"}, )" + Object("hat", "hat", "2, 3") + ", " +
                        Object("brim", "x", "3") +
                        R"(, {"name": "band", "meshrenderer": {"mesh": "b.msh", "submesh": "x", "materialdef":
                            {"diffusemap": "band.png"}}})";
  constexpr int kChain = 20000;  // a chain of children far deeper than a call stack holds
  // The links fill indexes 4 to 20003, each naming the next as its child. The last one names
  // 20004, past the end of the array; the parse still succeeds, and link4 collects 20000 textures,
  // one for each link.
  for (int i = 4; i < 4 + kChain; ++i)
    objects += ", " + Object("link" + std::to_string(i), "link" + std::to_string(i), std::to_string(i + 1));
  ASSERT_TRUE(Parse(objects));
  const auto hat = reader.GetSubMeshAndTex("hat");
  ASSERT_TRUE(hat);
  // brim and band share the key x: brim is read first and stores x.png, then band overwrites it
  // with band.png.
  EXPECT_EQ(hat->textures.at("x"), InScene("band.png"));
  EXPECT_EQ(reader.GetSubMeshAndTex("link4")->textures.size(), static_cast<std::size_t>(kChain));
}

TEST_F(MetasceneTest, ADescriptionWithoutObjectsIsRefusedAndAnswersNothing) {
  corelib::LogCapture log;
  // A null value and a table without gameobject are refused alike, with one message each, hence
  // the count of 2.
  EXPECT_FALSE(reader.ParseConfig3(value::Value(), parameters, {"hat"}));
  EXPECT_FALSE(
      reader.ParseConfig3(core::LoadJsonString(value::Value(R"({"objects": []})")), parameters, {"hat"}));
  EXPECT_EQ(log.Count("metascene:ParseConfig3PARSE ERROR"), 2u);
  EXPECT_FALSE(reader.GetSubMeshAndTex("hat"));
}

TEST_F(MetasceneTest, SceneFilesLeadingOutOfThePackageAreRefused) {
  corelib::LogCapture log;
  // The parse succeeds and hat still gets its entry: a refused path costs that one texture, not
  // the whole description.
  ASSERT_TRUE(Parse(R"({"name": "root"}, )" + Object("hat", "../../../etc/passwd")));
  EXPECT_TRUE(reader.GetSubMeshAndTex("hat")->textures.empty());
  EXPECT_TRUE(log.Contains("leads out of the package folder"));
}

}  // namespace
}  // namespace glimmora::sticker::model3d
