// The material manager as the mesh loader reaches it: the creator each material family runs, the
// slots the shading families register and publish, the uniforms they record and the package's
// uniforms recorded after them, and the package's textures, plain or one file per mip level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "avatar/halvine3d/creator_scripts.h"
#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/event_payload.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/material_manager.h"
#include "avatar/halvine3d/model/mesh_node.h"
#include "avatar/halvine3d/receivers.h"
#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/shader_entity.h"
#include "recording_receiver.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/function.h"

namespace glimmora::avatar::halvine3d {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using tamrixcore::IMaterialSystem;

// Joins by plain concatenation, so an empty name yields the package folder itself with its
// trailing slash. That form serves as the resource path in the fixture and as the source of the
// folder copy in the facade test.
std::string Fixture(const std::string& name) {
  return std::string(GLIMMORA_TEST_DATA) + "/avatar/pkg/top/" + name;
}

class MaterialManagerTest : public ::testing::Test {
 protected:
  MaterialManagerTest()
      : runtime_(runtime::Current()),
        files_(runtime_.Get<corelib::IFileSystem>()),
        materials_(runtime_.Get<tamrixcore::Engine>().GetMaterialSystem()),
        vocabulary_(runtime_.Get<tamrixcore::ShaderEntity>()),
        manager_(runtime_.Get<Receivers>().Find<MaterialManager>()) {
    // Bare file names in a Material resolve against this folder, so it has to be set before a
    // material with textures is assigned. A Name of "skin.png" becomes Fixture("skin.png"), and a
    // path that climbs out of the folder is refused.
    files_.SetResourcePath(Fixture(""));
  }

  value::Value Json(const std::string& text) {
    return runtime_.Get<core::OrvelJson>().LoadJsonString(std::string_view(text));
  }

  // A mesh node over the fixture quad, dressed from a Material (JSON text, or none) as the mesh
  // loader dresses it, then made.
  MeshNodePtr Dressed(const std::string& material, const std::string& itemType = "Top") {
    auto node = std::make_shared<MeshNode>();
    node->SetKeepSource(true);
    // The order matters here: mesh path, then material, then CreateResource. The tests read
    // parameters from node->render, so the material and its uniforms must already be on the node
    // when the resource is made.
    node->SetMeshPath(Fixture("head.mesh"), tamrixcore::MU_DYNAMIC);
    // The payload is positional: node, Material, item type. Empty text becomes a null value, which
    // is how a mesh without any Material is presented, as opposed to a Material object that lacks
    // a Type.
    manager_->AssignMaterial(
        PayloadList({value::Value(node), material.empty() ? value::Value() : Json(material), itemType}));
    node->CreateResource();
    return node;
  }

  // The (slot name, value) pairs the node recorded, in order.
  std::vector<std::pair<std::string, value::Value>> Recorded(const MeshNode& node) const {
    std::vector<std::pair<std::string, value::Value>> out;
    // Slots are stored as numbers and turned back into names here, so expectations can be written
    // by name without depending on the order in which slots were registered.
    for (const auto& [slot, v] : node.uniforms) out.emplace_back(materials_.GetSlotName(slot), v);
    return out;
  }

  // Reads the value in force on the render object, where Recorded gives the history that led to
  // it. When a slot is recorded twice, this shows which value won. It needs a node that has been
  // through CreateResource, such as one from Dressed.
  value::Value Parameter(const MeshNode& node, const std::string& name) const {
    return node.render->GetParameter(materials_.FindParameterSlot(name));
  }

