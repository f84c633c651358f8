/*
 * Checks the importer that reads a JSON dump of material parameters and writes one material file
 * per named material. Setting MaterialParamsConfig loads the dump and derives the working folders;
 * a changed tryImportParam then makes the next Update run the import. The tests write a dump and
 * its images into a project folder, press the button, and compare the written files, the recorded
 * tool calls and the collected errors. Further tests cover the search for mesh nodes, the parsing
 * of names and paths, and the shader materials the importer relies on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/members/member_register.h"
#include "editor/assettools/asset_tools_fixture.h"
#include "editor/assettools/import_mat_param.h"
#include "editor/assettools/import_names.h"
#include "editorscripts/edit_scenes.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "value/text_form.h"

namespace glimmora::editor::assettools {
namespace {

using value::Value;
namespace fs = std::filesystem;
namespace tc = tamrixcore;

// A texture record of the dump.
std::string TextureRecord(const std::string& path, int mips = 1, const std::string& wrap = "Repeat",
                          const std::string& filter = "Bilinear",
                          const std::string& format = "R8G8B8A8_UNorm") {
  // The anisotropy of 4 and the scale and offset 2 2 0.5 0.5 are the same in every record built
  // here, and later checks look for exactly these values in the tool call and in the written
  // material.
  return R"({"type": "Texture", "Path": ")" + path + R"(", "MipmapCount": )" + std::to_string(mips) +
         R"(, "WrapMode": ")" + wrap + R"(", "FilterMode": ")" + filter +
         R"(", "AnisoLevel": 4, "GraphicsFormat": ")" + format + R"(", "ST": [2, 2, 0.5, 0.5]})";
}

// Puts a dump on disk, drives the importer over it and reads back what it wrote and which tools it
// called.
class Import : public AssetTools {
 protected:
  // The dump at proj:dress/params.json (its folder holds mat/ and the images).
  std::string Dump(const std::string& json) {
    // The empty placeholder brings the mat/ folder into being, where the importer writes its
    // material files.
    Write("dress/mat/.keep", "");
    Write("dress/params.json", json);
    return "proj:dress/params.json";
  }
  // A failed load is recorded here and returned as null, so each test asserts on the pointer
  // before using it.
  std::shared_ptr<ImportMatParam> Make() {
    auto made = std::dynamic_pointer_cast<ImportMatParam>(core::LoadBehavior(kImportMatParamPath));
    EXPECT_TRUE(made);
    return made;
  }
  static Value Of(const std::shared_ptr<ImportMatParam>& b) {
    return Value(std::static_pointer_cast<value::Table>(b));
  }
  // A behaviour over the dump, awake and started, the button still false.
  std::shared_ptr<ImportMatParam> Over(const std::string& json) {
    auto b = Make();
    if (!b) return nullptr;
    // Dump writes the file before the member is set, because setting the path is what reads it.
    EXPECT_TRUE(core::SetScriptValue(Of(b), "MaterialParamsConfig", Value(Dump(json))));
    b->Awake();
    // This first update runs with the button still false and imports nothing, so the calls a test
    // counts afterwards come from its own presses.
    b->Update(0.03);
    return b;
  }
  void Press(const std::shared_ptr<ImportMatParam>& b) {
    // The value is flipped and one update run, so each Press is exactly one change, whichever way
    // it goes: false to true first, true to false next.
    core::SetScriptValue(Of(b), "tryImportParam", value::Bool(!b->GetImportnnn()));
    b->Update(0.03);
  }
  // The material file written for the name.
  std::string Material(const std::string& name) { return Read(Full("dress/mat/" + name)); }
  // The shader path each SaveOneMat with one was given, by the material file's name.
  std::map<std::string, std::string> Shaders() {
    std::map<std::string, std::string> shaders;
    for (const ToolCall& call : Calls("mat.SaveOneMat")) {
      // Calls that carry no shader path as second argument are skipped. Should a file get more
      // than one path, the later call replaces the earlier in the map.
      if (call.args.size() < 2 || !call.args[1].isString()) continue;
      auto entity = call.args[0].asHandleOf<tc::MaterialEntity>();
      shaders[fs::path(entity->GetPath()).filename().string()] = *call.args[1].asString();
    }
    return shaders;
  }
};

TEST_F(Import, EachChangeOfTheButtonImportsOnce) {
  auto b = Over(R"({"body": {"skin.mat": {"_ShaderName": "cel_hair"}}})");
  ASSERT_TRUE(b);
  EXPECT_TRUE(Calls("mattool.CreateMat").empty()) << "a stored false asks for nothing";
  Press(b);
  EXPECT_EQ(Calls("mattool.CreateMat").size(), 1u);
  EXPECT_TRUE(fs::exists(Full("dress/mat/skin.mat")));
  b->Update(0.03);
  // The press above already left the button true, so this assignment changes nothing and the call
  // count has to stay at 1.
  core::SetScriptValue(Of(b), "tryImportParam", value::Bool(true));
  b->Update(0.03);
  EXPECT_EQ(Calls("mattool.CreateMat").size(), 1u) << "the same value again imports nothing";
  Press(b);
  EXPECT_EQ(Calls("mattool.CreateMat").size(), 2u) << "true to false imports again";
  // The tool gets a single argument, the full path of the material file and not the proj: form.
  ASSERT_EQ(Calls("mattool.CreateMat").front().args.size(), 1u);
  EXPECT_EQ(value::ToText(Calls("mattool.CreateMat").front().args[0]), Full("dress/mat/skin.mat"));
}

TEST_F(Import, ASceneRestoredWithTheButtonOnImportsAtItsFirstUpdate) {
  auto b = Make();
  ASSERT_TRUE(b);
  core::SetScriptValue(Of(b), "MaterialParamsConfig", Value(Dump(R"({"m": {"a.mat": {}}})")));
  // The button is already on before the first update, which therefore sees a change without any
  // press. The second update below shows that it is handled once.
  core::SetScriptValue(Of(b), "tryImportParam", value::Bool(true));
  b->Awake();
  b->Update(0.03);
  EXPECT_EQ(Calls("mattool.CreateMat").size(), 1u);
  b->Update(0.03);
  EXPECT_EQ(Calls("mattool.CreateMat").size(), 1u);
}

TEST_F(Import, ExportedShaderNamesPickTheirMaterialAndTheRestTakeCelHair) {
  auto b = Over(R"({"m": {"lower.mat": {"_ShaderName": "cloth"}, "none.mat": {},
                          "upper.mat": {"_ShaderName": "Cloth"}, "multi.mat": {"_ShaderName": "Cloth_multichannel"},
                          "eye.mat": {"_ShaderName": "eye"}}})");
  ASSERT_TRUE(b);
  Press(b);
  const std::string folder = "comm:documents/editor_shaders/3d/";
  // Names are matched with their case: "cloth" in lower.mat is not "Cloth", so it falls back to
  // cel_hair_old.material just as none.mat does, which names no shader at all.
  const std::map<std::string, std::string> expected{{"lower.mat", folder + "cel_hair_old.material"},
                                                    {"none.mat", folder + "cel_hair_old.material"},
                                                    {"upper.mat", folder + "cel_cloth_old.material"},
                                                    {"multi.mat", folder + "cel_cloth.material"},
                                                    {"eye.mat", folder + "cel_eye.material"}};
  EXPECT_EQ(Shaders(), expected);
  // The file holds the shader material's text.
  EXPECT_NE(Material("upper.mat").find("#MATERIAL_DEFINE CelClothOld"), std::string::npos);
  // Five materials saved twice each make 10 calls.
  EXPECT_EQ(Calls("mat.SaveOneMat").size(), 10u) << "twice per material";
}

TEST_F(Import, NumbersVectorsAndColoursAreWrittenWhereTheMaterialDeclaresThem) {
  auto b = Over(R"({"m": {"hair.mat": {"_ShaderName": "cel_hair",
      "_ShadowThreshold": {"type": "Float", "data": 0.25},
      "_MainTex_ST": {"type": "Vector", "data": [3, 3, 0, 0]},
      "_Color": {"type": "Color", "data": [1, 0, 0, 1]},
      "_Unknown": {"type": "Float", "data": 7},
      "_Other": {"type": "Int", "data": 5}}}})");
  ASSERT_TRUE(b);
  Press(b);
  const std::string text = Material("hair.mat");
  // A ranged number keeps its declared bounds in the file: 0 and 1 stand before the value 0.25
  // taken from the dump.
  EXPECT_NE(text.find("_ShadowThreshold = RANGE 0 1 0.25"), std::string::npos) << text;
  EXPECT_NE(text.find("_MainTex_ST = 3 3 0 0"), std::string::npos) << text;
  EXPECT_NE(text.find("_Color = 1 0 0 1"), std::string::npos) << text;
  EXPECT_EQ(text.find("_Unknown"), std::string::npos) << "a parameter the material lacks is passed over";
  // Neither _Unknown nor _Other may leave a line in the file, and the check below shows that
  // passing them over is not reported as an error.
  EXPECT_EQ(text.find("_Other"), std::string::npos);
  // The message is only evaluated when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Import, TextureRecordsHandTheirSettingsToTheMetaFile) {
  // The fields from image to format go into the dump; the rest are the arguments the importer is
  // expected to hand to the meta tool for that image.
  struct Case {
    const char* image;
    int mips;
    const char* wrap;
    const char* filter;
    const char* format;
    bool mipmaps;
    Value wrapGiven, filterGiven;
    bool srgb;
  };
  // Mipmaps are asked for from a count of 2 upwards, so 0 and 1 give false. The colour space is
  // found by the upper-case text "SRGB": "SRGB8" counts, "r8g8b8a8_srgb" does not. Wrap and filter
  // names with no counterpart, such as "Border", are passed on as absent values.
  const std::vector<Case> cases{
      {"a.png", 1, "Repeat", "Bilinear", "R8G8B8A8_SRGB", false, value::Int(tc::TW_REPEAT),
       value::Int(tc::TF_LINEAR), true},
      {"b.png", 2, "Clamp", "Point", "r8g8b8a8_srgb", true, value::Int(tc::TW_CLAMP_TO_EDGE),
       value::Int(tc::TF_NEAREST), false},
      {"c.png", 3, "Mirror", "Trilinear", "SRGB8", true, value::Int(tc::TW_MIRRORED_REPEAT),
       value::Int(tc::TF_LINEAR_MIPMAP_LINEAR), true},
      {"d.png", 0, "Border", "Anisotropic", "RGBA", false, Value(), Value(), false},
  };
  std::string json = R"({"m": {)";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The image has to be on disk, since the importer reports an error for one that is not there.
    Write(std::string("dress/tex/") + c.image, "png");
    // The comma goes before every entry but the first. For the second case this appends ,
    // "b.png.mat": {"_MainTex": ...}, so each image gets a material of its own.
    json += (i ? ", " : "") + std::string(R"(")") + c.image + R"(.mat": {"_MainTex": )" +
            TextureRecord(std::string("tex/") + c.image, c.mips, c.wrap, c.filter, c.format) + "}";
  }
  // The two braces close the mesh "m" and the dump itself.
  auto b = Over(json + "}}");
  ASSERT_TRUE(b);
  Press(b);
  const std::vector<ToolCall> edits = Calls("fileutility.EditTextureMeta");
  ASSERT_EQ(edits.size(), cases.size());
  for (const Case& c : cases) {
    const std::string image = Full(std::string("dress/tex/") + c.image);
    // Calls are looked up by the image's full path, so the test does not depend on the order in
    // which the materials are imported.
    const auto call = std::find_if(edits.begin(), edits.end(),
                                   [&](const ToolCall& e) { return value::ToText(e.args[0]) == image; });
    // The iterator is dereferenced below, so a missing call must stop the test here.
    ASSERT_NE(call, edits.end()) << c.image;
    ASSERT_EQ(call->args.size(), 6u);
    EXPECT_EQ(call->args[1], value::Bool(c.mipmaps)) << c.image;
    EXPECT_EQ(call->args[2], c.wrapGiven) << c.image;
    EXPECT_EQ(call->args[3], c.filterGiven) << c.image;
    EXPECT_EQ(call->args[4].asNumber(), 4.0) << c.image;
    EXPECT_EQ(call->args[5], value::Bool(c.srgb)) << c.image;
    EXPECT_TRUE(fs::exists(image + ".meta")) << c.image;
  }
  EXPECT_EQ(Calls("fileutility.GetTextureMeta").size(), cases.size());
}

TEST_F(Import, AnImageSetsItsTextureAndScaleOffsetOnlyWhenItIsThere) {
  Write("dress/tex/hair.png", "png");
  auto b = Over(R"({"m": {"present.mat": {"_MainTex": )" + TextureRecord("tex/hair.png") + R"(},
                          "missing.mat": {"_MainTex": )" +
                TextureRecord("tex/gone.png") + R"(},
                          "later.mat": {"_Color": {"type": "Color", "data": [0, 1, 0, 1]}}}})");
  ASSERT_TRUE(b);
  Press(b);
  EXPECT_NE(Material("present.mat").find("_MainTex_ST = 2 2 0.5 0.5"), std::string::npos);
  // 1 1 0 0 is what the shader material brings along. The record's 2 2 0.5 0.5 must not be written
  // without its image, or the scale would apply to a texture that was never set.
  EXPECT_NE(Material("missing.mat").find("_MainTex_ST = 1 1 0 0"), std::string::npos)
      << "the material's own scale and offset stay";
  EXPECT_EQ(ErrorsHolding("Failed copy From *****tex/gone.png"), 1);
  // The first message gives the path as the dump has it, the second the full path it was resolved
  // to.
  EXPECT_EQ(ErrorsHolding("Failed copy to   *****" + Full("dress/tex/gone.png")), 1);
  EXPECT_NE(Material("later.mat").find("_Color = 0 1 0 1"), std::string::npos) << "the import goes on";
  // The texture given to the material is made from the relative meta path.
  std::vector<ToolCall> relative = Calls("fileutility.ConverToRelativePath");
  // One call for two texture records: the missing image is given up before this step.
  ASSERT_EQ(relative.size(), 1u);
  EXPECT_EQ(value::ToText(relative[0].args[0]), Full("dress/tex/hair.png") + ".meta");
}

TEST_F(Import, TexturePathsThatLeaveTheDumpsFolderAreRefused) {
  Write("outside.png", "png");
  Write("dress/tex/in.png", "png");
  // A path is judged by where it resolves to, not by whether it holds "..".
  // "tex/../../outside.png" goes down one folder and up two, so it ends above dress/ and is
  // refused, while "tex/../tex/in.png" comes back to tex/in.png and is accepted.
  auto b = Over(R"({"m": {"up.mat": {"_MainTex": )" + TextureRecord("../outside.png") + R"(},
                          "abs.mat": {"_MainTex": )" +
                TextureRecord(Full("outside.png")) + R"(},
                          "deep.mat": {"_MainTex": )" +
                TextureRecord("tex/../../outside.png") + R"(},
                          "in.mat": {"_MainTex": )" +
                TextureRecord("tex/../tex/in.png") + R"(}}})");
  ASSERT_TRUE(b);
  Press(b);
  EXPECT_EQ(ErrorsHolding("'../outside.png' leaves"), 1);
  EXPECT_EQ(ErrorsHolding("'" + Full("outside.png") + "' leaves"), 1);
  EXPECT_EQ(ErrorsHolding("'tex/../../outside.png' leaves"), 1);
  EXPECT_FALSE(fs::exists(Full("outside.png.meta"))) << "nothing outside the dump's folder is touched";
  // The one edit belongs to in.png; the three refused records never reach the meta tool.
  ASSERT_EQ(Calls("fileutility.EditTextureMeta").size(), 1u) << "the import goes on";
  // A refused texture also leaves the material's own scale and offset in place.
  EXPECT_NE(Material("up.mat").find("_MainTex_ST = 1 1 0 0"), std::string::npos);
}

TEST_F(Import, ATextureRecordMissingAKeyIsPassedOverByName) {
  Write("dress/tex/a.png", "png");
  // The record has everything but "ST", and its image exists, so the missing key alone is the
  // reason it is passed over.
  auto b = Over(R"({"m": {"a.mat": {"_MainTex": {"type": "Texture", "Path": "tex/a.png", "MipmapCount": 1,
      "WrapMode": "Repeat", "FilterMode": "Point", "AnisoLevel": 1, "GraphicsFormat": "RGBA"}}}})");
  ASSERT_TRUE(b);
  Press(b);
  EXPECT_EQ(ErrorsHolding("\"ST\""), 1);
  // The record is dropped as a whole: even the settings it does have are not handed on.
  EXPECT_TRUE(Calls("fileutility.EditTextureMeta").empty());
  EXPECT_EQ(Calls("mat.SaveOneMat").size(), 2u) << "the material is still written";
}

TEST_F(Import, AMaterialUnderTwoMeshesGivesOneFile) {
  auto b = Over(R"({"hair": {"shared.mat": {"_Color": {"type": "Color", "data": [1, 1, 0, 1]}}},
                    "body": {"shared.mat": {"_Color": {"type": "Color", "data": [0, 0, 1, 1]}}, "own.mat": {}}})");
  ASSERT_TRUE(b);
  Press(b);
  std::map<std::string, int> created;
  for (const ToolCall& call : Calls("mattool.CreateMat"))
    ++created[fs::path(value::ToText(call.args[0])).filename()];
  EXPECT_EQ(created, (std::map<std::string, int>{{"shared.mat", 1}, {"own.mat", 1}}));
}

TEST_F(Import, LoadingTheDumpDerivesTheFoldersAndKeepsWhatItHadOnFailure) {
  auto b = Make();
  ASSERT_TRUE(b);
  // Awake and Update are not called in this test; everything checked follows from the setter
  // alone.
  core::SetScriptValue(Of(b), "MaterialParamsConfig", Value(""));
  EXPECT_EQ(b->Folder("root"), "") << "an empty path does nothing";
  EXPECT_TRUE(errors.empty());

  core::SetScriptValue(Of(b), "MaterialParamsConfig", Value(Dump(R"({"m": {"a.mat": {}}})")));
  const std::string root = Full("dress/");
  EXPECT_EQ(b->Folder("root"), root);
  EXPECT_EQ(b->Folder("mat"), root + "mat/");
  EXPECT_EQ(b->Folder("fbx"), root + "fbx/");
  EXPECT_EQ(b->Folder("prefab"), root + "prefab/");
  EXPECT_EQ(b->Folder("texture"), root + "texture/");
  const Value loaded = b->GetParams();
  ASSERT_TRUE(loaded.isTable());

  // Neither the folder nor the file exists, which separates the two things the setter does: the
  // parameters stay as they were, but the folders below already follow the new path.
  core::SetScriptValue(Of(b), "MaterialParamsConfig", Value("proj:other/missing.json"));
  EXPECT_EQ(ErrorsHolding("config json file doesn't exist"), 1);
  EXPECT_GE(errors.size(), 2u) << "the loader's own error comes first";
  EXPECT_EQ(b->GetParams(), loaded) << "the parameters held before stay";
  EXPECT_EQ(b->Folder("root"), Full("other/"));

  core::SetScriptValue(Of(b), "MaterialParamsConfig", Value("proj:flat.json"));
  const std::optional<std::string> whole =
      runtime_->Get<corelib::IFileSystem>().PathAssembly("proj:flat.json");
  ASSERT_TRUE(whole);
  EXPECT_EQ(b->Folder("root"), *whole) << "a path without \"/\" is taken whole";
  EXPECT_EQ(b->Folder("mat"), *whole + "mat/");
}

TEST_F(Import, AnImportWithoutAPathOrAMatFolderStops) {
  auto b = Make();
  ASSERT_TRUE(b);
  b->Awake();
  b->Update(0.03);
  Press(b);
  EXPECT_EQ(ErrorsHolding(" Config file path not set"), 1);
  // The message starts with a space, which the exact comparison needs. It must also be the first
  // error, ahead of anything else the stopped import might log.
  EXPECT_EQ(errors.front(), " Config file path not set");
  errors.clear();
  // A folder the file service cannot resolve (it leaves proj:) gives no folders.
  core::SetScriptValue(Of(b), "MaterialParamsConfig", Value("proj:../params.json"));
  // This empty folder is what the second press must stop on, so it is asserted before the button
  // is used.
  ASSERT_EQ(b->Folder("mat"), "");
  Press(b);
  ASSERT_FALSE(errors.empty());
  // The last error is compared, because setting the path above can log errors of its own before
  // the press adds this one.
  EXPECT_EQ(errors.back(), " 'mat' folder doesn't exist");
  EXPECT_TRUE(Calls("mattool.CreateMat").empty());
}

TEST_F(Import, TheSceneDirectoryComesFromTheOpenScene) {
  auto b = Make();
  ASSERT_TRUE(b);
  b->Awake();
  b->Update(0.03);
  EXPECT_EQ(b->GetSceneDirectory(), "") << "no scene file";
  EXPECT_EQ(b->AssemblePath("hair.mat"), "dress/QPRM/hair.mat");
}

// The mesh nodes under a node: children with a render are taken and not searched, the others are
// searched; an inactive node gives nothing.
TEST_F(Import, MeshNodesAreTheFirstRenderCarryingNodesOfActiveBranches) {
  tc::ScenePtr scene = runtime_->Get<engine::SceneManagerExtension>().CreateScene("meshes");
  auto node = [&](const char* name, const tc::NodePtr& parent, bool render, bool active = true) {
    tc::NodePtr n = scene->CreateNode(tc::CT_NODE);
    n->SetName(name);
    if (render) n->CreateComponent(tc::CT_RENDER);
    // The root is made with a null parent and stays unattached; every later node hangs under the
    // parent it is given.
    if (parent) parent->AttachNode(n);
    n->SetActive(active);
    return n;
  };
  const tc::NodePtr root = node("root", nullptr, false);
  const tc::NodePtr hair = node("hair", root, true);
  node("hairTip", hair, true);
  const tc::NodePtr group = node("group", root, false);
  const tc::NodePtr body = node("body", group, true);
  const tc::NodePtr hidden = node("hidden", root, false, false);
  node("underHidden", hidden, true);
  const tc::NodePtr off = node("off", root, true, false);
  std::vector<tc::NodePtr> found;
  ImportMatParam::GetMeshNodes(root, found);
  // hair is taken and ends its branch, so hairTip is missing. group has no render and is searched,
  // which yields body. off is inactive but is taken all the same, since a child's render is
  // enough, while hidden has none and, being inactive, is not searched for underHidden.
  EXPECT_EQ(found, (std::vector<tc::NodePtr>{hair, body, off}));
  found.clear();
  // Starting from an inactive node gives nothing even though a child below it carries a render.
  ImportMatParam::GetMeshNodes(hidden, found);
  EXPECT_TRUE(found.empty());
}

TEST(ImportNames, ScenePathsMaterialNamesAndTexturePaths) {
  EXPECT_EQ(ParseScenePath("D:/studio/demo/assets/scene_a/main.scene"), "D:/studio/demo/assets/scene_a/");
  // A space cannot be part of the match, so the result begins after it, at "studio/", and the
  // drive and "my" are lost.
  EXPECT_EQ(ParseScenePath("D:/my studio/demo/assets/scene_a/main.scene"), "studio/demo/assets/scene_a/");
  // With two assets folders the path is still kept up to the last folder before the file.
  EXPECT_EQ(ParseScenePath("/p/assets/a/assets/b/c.scene"), "/p/assets/a/assets/b/");
  EXPECT_EQ(ParseScenePath("D:/studio/demo/scene_a/main.scene"), std::nullopt);
  // A scene lying directly in assets gives no result: at least one folder has to stand between the
  // two.
  EXPECT_EQ(ParseScenePath("D:/studio/assets/main.scene"), std::nullopt);
  EXPECT_EQ(ParseMaterialName("mats/hair_01.mat"), "hair_01.mat");
  // The name is cut at ".mat", which ".material" also begins with.
  EXPECT_EQ(ParseMaterialName("hair.material"), "hair.mat");
  // A name needs at least one character before the ending.
  EXPECT_EQ(ParseMaterialName("a-b/.mat"), std::nullopt);
  EXPECT_EQ(ParseTexturePath("Assets/Chara/Tex/hair.png"), "hair.png");
  // The first three folders are dropped and the rest is kept, here "d/e.png". "a/b/c" below has
  // only two folders before its last part and so gives no result.
  EXPECT_EQ(ParseTexturePath("a/b/c/d/e.png"), "d/e.png");
  EXPECT_EQ(ParseTexturePath("a/b/c"), std::nullopt);
}

// Every engine material of the shader map is there and declares the cel parameters.
TEST_F(AssetTools, TheMapsShaderMaterialsDeclareTheCelParameters) {
  for (const char* name : {"cel_hair",
                           "cel_cloth",
                           "Cloth",
                           "cel_metal",
                           "cel_cloth_part4",
                           "cel_transparentcloth",
                           "vtuber_body",
                           "orvel_zelk_head",
                           "cel_hair_multichannel",
                           "cel_metal_multichannel",
                           "cel_transparentcloth_multichannel",
                           "Cloth_multichannel",
                           "head",
                           "eye",
                           "cel_eyebrow",
                           "cel_nose",
                           "cel_eyelashes",
                           "cel_eyebottom",
                           "cel_tongue",
                           "ColorShader",
                           "cel_highlight"}) {
    auto material = std::make_shared<tc::MaterialEntity>();
    // The path has to be attached before CreateResource, which loads the material from it.
    material->PushMetadata(std::make_shared<tc::PathMetadata>(ShaderMaterialFor(std::string(name))));
    // Loading must be done when CreateResource returns, since the parameters are asked for right
    // after.
    material->SetJobType(tc::JT_SYNCHRONOUS);
    EXPECT_TRUE(material->CreateResource()) << name;
    for (const char* parameter : {"_MainTex", "_MainTex_ST", "_Color", "_ShadowColor", "_ShadowThreshold"})
      EXPECT_TRUE(material->hasParameter(parameter)) << name << " " << parameter;
    // Shows that hasParameter can also say no; without this the checks above would pass for an
    // answer that is always true.
    EXPECT_FALSE(material->hasParameter("_Missing")) << name;
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A material learns the parameters of the shader material it switches to.
TEST_F(AssetTools, ChangingTheShaderTeachesTheMaterialItsParameters) {
  // The file itself plays no further part; writing it brings the folder m/ into being for the
  // material created next.
  Write("m/new.material", "");
  ASSERT_TRUE(
      value::Call(host().Module("mattool").tablePointer()->get("CreateMat"), {Value("proj:m/a.material")})
          .front()
          .truthy());
  auto material = std::make_shared<tc::MaterialEntity>();
  material->PushMetadata(std::make_shared<tc::PathMetadata>("proj:m/a.material"));
  material->SetJobType(tc::JT_SYNCHRONOUS);
  ASSERT_TRUE(material->CreateResource());
  EXPECT_TRUE(material->hasParameter("TEXTURE_DIFFUSE"));
  // The new material knows TEXTURE_DIFFUSE but not _Color, so a later yes for _Color can only come
  // from the change of shader.
  EXPECT_FALSE(material->hasParameter("_Color"));
  // The parameters are there as soon as the path is changed, with no second CreateResource, and
  // they are added to those known before.
  material->ChangeShaderPath("comm:documents/editor_shaders/3d/cel_metal.material");
  EXPECT_TRUE(material->hasParameter("_Color"));
  EXPECT_TRUE(material->hasParameter("TEXTURE_DIFFUSE")) << "what it knew stays";
  material->ChangeShaderPath("comm:documents/material/shaders/none.shader");
  EXPECT_TRUE(material->hasParameter("_Color")) << "a shader file that is no material teaches nothing";
}

}  // namespace
}  // namespace glimmora::editor::assettools
