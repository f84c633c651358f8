/*
 * Checks how a material's text is rewritten for saving, first on plain strings and then on files.
 * WithParameters puts values into the first define, AnchoredIncludes completes relative includes,
 * and ParameterNumbers spells a value as the numbers the text holds. The last test goes through
 * the Lua modules mattool and mat, and its steps depend on their order: each save relies on the
 * file and shader path left by the step before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor_scene_fixture.h"
#include "editorscripts/material_tool.h"
#include "platform/material_text/material_definition.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::editorscripts {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that line ends are compared as they are on disk; a file that cannot be opened
// gives an empty string.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A printf format with one %s, the place of the first define's parameters. The second define also
// has a GLOW, so a value written into the wrong define would show.
constexpr const char* kDefine =
    "#include \"lib.shader\"\n"
    "#MATERIAL_DEFINE Base\n"
    "VERTEX_SHADER = { \"V\" }\n"
    "FRAGMENT_SHADER = { \"F\" }\n"
    "%s"
    "#END_DEFINE\n"
    "#MATERIAL_DEFINE Second\n"
    "VERTEX_SHADER = { \"V\" }\n"
    "FRAGMENT_SHADER = { \"F\" }\n"
    "PARAMETERS = { GLOW = 9 }\n"
    "#END_DEFINE\n";

// The filled template must stay below 1024 bytes, since snprintf cuts off the rest.
std::string MaterialWith(const std::string& parameters) {
  char text[1024];
  std::snprintf(text, sizeof text, kDefine, parameters.c_str());
  return text;
}

TEST(MaterialText, TheFirstDefinesParametersTakeTheValuesAndTheTextStillParses) {
  struct Case {
    const char* what;
    std::string parameters;  // the first define's block
    std::vector<std::pair<std::string, std::string>> numbers;
    std::vector<std::string> expect;  // the parsed first define's items, "NAME=numbers"
  };
  // In the second case the values come as LEVEL, TINT, SIZE, yet the result keeps the file's
  // order, TINT then LEVEL, with the new SIZE last. TEX yields no entry among the parsed defaults,
  // so the expected list leaves it out.
  const Case cases[] = {
      {"an item replaced on its line", "PARAMETERS = { GLOW = 1 }\n", {{"GLOW", "0.5"}}, {"GLOW=0.5"}},
      {"items over lines, a range kept, a texture kept, a new one added",
       "PARAMETERS = {\n  TINT = 1 1 1 1,\n  LEVEL = RANGE 0 2 1\n  TEX = TEXTURE2D\n}\n",
       {{"LEVEL", "1.5"}, {"TINT", "0 0.5 1 1"}, {"SIZE", "2 3"}},
       {"TINT=0 0.5 1 1", "LEVEL=1.5", "SIZE=2 3"}},
      {"no block: one is added", "", {{"GLOW", "3"}}, {"GLOW=3"}},
      {"nothing to set", "PARAMETERS = { GLOW = 1 }\n", {}, {"GLOW=1"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string written = WithParameters(MaterialWith(k.parameters), k.numbers);
    const std::optional<material_text::MaterialDefinition> parsed =
        material_text::ParseMaterial(written, k.what);
    ASSERT_TRUE(parsed) << written;
    ASSERT_EQ(parsed->defines.size(), 2u);
    std::vector<std::string> got;
    for (const auto& [name, value] : parsed->defines[0].defaults) {
      // A default of another type leaves this empty, so it would appear as a bare "NAME=" and fail
      // the comparison. The floats used, such as 0.5 and 1.5, are exact in binary, so widening
      // them changes no digit.
      std::string numbers;
      std::visit(
          [&numbers](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, float>) numbers = ParameterNumbers(value::Num(v)).value_or("?");
            if constexpr (std::is_same_v<V, maths::vector2> || std::is_same_v<V, maths::vector4>)
              numbers = ParameterNumbers(value::Value(v)).value_or("?");
          },
          value);
      got.push_back(name + "=" + numbers);
    }
    EXPECT_EQ(got, k.expect) << written;
    EXPECT_NE(written.find("PARAMETERS = { GLOW = 9 }"), std::string::npos) << "the second define as it was";
  }
  EXPECT_EQ(WithParameters("no define here", {{"A", "1"}}), "no define here");
}

TEST(MaterialText, RelativeIncludesAreAnchoredToTheShaderMaterialsFolder) {
  // Only the first include changes: the second already names a root, comm:, and the third line is
  // a comment. The folder passed below ends in a slash, which joins it to the file name.
  const std::string text = "#include \"lib.shader\"\n#include \"comm:x/y.shader\"\n  // #include kept\n";
  EXPECT_EQ(AnchoredIncludes(text, "proj:shading/"),
            "#include \"proj:shading/lib.shader\"\n#include \"comm:x/y.shader\"\n  // #include kept\n");
}

TEST(MaterialText, ParameterValuesWrittenAsNumbers) {
  EXPECT_EQ(ParameterNumbers(value::Num(0.25)), "0.25");
  EXPECT_EQ(ParameterNumbers(value::Value(maths::vector1{2.0f})), "2");
  EXPECT_EQ(ParameterNumbers(value::Value(maths::vector3(1.0f, 2.0f, 3.0f))), "1 2 3");
  EXPECT_EQ(ParameterNumbers(value::Value(maths::Color{1.0f, 0.5f, 0.0f, 1.0f})), "1 0.5 0 1");
  // 0.9f widened to double is about 0.89999998, so printing it at double precision would give a
  // longer text than 0.9.
  EXPECT_EQ(ParameterNumbers(value::Value(maths::Color{0.9f, 0.3f, 0.1f, 1.0f})), "0.9 0.3 0.1 1")
      << "float components in their own shortest form";
  EXPECT_FALSE(ParameterNumbers(value::Value("text")));
}

using MaterialScripts = EditorScene;

TEST_F(MaterialScripts, CreateMatWritesTheStartingMaterialOnceAndSaveOneMatWritesTheEntitysValues) {
  const value::Value created = Run(R"lua(
    local mattool = require("mattool")
    return {first = mattool.CreateMat("proj:mat/skin.material"), again = mattool:CreateMat("proj:mat/skin.material"),
            outside = mattool.CreateMat("/tmp/outside.material")})lua");
  const value::Table* t = created.tablePointer();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->get("first"), value::Bool(true));
  EXPECT_EQ(t->get("again"), value::Bool(false)) << "the file there is kept";
  EXPECT_EQ(t->get("outside"), value::Bool(false));
  const fs::path file = dir_.path() / "mat/skin.material";
  EXPECT_EQ(Read(file), kNewMaterialText);
  EXPECT_TRUE(material_text::ParseMaterial(kNewMaterialText, "new"));

  dir_.Write("shading/base.material", MaterialWith("PARAMETERS = { GLOW = 1, TINT = 1 1 1 1 }\n"));
  auto entity = std::make_shared<tamrixcore::MaterialEntity>();
  entity->PushMetadata(std::make_shared<tamrixcore::PathMetadata>("proj:mat/skin.material"));
  entity->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  entity->CreateResource();
  ASSERT_EQ(entity->GetPath(), "proj:mat/skin.material");
  host().SetGlobal("entity", value::Value(entity));
  // The base lies in shading/ and the saved file in mat/, so a relative lib.shader would no longer
  // point beside the base; the saved include therefore carries the base's folder.
  EXPECT_EQ(Run("return require('mat').SaveOneMat(entity, 'proj:shading/base.material')"), value::Bool(true));
  EXPECT_EQ(entity->GetShaderPath(), "proj:shading/base.material");
  const std::string first = Read(file);
  EXPECT_NE(first.find("#include \"proj:shading/lib.shader\""), std::string::npos) << first;
  EXPECT_NE(first.find("GLOW = 1"), std::string::npos) << first;

  entity->SetParameter("GLOW", value::Num(0.5));
  entity->SetParameter("TINT", value::Value(maths::vector4(1.0f, 0.0f, 0.0f, 1.0f)));
  // No shader is passed this time: the path set by the first save supplies the base, and the
  // entity's values replace its GLOW = 1 and TINT = 1 1 1 1.
  EXPECT_EQ(Run("return require('mat'):SaveOneMat(entity)"), value::Bool(true)) << "with its shader path";
  const std::optional<material_text::MaterialDefinition> saved =
      material_text::ParseMaterial(Read(file), "saved");
  ASSERT_TRUE(saved);
  // The defaults come in the base's order, GLOW then TINT, which the indexes below depend on;
  // std::get throws if a parsed type differs.
  ASSERT_EQ(saved->defines[0].defaults.size(), 2u);
  EXPECT_EQ(std::get<float>(saved->defines[0].defaults[0].second), 0.5f);
  EXPECT_EQ(std::get<maths::vector4>(saved->defines[0].defaults[1].second),
            maths::vector4(1.0f, 0.0f, 0.0f, 1.0f));

  auto fromText = std::make_shared<tamrixcore::MaterialEntity>();
  host().SetGlobal("entity", value::Value(fromText));
  EXPECT_EQ(Run("return require('mat').SaveOneMat(entity)"), value::Bool(false))
      << "a material without a file";
}

}  // namespace
}  // namespace glimmora::editorscripts