  runtime::Runtime& runtime_;
  corelib::IFileSystem& files_;
  IMaterialSystem& materials_;
  tamrixcore::ShaderEntity& vocabulary_;
  // A pointer, unlike the references above, because the search among the receivers can come back
  // empty. The first test asserts that it did not.
  MaterialManager* manager_;
};

TEST_F(MaterialManagerTest, EachFamilyAndItemTypeGetsItsCreatorsFile) {
  ASSERT_TRUE(manager_);
  // Both keys are matched with regard to case. A Standard material takes standard.material for the
  // item type "skirt" and standard_skin.material for "shoes" and even "Skirt". A Type that is
  // unknown, in the wrong case or absent falls back to the same file as Default.
  const struct {
    const char* name;
    std::string material;
    std::string itemType;
    std::string file;
  } cases[] = {
      {"Skin", R"({"Type": "Skin"})", "Top", "docs:material/ske4bmat_skin_normal.material"},
      {"Farbric", R"({"Type": "Farbric"})", "Top", "docs:material/ske4bmat_pbr_cloth.material"},
      {"Hair", R"({"Type": "Hair"})", "Hair", "docs:material/ske4bmathairartfriend.material"},
      {"Simple", R"({"Type": "Simple"})", "Top", "comm:documents/material/skeleton4bmatrix.material"},
      {"Default", R"({"Type": "Default"})", "Top", "comm:documents/material/skeleton4bmatrix.material"},
      {"DollEye", R"({"Type": "DollEye"})", "Eyes", "docs:halvine3d/dollmaterial/dolleye_skin.material"},
      {"DollHair", R"({"Type": "DollHair"})", "Hair", "docs:halvine3d/dollmaterial/dollhair.material"},
      {"Standardibl", R"({"Type": "Standardibl"})", "Top",
       "docs:halvine3d/dollmaterial/standardibl_skin.material"},
      {"Standard in a skirt", R"({"Type": "Standard"})", "skirt",
       "docs:halvine3d/dollmaterial/standard.material"},
      {"Standard in shoes", R"({"Type": "Standard"})", "shoes",
       "docs:halvine3d/dollmaterial/standard_skin.material"},
      {"Standard in a Skirt (case)", R"({"Type": "Standard"})", "Skirt",
       "docs:halvine3d/dollmaterial/standard_skin.material"},
      {"StandardSkin", R"({"Type": "StandardSkin"})", "Top",
       "docs:halvine3d/dollmaterial/standardskin_skin.material"},
      {"Transparent", R"({"Type": "Transparent"})", "Top",
       "docs:halvine3d/dollmaterial/nl_skeleton4bmatrix_t.material"},
      {"lower-case skin", R"({"Type": "skin"})", "Top", "comm:documents/material/skeleton4bmatrix.material"},
      {"unknown type", R"({"Type": "Velvet"})", "Top", "comm:documents/material/skeleton4bmatrix.material"},
      {"no Type", R"({"Textures": []})", "Top", "comm:documents/material/skeleton4bmatrix.material"},
      {"no Material", "", "Top", "comm:documents/material/skeleton4bmatrix.material"},
  };
  for (const auto& c : cases) {
    // A new capture for each row, so the count below covers one assignment only. Sharing one
    // across the loop would make the count grow and let a row pass on an earlier row's line.
    corelib::LogCapture log;
    MeshNodePtr node = Dressed(c.material, c.itemType);
    // Exactly one path is set per assignment, so a fallback goes straight to the default file and
    // does not try another one first.
    EXPECT_EQ(log.Count("SET MAT PATH "), 1u) << c.name;
    EXPECT_TRUE(log.Contains("SET MAT PATH " + c.file)) << c.name;
    ASSERT_TRUE(node->material) << c.name;
    EXPECT_TRUE(node->material->MatchesPath(c.file)) << c.name;
    EXPECT_TRUE(node->render->isReady()) << c.name << ": the material file loads";
    EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "")) << c.name;
  }
}

TEST_F(MaterialManagerTest, EveryMaterialsEntryNamesACreatorAndNoOtherPathDoes) {
  const CreatorContext context{materials_, vocabulary_};
  for (const MaterialCreator& row : kMaterials)
    EXPECT_TRUE(LoadCreatorScript(row.script, context)) << row.type;
  // The check runs from both ends: each row of the table must load, and so must each known path,
  // which catches a script that was added to one list and not to the other.
  for (std::string_view path : CreatorScriptPaths()) EXPECT_TRUE(LoadCreatorScript(path, context)) << path;
  // The table in the previous test uses eleven type names. Simple and Default lead to one script,
  // which leaves ten distinct paths, so a new family with its own creator changes this number.
  EXPECT_EQ(CreatorScriptPaths().size(), 10u) << "Simple and Default share one creator";
  // The near misses cover an unknown name, a folder without a name, the right name under another
  // prefix, the bare name and the empty string. Each must yield an empty result, so the lookup is
  // by the whole path.
  for (const char* path : {"scrs:halvine3d/model/material/velvetmaterial", "scrs:halvine3d/model/material/",
                           "docs:halvine3d/model/material/skinmaterial", "skinmaterial", ""})
    EXPECT_FALSE(LoadCreatorScript(path, context)) << path;
  EXPECT_EQ(MaterialManager::GetMaterialCreator("Hair"), "scrs:halvine3d/model/material/hairmaterial");
  // The name lookup never fails: a name in the wrong case and an empty one both give the default
  // creator's path, which is what lets AssignMaterial go on with an unknown Type.
  EXPECT_EQ(MaterialManager::GetMaterialCreator("hair"), "scrs:halvine3d/model/material/defaultmaterial");
  EXPECT_EQ(MaterialManager::GetMaterialCreator(""), "scrs:halvine3d/model/material/defaultmaterial");
}

