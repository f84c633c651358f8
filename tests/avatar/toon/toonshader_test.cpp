// The material builder: the material texts of the toon types byte for byte, pass blocks and their
// replacing stage lists, property values by kind and their records, and the sharing of types (not of
// builders or textures).
#include <gtest/gtest.h>

#include <string>

#include "avatar/toon/toonshader.h"
#include "avatar/toon/toontype/toon_types.h"
#include "runtime/runtime.h"
#include "toon_fixture.h"
#include "value/error.h"
#include "value/table.h"

namespace glimmora::avatar::toon {
namespace {

// The eleven include lines every toon material opens with, written out as the material expects them.
std::string Common() {
  // The order of the names counts, since the result is compared as one string with the builder's
  // include text.
  std::string text;
  for (const char* library : {"surfacelighting", "directionlight", "ambientlight", "coordinate", "pointlight",
                              "spotlight", "transform", "sampling", "outputs", "linerdepth", "packagedepth"})
    text += std::string("#include \"comm:documents/material/shaders/") + library + ".shader\"\n";
  return text;
}

// Twelve includes, an empty line, then the output switch. The tests use it both as the opening of
// a whole text and alone, against the builder's strInclude.
const std::string kHairInclude =
    Common() + "#include \"comm:documents/material/shaders/charahair.shader\"\n\n#OUTPUT TRUE\n";

// Writes one expected hair-lit block. Only the name, the colour mask and the culling word vary;
// the queue, blending, depth and stages are fixed, so it fits opaque hair-lit types alone. Tabs,
// the spaces before the stage lists and the line holding a single tab are part of the comparison.
std::string Block(const char* name, const char* mask, const char* cull) {
  return std::string("#LIGHTING_DIRECTION_FORWARD_SINGLE \t\t") + name + "\n" + "#MATERIAL_DEFINE " + name +
         "\n" + "\tRENDER_QUEUE = OPAQUE\n" + "\tCOLOR_MASK = " + mask + "\n" +
         "\tALPAH_MODE ={ ALPAH_OFF, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE }\n" + "\tDRAW_MODE =  { " +
         cull + ", DEPTH_MASK_ON, DEPTH_TEST_ON, DEPTH_FUNCTION_LEQUAL }\n" +
         "\tSTENCIL_MODE = {STENCIL_OFF}\n" + "\t\n" + "\tVERTEX_SHADER = \n" +
         "    "
         "{\"Base2DCoordinate\",\"TransfromWorldPosition\",\"DirectionLightVertex\",\"CharaHairVertexDir\","
         "\"VertexOutput\"}\n" +
         "\tFRAGMENT_SHADER = \n" + "    {\"CharaHairSimpleFragment\",\"FragmentOutput\"}\n" +
         "#END_DEFINE\n" + "\n";
}

// Gives null both for a value without a handle and for a handle that is no texture, so one
// ASSERT_TRUE by the caller covers both.
tamrixcore::TexturePtr TextureOf(const value::Value& v) {
  return std::dynamic_pointer_cast<tamrixcore::TextureEntity>(v.asHandle());
}

// Offers two ways to a builder: Built takes a registered surface type by name, while ShaderType
// and Property make small tables by hand, so that a test can control each string.
class ToonShader : public ToonTest {
 protected:
  ToonTypes& Types() { return runtime::Current().Get<ToonTypes>(); }
  // Passes the type's two members on as they are. A type without a "Shader" or "Properties" member
  // therefore reaches Parse as absent values, which the test with "chara_hada" relies on.
  toonshader Built(const std::string& type) {
    toonshader builder(Materials());
    const value::TablePtr table = Types().Get(type);
    builder.Parse(table->rawget("Shader"), table->rawget("Properties"));
    return builder;
  }
  // A shader type of its own: {Shader = {IncludeStr, RenderPaths = {one description a name}}}.
  static value::Value ShaderType(const std::vector<const char*>& names) {
    value::Values paths;
    for (const char* name : names) {
      value::TablePtr path = value::Table::Make();
      // Each of these fields gets the text key-name, such as "trasnparentStr-First", so a test can
      // see which field of which path landed where in the block. The keys must be spelt as the
      // builder reads them.
      for (const char* key : {"renderPathName", "trasnparentStr", "colorModeStr", "alphaModeStr",
                              "drawModeStr", "stencilModeStr"})
        path->rawset(key, value::Value(std::string(key) + "-" + name));
      // The bare name, because it becomes the define's name: "First" gives "#MATERIAL_DEFINE
      // First".
      path->rawset("renderName", value::Value(name));
      // The stage lists are the same for every path, so a list that differs in a block can only
      // come from a replacement.
      path->rawset("vertexShaderStr", value::Value("{\"V\"}"));
      path->rawset("fragShaderStr", value::Value("{\"F\"}"));
      paths.push_back(value::Value(path));
    }
    value::TablePtr shader = value::Table::Make();
    shader->rawset("IncludeStr", value::Value("#include \"x.shader\"\n"));
    shader->rawset("RenderPaths", value::Value(value::Table::List(paths)));
    value::TablePtr type = value::Table::Make();
    type->rawset("Shader", value::Value(shader));
    return value::Value(type);
  }
  // A property is a list of three: slot name at 1, kind at 2, stored value at 3. The tests on the
  // real tables read them by the same positions.
  static value::Value Property(const char* slot, const char* kind, value::Value stored) {
    return value::Value(value::Table::List({value::Value(slot), value::Value(kind), std::move(stored)}));
  }
};

TEST_F(ToonShader, HairAndBodyMaterialTextsAreWrittenByteForByte) {
  struct Case {
    const char* type;
    std::string text;
  } cases[] = {
      {"hair", kHairInclude + Block("SimpleDirectionHairDs", "COLOR_RGB", "CULL_FACE_OFF")},
      {"body", kHairInclude + Block("SimpleDirectionFuKuDs", "COLOR_RGBA", "CULL_FACE_OFF")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::optional<std::string> text = Built(c.type).GetMatSrc();
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, c.text);
  }
}

TEST_F(ToonShader, RenderPathsGiveBlocksInListOrderAfterOneIncludeText) {
  toonshader builder(Materials());
  builder.Parse(ShaderType({"First", "Second"}), value::Value());
  ASSERT_EQ(builder.renderstr.size(), 2u);
  // A missing text becomes an empty one, on which the next check fails, instead of an empty
  // optional being dereferenced.
  const std::string text = builder.GetMatSrc().value_or("");
  // With position 0 rfind can match only at the very start, so this asks whether the text begins
  // with the include.
  EXPECT_EQ(text.rfind("#include", 0), 0u);
  // The search starts at 1 to step over the include at 0 and finds any second one.
  EXPECT_EQ(text.find("#include", 1), std::string::npos) << "one include text";
  const auto first = text.find("#MATERIAL_DEFINE First\n"), second = text.find("#MATERIAL_DEFINE Second\n");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_EQ(text, "#include \"x.shader\"\n" + builder.renderstr[0] + builder.renderstr[1]);
  EXPECT_NE(builder.renderstr[0].find("\tRENDER_QUEUE = trasnparentStr-First\n"), std::string::npos);
  // The path name follows "#" as the keyword of the lighting line, then a space, two tabs and the
  // define's name.
  EXPECT_NE(builder.renderstr[1].find("#renderPathName-Second \t\tSecond\n"), std::string::npos);
}

TEST_F(ToonShader, AReplacingStageListStandsInTheBlocksBuiltAfterItOnly) {
  toonshader before(Materials());
  // Both lists are set before Parse because Parse is where the blocks are written; a list set
  // later finds them finished.
  before.SetVertexShaderStr("{\"Replaced\"}");
  before.SetFragShaderStr("{\"ReplacedToo\"}");
  before.Parse(ShaderType({"A", "B"}), value::Value());
  for (const std::string& block : before.renderstr) {
    EXPECT_NE(block.find("\tVERTEX_SHADER = \n    {\"Replaced\"}\n"), std::string::npos) << block;
    EXPECT_NE(block.find("\tFRAGMENT_SHADER = \n    {\"ReplacedToo\"}\n"), std::string::npos) << block;
  }
  toonshader after(Materials());
  after.Parse(ShaderType({"A", "B"}), value::Value());
  // A copy, not a reference: a reference would compare the blocks with themselves and miss a
  // change.
  const auto built = after.renderstr;
  after.SetVertexShaderStr("{\"Replaced\"}");
  EXPECT_EQ(after.renderstr, built);
  EXPECT_EQ(after.GetVertexShaderStr(), std::optional<std::string>("{\"Replaced\"}"));
  // The getter answers only a replacement. None was set for the fragment stages, so it is empty
  // although the blocks carry the described list {"F"}.
  EXPECT_FALSE(after.GetFragShaderStr());
}

TEST_F(ToonShader, StoredValuesTurnIntoValuesByKind) {
  // A "vec1" may be stored as a plain number or as a list, whose first element is taken: {20}
  // gives 20.
  const value::Value list20 = value::Value(value::Table::List({value::Value::number(20)}));
  // 1, 0.5 and 0 are exact in both double and float, so the vectors can be compared for equality
  // below.
  const value::Value four =
      value::Value(value::Table::List({value::Value::number(1), value::Value::number(0.5),
                                       value::Value::number(0), value::Value::number(1)}));
  struct Case {
    const char* name;
    const char* kind;
    value::Value stored;
    value::Value wanted;  // absent: no value
  } cases[] = {
      {"vec1 from a number", "vec1", value::Value::number(0.3), value::Value(maths::vector1{0.3f})},
      {"vec1 from a list", "vec1", list20, value::Value(maths::vector1{20.0f})},
      {"color", "color", four, value::Value(maths::vector4(1, 0.5f, 0, 1))},
      {"vec4", "vec4", four, value::Value(maths::vector4(1, 0.5f, 0, 1))},
      {"another kind", "mat4", four, value::Value()},
      {"vec1 from a text", "vec1", value::Value("3"), value::Value()},
      {"an image that is not there", "2d", value::Value("comm:documents/tex/cartoon/none.tga"),
       value::Value()},
      {"no image path", "2d", value::Value(), value::Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const value::Value got = toonshader::GetValByType(c.kind, c.stored);
    // For the rows that want no value this is the whole check, as both casts of an absent value
    // give null and the two blocks below are skipped.
    EXPECT_EQ(got.isAbsent(), c.wanted.isAbsent());
    if (const auto* v = c.wanted.as<maths::vector1>()) {
      ASSERT_TRUE(got.as<maths::vector1>());
      EXPECT_FLOAT_EQ(got.as<maths::vector1>()->x, v->x);
    }
    if (const auto* v = c.wanted.as<maths::vector4>()) {
      ASSERT_TRUE(got.as<maths::vector4>());
      EXPECT_EQ(*got.as<maths::vector4>(), *v);
    }
  }
  // The counterpart of the missing image above: a file that exists gives a texture, and one that
  // is ready at once.
  const tamrixcore::TexturePtr image = toonshader::CreateTex("comm:documents/tex/cartoon/hair_01.tga");
  ASSERT_TRUE(image) << "a TGA image";
  EXPECT_TRUE(image->isReady());
}

TEST_F(ToonShader, APropertyNamedTwiceKeepsTheLaterRecordOnItsSlot) {
  toonshader builder(Materials());
  // Only the red part varies, so x alone tells which record was kept: 0.25 for the first, 0.75 for
  // the second.
  const auto color = [](float r) {
    return value::Value(value::Table::List({value::Value::number(r), value::Value::number(0),
                                            value::Value::number(0), value::Value::number(1)}));
  };
  builder.AddProperties(value::Value(value::Table::List(
      {Property("Main_Color", "color", color(0.25f)), Property("Main_Color", "color", color(0.75f))})));
  ASSERT_EQ(builder.slots.size(), 1u);
  const toonshader::Property& kept = builder.slots.at("Main_Color");
  // The record holds the material system's number for the name. Slot asks for the same name again,
  // so this relies on a name keeping its number.
  EXPECT_EQ(kept.slot, Slot("Main_Color"));
  ASSERT_TRUE(kept.value.as<maths::vector4>());
  EXPECT_FLOAT_EQ(kept.value.as<maths::vector4>()->x, 0.75f);
}

TEST_F(ToonShader, AbsentTablesAndShaderTypesGiveNoText) {
  toonshader empty(Materials());
  empty.Parse(value::Value(), value::Value());
  EXPECT_FALSE(empty.GetMatSrc());
  EXPECT_TRUE(empty.slots.empty());
  // Named where a surface type belongs, a shader type has no Shader table inside its own.
  const toonshader shaderType = Built("chara_hada");
  // No text comes out even though the type is registered and has an include text and paths of its
  // own: they lie one level higher than Built looks.
  EXPECT_FALSE(shaderType.GetMatSrc());
  EXPECT_TRUE(shaderType.renderstr.empty());
  EXPECT_TRUE(shaderType.slots.empty());
  // Blocks without include text still answer no text.
  toonshader blocksOnly(Materials());
  // Digs one path description out of the handmade type (Shader, RenderPaths, entry 1) and adds its
  // block directly. Parse is not called, so no include text is ever set.
  blocksOnly.AddRenderStr(*ShaderType({"A"})
                               .asTable()
                               ->rawget("Shader")
                               .asTable()
                               ->rawget("RenderPaths")
                               .asTable()
                               ->rawget(1)
                               .asTable());
  EXPECT_FALSE(blocksOnly.GetMatSrc());
}

TEST_F(ToonShader, OneTypeForTwoBuildersGivesEqualTextsAndTexturesOfTheirOwn) {
  const toonshader a = Built("body"), b = Built("body");
  EXPECT_EQ(a.GetMatSrc(), b.GetMatSrc());
  for (const char* slot : {"TEXTURE_DIFFUSE", "TEXTURE_SKIN", "TEXTURE_RIM", "TEXTURE_SPECSAMPLER"}) {
    SCOPED_TRACE(slot);
    const tamrixcore::TexturePtr ta = TextureOf(a.slots.at(slot).value),
                                 tb = TextureOf(b.slots.at(slot).value);
    ASSERT_TRUE(ta);
    ASSERT_TRUE(tb);
    // Both textures are held while they are compared, so unequal pointers mean two separate
    // objects loaded from the same path.
    EXPECT_NE(ta, tb);
  }
}

TEST_F(ToonShader, SurfaceTypesDifferWhereTheirTablesDo) {
  // Reads the stored path from the type's table, not from a builder, because a builder's slot
  // holds the finished texture. Entry 1 is the diffuse image and its field 3 the path; both must
  // exist, as the results are dereferenced unchecked.
  auto diffusePath = [&](const char* type) {
    const value::TablePtr properties = Types().Get(type)->rawget("Properties").asTable();
    const value::Value path = properties->rawget(1).asTable()->rawget(3);
    return *path.asString();
  };
  // The eyes share a text and differ in their diffuse image alone.
  const toonshader left = Built("eye_l1"), right = Built("eye_r1");
  EXPECT_EQ(left.GetMatSrc(), right.GetMatSrc());
  EXPECT_EQ(diffusePath("eye_l1"), "comm:documents/tex/cartoon/eye_iris_L_00.tga");
  EXPECT_EQ(diffusePath("eye_r1"), "comm:documents/tex/cartoon/eye_iris_R_00.tga");
  const value::TablePtr l = Types().Get("eye_l1")->rawget("Properties").asTable();
  const value::TablePtr r = Types().Get("eye_r1")->rawget("Properties").asTable();
  // Stops the test if the lengths differ, since the loop uses the left eye's length to index both
  // lists.
  ASSERT_EQ(l->length(), r->length());
  // Starts at 2 because entry 1 is the diffuse image, the one place where the eyes differ.
  // asString gives null for numbers and lists, so the stored values are compared for the image
  // paths and the slot names for every entry.
  for (std::int64_t i = 2; i <= l->length(); ++i) {
    const value::TablePtr pl = l->rawget(i).asTable(), pr = r->rawget(i).asTable();
    EXPECT_EQ(*pl->rawget(1).asString(), *pr->rawget(1).asString());
    if (const std::string* s = pl->rawget(3).asString()) {
      EXPECT_EQ(*s, *pr->rawget(3).asString());
    }
  }
  // The body: hair-lit with "#OUTPUT TRUE", one block that draws both faces.
  const toonshader body = Built("body");
  ASSERT_EQ(body.renderstr.size(), 1u);
  EXPECT_EQ(body.strInclude, kHairInclude);
  EXPECT_NE(body.renderstr[0].find("#MATERIAL_DEFINE SimpleDirectionFuKuDs\n"), std::string::npos);
  EXPECT_NE(body.renderstr[0].find("CULL_FACE_OFF"), std::string::npos);
  // Face and skin share a text; the skin's diffuse image is the only PNG of the nine.
  EXPECT_EQ(Built("face").GetMatSrc(), Built("skin1").GetMatSrc());
  for (const char* type :
       {"body", "hair", "face", "skin1", "eyebase", "eyeline", "eye_l1", "eye_r1", "mat_cheek"}) {
    const std::string path = diffusePath(type);
    // Checks both directions: skin1 must end in .png and the other eight must not.
    EXPECT_EQ(path.ends_with(".png"), std::string(type) == "skin1") << type << " " << path;
  }
  EXPECT_EQ(diffusePath("eyebase"), diffusePath("eyeline"));
}

TEST_F(ToonShader, SurfacePropertiesFollowOneOrder) {
  // Nine slots against seven: the specular types add TEXTURE_SPECSAMPLER as the fourth and
  // Specular_Power as the seventh, and the rest keep their order.
  const std::vector<std::string> withSpecular = {"TEXTURE_DIFFUSE",     "TEXTURE_SKIN", "TEXTURE_RIM",
                                                 "TEXTURE_SPECSAMPLER", "Main_Color",   "Shadow_Color",
                                                 "Specular_Power",      "Gamma_Value",  "FallofPower_Value"};
  const std::vector<std::string> without = {"TEXTURE_DIFFUSE",  "TEXTURE_SKIN", "TEXTURE_RIM",
                                            "Main_Color",       "Shadow_Color", "Gamma_Value",
                                            "FallofPower_Value"};
  struct Case {
    const char* type;
    const char* skin;
    double falloff;
  } cases[] = {
      {"body", "FO_CLOTH1.tga", 0.3},  {"hair", "FO_CLOTH1.tga", 0.3},   {"face", "FO_SKIN1.tga", 1.0},
      {"skin1", "FO_SKIN1.tga", 1.0},  {"eyebase", "FO_SKIN1.tga", 1.0}, {"eyeline", "FO_SKIN1.tga", 1.0},
      {"eye_l1", "FO_SKIN1.tga", 1.0}, {"eye_r1", "FO_SKIN1.tga", 1.0},  {"mat_cheek", "FO_SKIN1.tga", 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const bool specular = std::string(c.type) == "body" || std::string(c.type) == "hair";
    const std::vector<std::string>& order = specular ? withSpecular : without;
    const value::TablePtr properties = Types().Get(c.type)->rawget("Properties").asTable();
    ASSERT_EQ(properties->length(), static_cast<std::int64_t>(order.size()));
    // The vector counts from 0 and the table's list from 1, hence the i + 1 in the lookup.
    for (std::size_t i = 0; i < order.size(); ++i)
      EXPECT_EQ(*properties->rawget(static_cast<std::int64_t>(i + 1)).asTable()->rawget(1).asString(),
                order[i]);
    const toonshader built = Built(c.type);
    // Entries 2 and 3 are the skin tone and the rim in both orders, because the extra specular
    // image comes only after them.
    EXPECT_EQ(*properties->rawget(2).asTable()->rawget(3).asString(),
              std::string("comm:documents/tex/cartoon/") + c.skin);
    EXPECT_EQ(*properties->rawget(3).asTable()->rawget(3).asString(),
              "comm:documents/tex/cartoon/FO_RIM1.tga");
    // The table's number is a double and the parameter a float, so the expected 0.3 is narrowed
    // before the comparison.
    EXPECT_FLOAT_EQ(built.slots.at("FallofPower_Value").value.as<maths::vector1>()->x,
                    static_cast<float>(c.falloff));
    EXPECT_FLOAT_EQ(built.slots.at("Gamma_Value").value.as<maths::vector1>()->x, 1.0f);
    EXPECT_EQ(*built.slots.at("Shadow_Color").value.as<maths::vector4>(), maths::vector4(1, 1, 1, 1));
    if (specular) {
      EXPECT_FLOAT_EQ(built.slots.at("Specular_Power").value.as<maths::vector1>()->x, 20.0f);
    }
    for (const char* image : {"TEXTURE_DIFFUSE", "TEXTURE_SKIN", "TEXTURE_RIM"})
      EXPECT_TRUE(TextureOf(built.slots.at(image).value)) << image << " is an image of ours";
  }
}

TEST_F(ToonShader, TypesAreMadeOnceAndSharedAndAnUnknownNameIsRaised) {
  // Asked before the first Get, since Get is what makes a type. It holds only while nothing has
  // loaded "hair" in the current runtime.
  EXPECT_FALSE(Types().IsLoaded("hair"));
  const value::TablePtr hair = Types().Get("hair");
  EXPECT_TRUE(Types().IsLoaded("chara_hair_ds")) << "the shader type with its surface type";
  // Compares pointers: the second Get returns the same table, not an equal copy. A change to one
  // type's table would therefore reach everyone who uses it.
  EXPECT_EQ(Types().Get("hair"), hair);
  EXPECT_EQ(hair->rawget("Shader").asTable(), Types().Get("chara_hair_ds"));
  EXPECT_EQ(Types().Get("body")->rawget("Shader").asTable(), Types().Get("chara_fuku_ds"));
  // A near miss, an empty name and a wrong capital: the lookup wants the exact name.
  for (const char* name : {"hairs", "", "Hair"}) {
    try {
      Types().Get(name);
      // Reached only when Get returns without raising. An exception of another kind isn't caught
      // below and fails the test by itself.
      ADD_FAILURE() << "no error for \"" << name << "\"";
    } catch (const value::Error& error) {
      // The quotes are part of the search. For the empty name it looks for "" in the message,
      // whereas a search for the bare empty string would match any message.
      EXPECT_NE(std::string(error.what()).find(std::string("\"") + name + "\""), std::string::npos)
          << error.what();
    }
  }
}

}  // namespace
}  // namespace glimmora::avatar::toon