TEST_F(MaterialManagerTest, TheHairCreatorRecordsItsLobesInOrderAndPlacesTheNode) {
  // The node gets no mesh path and CreateResource is not called, because the placement and the
  // recorded uniforms are already complete when AssignMaterial returns.
  auto node = std::make_shared<MeshNode>();
  // Scale and position start away from their neutral values. With a fresh node the two checks
  // after the assignment could pass even if the creator never touched them.
  node->SetLocalScale(2.0f, 3.0f, 4.0f);
  node->SetLocalPosition(1.0f, 1.0f, 1.0f);
  manager_->AssignMaterial(PayloadList({value::Value(node), Json(R"({"Type": "Hair"})"), "Hair"}));
  EXPECT_EQ(node->GetLocalScale(), maths::vector3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(node->GetLocalPosition(), maths::vector3(0.0f, 0.0f, 0.0f));
  const auto v1 = [](float x) { return value::Value(maths::vector1(x)); };
  const auto v3 = [](float x, float y, float z) { return value::Value(maths::vector3(x, y, z)); };
  // The list is compared whole, so order, names and vector widths all count, and a scalar is a
  // vector1. The shifts and widths hang together: with ALPHA_R at -10, ALPHA_TT is half of it with
  // the sign turned, 5, and ALPHA_TRT three times that, 15. With BETA_R at 5, BETA_TT is half,
  // 2.5, and BETA_TRT one and a half times, 7.5. The colours are written as divisions by 255
  // because a rounded decimal would risk not comparing equal.
  const std::vector<std::pair<std::string, value::Value>> expected = {
      {"TANGENT_DIRECTION", v3(1, 0, 0)},
      {"DIFFUSE_SCALE", v1(1)},
      {"SPECULAR_SCALE", v1(1)},
      {"ALPHA_R", v1(-10)},
      {"ALPHA_TT", v1(5)},
      {"ALPHA_TRT", v1(15)},
      {"BETA_R", v1(5)},
      {"BETA_TT", v1(2.5f)},
      {"BETA_TRT", v1(7.5f)},
      {"YITA_TT", v1(50)},
      {"YITA_G", v1(3)},
      {"G_ANGLE", v1(40)},
      {"INTENSITY_G", v1(4)},
      {"INTENSITY_R", v1(0.3f)},
      {"INTENSITY_TT", v1(0.3f)},
      {"INTENSITY_TRT", v1(0.15f)},
      {"COLOR_R", v3(240.0f / 255.0f, 240.0f / 255.0f, 180.0f / 255.0f)},
      {"COLOR_TT", v3(1.0f, 30.0f / 255.0f, 20.0f / 255.0f)},
      {"COLOR_TRT", v3(180.0f / 255.0f, 180.0f / 255.0f, 20.0f / 255.0f)},
      {"METALLIC_VALUE", v1(0)},
      {"ROUGHNESS_VALUE", v1(0.5f)},
      {"TANGENTSPACE_NORMAL", v3(0, 0, 1)},
      {"Base_Reflectivity", v3(0.04f, 0.04f, 0.04f)},
      {"AO_VALUE", v1(1)},
  };
  EXPECT_EQ(Recorded(*node), expected);
}

TEST_F(MaterialManagerTest, ThePackagesUniformIsAppliedAfterTheCreatorsAndWins) {
  // The hair creator records 0.5 for this slot, so a reading of 0.8 can only come from the
  // package's entry. If the two steps ran in the other order, the creator would overwrite what the
  // package asked for.
  MeshNodePtr node =
      Dressed(R"({"Type": "Hair", "Uniforms": [{"Slot": "ROUGHNESS_VALUE", "Value": [0.8]}]})", "Hair");
  const auto recorded = Recorded(*node);
  // The package's entry must follow the creator's rather than replace the whole list. This also
  // guards the call to back() below, which is undefined on an empty vector.
  ASSERT_GE(recorded.size(), 2u);
  EXPECT_EQ(recorded.back(), (std::pair<std::string, value::Value>{"ROUGHNESS_VALUE", maths::vector1(0.8f)}));
  EXPECT_EQ(Parameter(*node, "ROUGHNESS_VALUE"), value::Value(maths::vector1(0.8f)));
  EXPECT_EQ(Parameter(*node, "ALPHA_TRT"), value::Value(maths::vector1(15.0f))) << "the others stay";

  MeshNodePtr fabric = Dressed(R"({"Type": "Farbric"})");
  EXPECT_EQ(Parameter(*fabric, "UNIFORM_FUZZ_COLOR"), value::Value(maths::vector3(0.04f, 0.04f, 0.04f)));
  EXPECT_EQ(Parameter(*fabric, "HAS_ALPHA"), value::Value(maths::vector1(0.0f)));
  EXPECT_TRUE(Dressed(R"({"Type": "Skin"})")->uniforms.empty()) << "the skin creator records nothing";
}

TEST_F(MaterialManagerTest, AUniformOfOneToFourNumbersIsAVectorAndAnyOtherSetsNothing) {
  // The entries that set nothing are mixed in among the good ones, so the test also shows that a
  // rejected value does not stop those after it. PACKAGE_TEXT is rejected as a whole: its leading
  // 1 is not kept as a vector1. PACKAGE_SCALAR fails because a bare 7 is not an array, while
  // [0.25] is accepted.
  MeshNodePtr node = Dressed(R"({"Type": "Default", "Uniforms": [
      {"Slot": "PACKAGE_NONE", "Value": []},
      {"Slot": "PACKAGE_ONE", "Value": [0.25]},
      {"Slot": "PACKAGE_TWO", "Value": [1, 2]},
      {"Slot": "PACKAGE_FIVE", "Value": [1, 2, 3, 4, 5]},
      {"Slot": "PACKAGE_THREE", "Value": [1, 2, 3]},
      {"Slot": "PACKAGE_TEXT", "Value": [1, "two"]},
      {"Slot": "PACKAGE_FOUR", "Value": [1, 2, 3, 4]},
      {"Slot": "PACKAGE_SCALAR", "Value": 7}]})");
  const std::vector<std::pair<std::string, value::Value>> expected = {
      {"PACKAGE_ONE", maths::vector1(0.25f)},
      {"PACKAGE_TWO", maths::vector2(1, 2)},
      {"PACKAGE_THREE", maths::vector3(1, 2, 3)},
      {"PACKAGE_FOUR", maths::vector4(1, 2, 3, 4)},
  };
  EXPECT_EQ(Recorded(*node), expected);
  for (const auto& [name, v] : expected) EXPECT_EQ(Parameter(*node, name), v) << name;
  // Every named slot, set or not, is a uniform slot the material system now knows.
  for (const char* name : {"PACKAGE_NONE", "PACKAGE_ONE", "PACKAGE_FIVE", "PACKAGE_TEXT", "PACKAGE_SCALAR"}) {
    // FindParameterSlot answers SLOT_ERROR for a name that was never registered, so a real slot
    // here proves that the name is registered even when its value is then turned down.
    const int slot = materials_.FindParameterSlot(name);
    EXPECT_NE(slot, IMaterialSystem::SLOT_ERROR) << name;
    EXPECT_EQ(materials_.GetSlotKind(slot), tamrixcore::UNIFORM) << name;
  }
}

TEST_F(MaterialManagerTest, EachShadingFamilyRegistersItsOwnKindsAtEveryRunAndPublishesItsSlots) {
  // Hair appears twice with Skin between the two runs. The kind has to go INTERNAL, UNIFORM,
  // INTERNAL, UNIFORM, which fails if a family registers only on its first run or if the first
  // registration sticks. The kind is therefore state shared by all materials and reflects the
  // family that ran last.
  const struct {
    const char* type;
    tamrixcore::ParameterSlotKind metallic, ambient;
  } runs[] = {
      {"Farbric", tamrixcore::INTERNAL, tamrixcore::INTERNAL},
      {"Hair", tamrixcore::UNIFORM, tamrixcore::UNIFORM},
      {"Skin", tamrixcore::INTERNAL, tamrixcore::INTERNAL},
      {"Hair", tamrixcore::UNIFORM, tamrixcore::UNIFORM},
  };
  int metallic = IMaterialSystem::SLOT_ERROR;
  for (const auto& run : runs) {
    Dressed(std::string(R"({"Type": ")") + run.type + "\"}");
    const int slot = materials_.FindParameterSlot("METALLIC_VALUE");
    // Keeps the number from the first run as the reference for the later ones. Changing the kind
    // must not move the slot, since nodes record their uniforms by slot number.
    if (metallic == IMaterialSystem::SLOT_ERROR) metallic = slot;
    EXPECT_EQ(slot, metallic) << run.type << ": one slot whatever its kind";
    EXPECT_EQ(materials_.GetSlotKind(slot), run.metallic) << run.type;
    EXPECT_EQ(materials_.GetSlotKind(materials_.FindParameterSlot("LIGHTING_AMBIENT")), run.ambient)
        << run.type;
  }
  // These names come from different families, so they are checked after the loop, when each of the
  // three families has run at least once.
  for (const char* name : {"TEXTURE_ALDEBO", "UNIFORM_FUZZ_COLOR", "W2T_TBN_MAT", "COLOR_TRT", "G_ANGLE",
                           "SKY_BOX", "TEXTURE_NORMAL", "REAL_WORLDSPACE_DEPTH", "METALLIC_VALUE"}) {
    ASSERT_TRUE(vocabulary_.Find(name)) << name;
    EXPECT_EQ(*vocabulary_.Find(name), materials_.FindParameterSlot(name)) << name;
  }
  // Here the vocabulary name and the slot name differ, so the loop above, which uses one name for
  // both lookups, cannot cover it.
  ASSERT_TRUE(vocabulary_.Find("BECKMANN_TEX"));
  EXPECT_EQ(*vocabulary_.Find("BECKMANN_TEX"), materials_.FindParameterSlot("TEXTURE_BECKMANN"));
  EXPECT_EQ(materials_.GetSlotKind(*vocabulary_.Find("BECKMANN_TEX")), tamrixcore::UNIFORM);
  EXPECT_FALSE(vocabulary_.Find("TEXTURE_BECKMANN")) << "published under its other name only";
}

// The file and level of each description a slot's texture was made from, in order.
std::vector<std::pair<std::string, int>> Reads(const MeshNode& node, int slot) {
  std::vector<std::pair<std::string, int>> reads;
  // A node without a material, or a slot without a texture, gives an empty list, so a caller's
  // comparison fails with a readable difference instead of a null dereference.
  const tamrixcore::TexturePtr texture = node.material ? node.material->GetTexture(slot) : nullptr;
  if (!texture) return reads;
  // The pointer form of dynamic_cast gives null for a description that is not a file, and such an
  // entry is skipped. Only the file name is kept, so the result is the same for the fixture folder
  // and for a temporary copy.
  for (const auto& m : texture->Metadata())
    if (const auto* file = dynamic_cast<const tamrixcore::TextureFileMetadata*>(m.get()))
      reads.emplace_back(fs::path(file->Path).filename().string(), file->MipLevel);
  return reads;
}

TEST_F(MaterialManagerTest, SeveralMipLevelsReadOneFileEachInLevelOrder) {
  corelib::LogCapture log;
  // The level count is written as 3.0 to show that a JSON number with a fraction part is accepted.
  // Name is then an array in which the position is the level: skin.png for 0, skin_1.png for 1,
  // skin_2.png for 2.
  MeshNodePtr node = Dressed(R"({"Type": "Skin", "Textures": [{"Slot": "TEXTURE_DIFFUSE", "MipmapLevels": 3.0,
      "Name": ["skin.png", "skin_1.png", "skin_2.png"], "Wrap": "clamp"}]})");
  const int slot = materials_.FindParameterSlot("TEXTURE_DIFFUSE");
  Strings added;
  // The log line ends in the file's path, so treating the whole line as a path and taking its last
  // component yields the bare name, whatever the folder.
  for (const auto& line : log.Lines())
    if (line.text.starts_with("ADD TEXTURE 2 ")) added.push_back(fs::path(line.text).filename().string());
  EXPECT_EQ(added, (Strings{"skin.png", "skin_1.png", "skin_2.png"}));
  const tamrixcore::TexturePtr texture = node->material->GetTexture(slot);
  ASSERT_TRUE(texture);
  EXPECT_TRUE(texture->GetMipmap());
  EXPECT_EQ(texture->GetSize(), maths::vector2(4.0f)) << "level 0 is the texture";
  // The fixture's further levels: 2 x 2 green, 1 x 1 blue.
  const struct {
    int level;
    float side;
    std::size_t channel;
  } levels[] = {{1, 2.0f, 1}, {2, 1.0f, 2}};
  // The first pixel is enough to tell the files apart. At level 1 only channel 1, green, may
  // exceed 100, and at level 2 only channel 2, blue. Levels generated by shrinking level 0 could
  // match the sizes but not these colours, and the threshold leaves room for inexact values.
  for (const auto& l : levels) {
    EXPECT_EQ(texture->GetFaceSize(tamrixcore::TT_TEXTURE2D, l.level), maths::vector2(l.side)) << l.level;
    const auto& pixels = texture->GetFacePixels(tamrixcore::TT_TEXTURE2D, l.level);
    ASSERT_GE(pixels.size(), 4u) << l.level;
    for (std::size_t channel = 0; channel < 3; ++channel)
      EXPECT_EQ(pixels[channel] > 100, channel == l.channel) << l.level << " channel " << channel;
  }
  // The entry asked for "clamp", yet each level's description still says repeat. The cast to a
  // reference throws if a description is not a file, which fails the test.
  for (const auto& m : texture->Metadata())
    EXPECT_EQ(dynamic_cast<const tamrixcore::TextureFileMetadata&>(*m).WrapS, tamrixcore::TW_REPEAT)
        << "the wrap is not used for levels";
}

TEST_F(MaterialManagerTest, ASingleFileHonoursMipmapAndWrap) {
  // Each entry is a JSON fragment spliced into the texture object. Only the exact word "clamp"
  // clamps: "mirror", "Clamp" and a missing Wrap all give repeat. A missing Mipmap means false.
  // MipmapLevels of 1 takes the single-file route, with Name as a plain string, and so honours
  // both settings.
  const struct {
    const char* name;
    std::string entry;
    bool mipmap;
    tamrixcore::TextureWrap wrap;
  } cases[] = {
      {"clamped", R"("Wrap": "clamp")", false, tamrixcore::TW_CLAMP_TO_EDGE},
      {"clamped, mipmapped", R"("Wrap": "clamp", "Mipmap": true)", true, tamrixcore::TW_CLAMP_TO_EDGE},
      {"other wrap", R"("Wrap": "mirror", "Mipmap": false)", false, tamrixcore::TW_REPEAT},
      {"no wrap, mipmapped", R"("Mipmap": true)", true, tamrixcore::TW_REPEAT},
      {"one level", R"("MipmapLevels": 1, "Wrap": "clamp", "Mipmap": true)", true,
       tamrixcore::TW_CLAMP_TO_EDGE},
      {"Clamp (case)", R"("Wrap": "Clamp")", false, tamrixcore::TW_REPEAT},
  };
  for (const auto& c : cases) {
    MeshNodePtr node = Dressed(
        R"({"Type": "Skin", "Textures": [{"Slot": "TEXTURE_NORMAL", "Name": "skin.png", )" + c.entry + "}]}");
    const tamrixcore::TexturePtr texture =
        node->material->GetTexture(materials_.FindParameterSlot("TEXTURE_NORMAL"));
    ASSERT_TRUE(texture) << c.name;
    // One file must leave one description, which also makes the front() below valid.
    ASSERT_EQ(texture->Metadata().size(), 1u) << c.name;
    const auto& file = dynamic_cast<const tamrixcore::TextureFileMetadata&>(*texture->Metadata().front());
    EXPECT_EQ(file.Path, Fixture("skin.png")) << c.name;
    EXPECT_EQ(file.Mipmap, c.mipmap) << c.name;
    EXPECT_EQ(file.WrapS, c.wrap) << c.name;
    EXPECT_EQ(file.WrapT, c.wrap) << c.name;
    EXPECT_EQ(file.MipLevel, 0) << c.name;
  }
}

TEST_F(MaterialManagerTest, TexturesOutsideThePackageOrWithoutFilesAreRefusedAndTheOthersApply) {
  corelib::LogCapture log;
  // The entry that must apply in full comes last, after two refused ones and one applied in part,
  // so its success shows that an error ends only its own entry.
  MeshNodePtr node = Dressed(R"({"Type": "Skin", "Textures": [
      {"Slot": "TEXTURE_NORMAL", "Name": "../../../../outside.png"},
      {"Slot": "PACKAGE_LEVELS", "MipmapLevels": 3, "Name": ["skin.png", "skin_1.png"]},
      {"Name": "skin.png"},
      {"Slot": "PACKAGE_NEW_TEXTURE", "Name": "skin.png"}]})");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "outside.png is outside its package"));
  EXPECT_FALSE(node->material->GetTexture(materials_.FindParameterSlot("TEXTURE_NORMAL")));
  // Three levels are asked for and two files are given, so levels 0 and 1 are made and level 2 is
  // reported.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "PACKAGE_LEVELS has no file for level 2"));
  const tamrixcore::TexturePtr levels =
      node->material->GetTexture(materials_.FindParameterSlot("PACKAGE_LEVELS"));
  ASSERT_TRUE(levels);
  // A side of 2 is the size of skin_1.png, so level 1 was read from its own file even though the
  // set is incomplete.
  EXPECT_EQ(levels->GetFaceSize(tamrixcore::TT_TEXTURE2D, 1), maths::vector2(2.0f))
      << "the levels given apply";
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "a texture entry without a Slot"));
  // A slot name that the package introduces is registered on the way, as a uniform, just as the
  // names under Uniforms are.
  const int added = materials_.FindParameterSlot("PACKAGE_NEW_TEXTURE");
  EXPECT_EQ(materials_.GetSlotKind(added), tamrixcore::UNIFORM);
  EXPECT_EQ(Reads(*node, added), (std::vector<std::pair<std::string, int>>{{"skin.png", 0}}));
}

TEST_F(MaterialManagerTest, ThePackagesMaterialsReachTheMeshesThroughTheFacade) {
  glimmora::testing::TempDir dir;
  const fs::path folder = dir.path() / "pkg";
  // The test works on a copy so that it can put its own case.json beside the meshes without
  // writing into the shared test data.
  fs::copy(Fixture(""), folder, fs::copy_options::recursive);
  // The stream is a temporary and closes at the end of this statement, so the text is fully on
  // disk before LoadResource opens it. A named stream would still be open and might hold unwritten
  // text.
  std::ofstream(folder / "case.json") << R"({"Halvine3D": {"Items": [{"ItemType": "Hair", "Meshes": [
      {"Name": "hair.mesh", "boundingbox": {"min": [0, 0, 0], "max": [1, 1, 1]},
       "Material": {"Type": "Hair", "Uniforms": [{"Slot": "ROUGHNESS_VALUE", "Value": [0.8]}],
                    "Textures": [{"Slot": "TEXTURE_DIFFUSE", "Name": "skin.png"}]}}]}]}})";
  std::vector<testing::Heard> heard;
  // Added before the load, since the events are sent while LoadResource runs and a later listener
  // would miss them.
  runtime_.Get<Receivers>().Add(std::make_unique<testing::RecordingReceiver>(files_, heard));
  ASSERT_TRUE(runtime_.Get<halvine3D>().LoadResource((folder / "case.json").string()));
  MeshNodePtr node;
  // The node is not returned by the facade, so it is taken from the event: the first argument is
  // the payload list, and its element 0 is the node, as in the list Dressed builds. The case has a
  // single mesh; with several, this loop would keep the last.
  for (const testing::Heard& h : heard)
    if (h.event == "OnCreateMaterial")
      node = EventPayload::List(value::Arg(h.payload, 0)).Native<MeshNode>(0);
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->material->MatchesPath("docs:material/ske4bmathairartfriend.material"));
  // The node was never passed to CreateResource by this test, so a readable parameter shows that
  // the load made the resource after the material was assigned.
  EXPECT_EQ(Parameter(*node, "ROUGHNESS_VALUE"), value::Value(maths::vector1(0.8f)));
  EXPECT_EQ(Reads(*node, materials_.FindParameterSlot("TEXTURE_DIFFUSE")),
            (std::vector<std::pair<std::string, int>>{{"skin.png", 0}}));
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
