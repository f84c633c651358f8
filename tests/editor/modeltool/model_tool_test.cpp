// The model tool's exports over files the tests write: mesh folders to OBJs, converted descriptions
// to model entries, data folders and mesh lists, models through the converter, bad input.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/json/orvel_json.h"
#include "model_tool_fixture.h"
#include "value/table.h"

namespace glimmora::editor::modeltool::testing {
namespace {

using nlohmann::json;

const Positions kTriangle{{0.5f, 1, -2}, {0, 0, 0}, {3, 4, 5}};

// A value table of the JSON text (the export configuration as the tool is handed it).
value::Value Decoded(const json& document) {
  // Going through text gives the tool's own value form rather than an nlohmann document. The view
  // points into a temporary string that lives just until the parse returns.
  return runtime::Current().Get<core::OrvelJson>().LoadJsonString(std::string_view(document.dump()));
}

// Exec takes a whole call as text, CallEntry a bare name; both reach the entries that HasEntry
// reports.
TEST_F(ModelToolTest, TheEntryTableIsServedByNameAndRunsItsOperationsFromText) {
  for (const char* name : {"Initialize", "ExportMeshToObjs", "ExportModels", "ExportFaceBs", "ExportFbx",
                           "ExportBlendshapeObjs", "ExportMeshToObj", "SendImages", "ShowResourceUsage"})
    EXPECT_TRUE(entry->HasEntry(name)) << name;
  WriteMesh(Path("meshes/head.mesh"), kTriangle, {0, 1, 2});
  // The path is spliced between single quotes, so the temporary folder's own path must not contain
  // one.
  entry->Exec("ExportMeshToObjs('" + Path("meshes/") + "')");
  // OBJ counts vertices from one, so the indices 0, 1, 2 become "f 1 2 3". The suffix is added to
  // the full file name: head.mesh gives head.mesh.obj.
  EXPECT_EQ(ReadText(Path("meshes/head.mesh.obj")), "v 0.5 1 -2\nv 0 0 0\nv 3 4 5\nf 1 2 3\n");

  // Initialize without folders set says so and writes nothing.
  entry->CallEntry("Initialize");
  EXPECT_TRUE(log.Contains("no mesh folders are set"));
}

TEST_F(ModelToolTest, InitializeExportsTheFoldersOfItsSettings) {
  WriteMesh(Path("female/eye_l/data/eye.mesh"), kTriangle, {0, 1, 2});
  // The reversed indices show that the winding is kept: 2, 1, 0 must come out as "f 3 2 1", not
  // sorted.
  WriteMesh(Path("male/head/data/head.mesh"), kTriangle, {2, 1, 0});
  // Folders stand in the first and the last of the six places with empty strings between them, so
  // an empty setting must be passed over without ending the run.
  tool->settings.meshFolders = {Path("female/eye_l/data/"), "", "", "", "", Path("male/head/data/")};
  tool->Initialize();
  EXPECT_TRUE(Exists(Path("female/eye_l/data/eye.mesh.obj")));
  EXPECT_EQ(ReadText(Path("male/head/data/head.mesh.obj")), "v 0.5 1 -2\nv 0 0 0\nv 3 4 5\nf 3 2 1\n");
  // Some empty settings are not worth the message; it belongs to the case where no folder is set,
  // as in the test above.
  EXPECT_FALSE(log.Contains("no mesh folders are set"));
}

TEST_F(ModelToolTest, OnlyDotMeshFilesAreExportedAndABrokenOneIsLoggedAndPassedOver) {
  WriteMesh(Path("m/head.mesh"), kTriangle, {0, 1, 2});
  // The extension is matched with its case, so this file gets no OBJ. The test needs a file system
  // that tells head.MESH from head.mesh; otherwise the two writes would land in one file.
  WriteMesh(Path("m/head.MESH"), kTriangle, {0, 1, 2});
  WriteMesh(Path("m/tail.mesh"), {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {0, 1, 2});
  Write("m/broken.mesh", "not a mesh");
  Write("m/notes.txt", "x");
  tool->ExportMeshToObjs(Path("m/"));
  // Tree sorts by character code, which puts "head.MESH" before "head.mesh". The whole listing is
  // compared, so a stray output for the broken mesh or the notes would show too.
  EXPECT_EQ(Tree(Path("m")),
            (std::vector<std::string>{"broken.mesh", "head.MESH", "head.mesh", "head.mesh.obj", "notes.txt",
                                      "tail.mesh", "tail.mesh.obj"}));
  // The text is matched as the tool logs it, spelling included.
  EXPECT_TRUE(log.Contains("Faile to load mesh: " + Path("m/broken.mesh")));
  EXPECT_EQ(ObjPositions(Path("m/tail.mesh.obj")), (Positions{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}));
}

// A converted folder "conv/" of three meshes (the third missing) and a texture folder "tex/".
class MeshEntries : public ModelToolTest {
 protected:
  // The base set-up has to come first: it points "test:" at the folder and makes the tool. The
  // three mesh entries then lead down different paths: a has no material, b names a base colour
  // texture, and gone names a file that is not written.
  void SetUp() override {
    ModelToolTest::SetUp();
    WriteMesh(Path("conv/data/a.mesh"), kTriangle, {0, 1, 2});
    WriteMesh(Path("conv/data/b.mesh"), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2});
    WriteJson(
        "conv/config.json",
        {{"meshes",
          {{{"name", "./data/a.mesh"}},
           {{"name", "./data/b.mesh"},
            {"material", {{"pbrmetallicroughness", {{"basecolortexture", {{"path", "./data/b_col.png"}}}}}}}},
           {{"name", "./data/gone.mesh"}}}}});
    // The files named after a cover the four textures that one map value stands for. Neither
    // fixed.tga nor b_col.png follows from the map; they are reached through "fixed_textures" and
    // through b's material.
    for (const char* t : {"a.tga", "a_n.tga", "a_sp.tga", "a_g.tga", "fixed.tga", "b_col.png"})
      Write(std::string("tex/") + t, t);
  }
  // The result folders are the caller's (ExportModels and ExportFaceBs make them first).
  bool Export(const json& config, bool separate) {
    std::filesystem::create_directories(Path("out/mesh"));
    std::filesystem::create_directories(Path("out/obj"));
    return tool->ExportMeshToObj("model", Path("conv/"), Path("tex/"), Path("out/mesh/"), Path("out/obj/"),
                                 Decoded(config), separate);
  }
  // It holds a value for each key the export may replace (mesh, texture, normal, specular, gloss)
  // and two, "render" and "nested", that must come through untouched. A leftover "t0" or "n0" in a
  // result therefore shows that the key was not replaced.
  const json kTemplate = {{"mesh", "keep"}, {"texture", "t0"}, {"normal", "n0"},           {"specular", "s0"},
                          {"gloss", "g0"},  {"render", "r"},   {"nested", {{"x", {1, 2}}}}};
};

TEST_F(MeshEntries, TheTextureMapReplacesTemplateKeysOfTheMeshesItHolds) {
  // The map value "a" is a stem: it yields a.tga, a_n.tga, a_sp.tga and a_g.tga under "data/".
  // "mesh_json_key" names an extra key, here "bs", whose value is the mesh's name with ".json".
  ASSERT_TRUE(Export({{"default", kTemplate},
                      {"tex_map", {{"a", "a"}}},
                      {"fixed_textures", {"fixed.tga"}},
                      {"mesh_json_key", "bs"}},
                     false));
  const json models = ReadJson(Path("out/mesh/model.json"))["models"];
  ASSERT_EQ(models.size(), 3u);
  // The expected entry starts from the template, so the comparison also covers the keys that
  // should not change.
  json a = kTemplate;
  a.update({{"mesh", "data/a.mesh"},
            {"texture", "data/a.tga"},
            {"normal", "data/a_n.tga"},
            {"specular", "data/a_sp.tga"},
            {"gloss", "data/a_g.tga"},
            {"bs", "data/a.json"}});
  EXPECT_EQ(models[0], a);
  // b is not in the map: no texture keys of its own, the template's kept.
  json b = kTemplate;
  b.update({{"mesh", "data/b.mesh"}, {"bs", "data/b.json"}});
  EXPECT_EQ(models[1], b);
  // The mesh that fails to load keeps its entry and its place in the list, and gets no OBJ or copy.
  json gone = kTemplate;
  gone.update({{"mesh", "data/gone.mesh"}, {"bs", "data/gone.json"}});
  EXPECT_EQ(models[2], gone);
  EXPECT_TRUE(log.Contains("Faile to load mesh: " + Path("conv/data/gone.mesh")));

  // No a.json or b.json is here although the entries name them: the export writes the name and not
  // the file. b_col.png is missing as well, since b's base colour is not used once a texture map
  // is given.
  EXPECT_EQ(Tree(Path("out/mesh/data")), (std::vector<std::string>{"a.mesh", "a.tga", "a_g.tga", "a_n.tga",
                                                                   "a_sp.tga", "b.mesh", "fixed.tga"}));
  // The list names gone too, so a name in it does not promise an OBJ beside it.
  EXPECT_EQ(ReadJson(Path("out/obj/mesh_list.json")), json({"a", "b", "gone"}));
  EXPECT_EQ(ReadText(Path("out/obj/a.obj")), "v 0.5 1 -2\nv 0 0 0\nv 3 4 5\nf 1 2 3\n");
  EXPECT_TRUE(Exists(Path("out/obj/b.obj")));
  EXPECT_FALSE(Exists(Path("out/obj/gone.obj")));
  EXPECT_TRUE(log.Contains("copy " + Path("tex/fixed.tga") + " to " + Path("out/mesh/data/fixed.tga")));
}

TEST_F(MeshEntries, WithoutATextureMapTheBaseColourPathNamesTheColourTexture) {
  ASSERT_TRUE(Export({{"default", kTemplate}}, false));
  const json models = ReadJson(Path("out/mesh/model.json"))["models"];
  ASSERT_EQ(models.size(), 3u);
  EXPECT_EQ(models[0]["texture"], "t0");  // no base colour: the template's
  // "./data/b_col.png" loses its "./" in the entry, and the file itself is taken from the texture
  // folder.
  EXPECT_EQ(models[1]["texture"], "data/b_col.png");
  // A base colour path replaces the "texture" key and leaves the template's other texture keys
  // alone.
  EXPECT_EQ(models[1]["normal"], "n0");
  EXPECT_FALSE(models[1].contains("bs"));
  EXPECT_EQ(Tree(Path("out/mesh/data")), (std::vector<std::string>{"a.mesh", "b.mesh", "b_col.png"}));
}

TEST_F(MeshEntries, SeparateMeshesGetFoldersOfTheirOwnWithOneEntryEach) {
  ASSERT_TRUE(Export(
      {{"default", json::object()}, {"tex_map", {{"a", "a"}}}, {"fixed_textures", {"fixed.tga"}}}, true));
  EXPECT_FALSE(Exists(Path("out/mesh/model.json")));
  // The expected data folder of each mesh; gone has a folder and an entry but not even the fixed
  // texture, because its mesh does not load.
  const std::pair<const char*, std::vector<std::string>> folders[] = {
      {"a", {"a.mesh", "a.tga", "a_g.tga", "a_n.tga", "a_sp.tga", "fixed.tga"}},
      {"b", {"b.mesh", "fixed.tga"}},  // not in the map: the fixed textures alone
      {"gone", {}}};
  for (const auto& [m, data] : folders) {
    SCOPED_TRACE(m);
    const json models = ReadJson(Path(std::string("out/mesh/") + m + "/" + m + ".json"))["models"];
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0]["mesh"], std::string("data/") + m + ".mesh");
    // Tree answers an empty list for a missing folder as well as for an empty one, so gone's empty
    // list needs this check to prove that the folder was made.
    EXPECT_TRUE(std::filesystem::is_directory(Path(std::string("out/mesh/") + m + "/data")));
    EXPECT_EQ(Tree(Path(std::string("out/mesh/") + m + "/data")), data);
  }
  // The OBJ folder and its list stay shared when the meshes are separate.
  EXPECT_EQ(ReadJson(Path("out/obj/mesh_list.json")), json({"a", "b", "gone"}));
}

TEST_F(ModelToolTest, AConvertedFolderWithoutMeshesAnswersTrueAndWritesNothing) {
  // A null description means that config.json is not written; the other case has a description
  // that lacks "meshes".
  const std::pair<const char*, const char*> cases[] = {{"no description", nullptr},
                                                       {"no meshes", R"({"morpher": []})"}};
  for (const auto& [what, description] : cases) {
    SCOPED_TRACE(what);
    // The converted folder is made anew so that the second case cannot see files of the first. The
    // result folders may stay, as the first case must leave them empty.
    std::filesystem::remove_all(Path("conv"));
    std::filesystem::create_directories(Path("conv"));
    if (description) Write("conv/config.json", description);
    std::filesystem::create_directories(Path("out/mesh"));
    std::filesystem::create_directories(Path("out/obj"));
    EXPECT_TRUE(tool->ExportMeshToObj("m", Path("conv/"), Path("tex/"), Path("out/mesh/"), Path("out/obj/"),
                                      Decoded({{"default", json::object()}}), false));
    EXPECT_EQ(Tree(Path("out")), (std::vector<std::string>{"mesh", "obj"}));
  }
}

// Eight corners and six four-sided faces, numbered from one as OBJ requires.
const char kCubeObj[] =
    "o cube\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
    "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";
// The two triangles share the edge from corner 1 to corner 3, so six face corners refer to four
// vertices.
const char kSquareObj[] = "o square\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n";

TEST_F(ModelToolTest, ModelsAreConvertedAndExportedIntoTheirThreeFolders) {
  Write("models/a.obj", kCubeObj);
  Write("models/b.obj", kSquareObj);
  Write("models/c.fbx", "not a model\n");
  // ExportModels is given just the models folder and finds the textures in its "tex" sub-folder.
  Write("models/tex/skin.tga", "skin");
  WriteJson("models/config.json", {{"default", {{"render", "r"}}}, {"fixed_textures", {"skin.tga"}}});
  tool->ExportModels("test:models", false);

  for (const char* model : {"a", "b"}) {
    SCOPED_TRACE(model);
    const std::string N = model;
    const json list = ReadJson(Path("models/obj/" + N + "/mesh_list.json"));
    ASSERT_EQ(list.size(), 1u);
    // The converter chooses the mesh's name, so the test reads it from the list instead of
    // assuming it.
    const std::string m = list[0];
    EXPECT_TRUE(Exists(Path("models/orvel/" + N + "/config.json")));
    EXPECT_TRUE(Exists(Path("models/orvel/" + N + "/data/" + m + ".mesh")));
    EXPECT_TRUE(Exists(Path("models/obj/" + N + "/" + m + ".obj")));
    std::vector<std::string> data{m + ".mesh", "skin.tga"};
    // The mesh's name may sort before or after "skin.tga", and Tree answers in sorted order.
    std::sort(data.begin(), data.end());
    EXPECT_EQ(Tree(Path("models/mesh/" + N + "/data")), data);
    const json models = ReadJson(Path("models/mesh/" + N + "/" + N + ".json"))["models"];
    ASSERT_EQ(models.size(), 1u);
    // The fixed texture is copied into the data folder but adds no key to the entry.
    EXPECT_EQ(models[0], json({{"render", "r"}, {"mesh", "data/" + m + ".mesh"}}));
  }
  // The square's OBJ holds its four corners and two triangles.
  const std::string square = ReadJson(Path("models/obj/b/mesh_list.json"))[0];
  Positions corners = ObjPositions(Path("models/obj/b/" + square + ".obj"));
  // The vertex order is left to the converter; sorting makes the check depend on the set of
  // corners alone.
  std::sort(corners.begin(), corners.end());
  EXPECT_EQ(corners, (Positions{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}));
  // The unreadable model is logged by the converter, naming it; the others are exported.
  EXPECT_TRUE(log.Contains("cannot convert " + Path("models/c.fbx")));
  EXPECT_FALSE(Exists(Path("models/obj/c/mesh_list.json")));
}

TEST_F(ModelToolTest, TwoModelsOfOneNameShareTheirFoldersAndTheLaterInTheListingWins) {
  std::filesystem::create_directories(Path("both"));
  // The check below can tell the two models apart only if the description converted from this FBX
  // has a "morpher" key, which the plain square lacks.
  std::filesystem::copy_file(std::string(GLIMMORA_TEST_DATA) + "/../../examples/modeltool/test/face/face.fbx",
                             Path("both/a.fbx"));
  Write("both/a.obj", kSquareObj);
  WriteJson("both/config.json", {{"default", json::object()}});
  tool->ExportModels("test:both", false);
  // The folder keeps the case of the model's name. This needs a file system that tells "A" from
  // "a".
  EXPECT_FALSE(Exists(Path("both/orvel/A")));
  const json description = ReadJson(Path("both/orvel/a/config.json"));
  EXPECT_FALSE(description.contains("morpher")) << "a.obj, listed after a.fbx, wrote the description last";
  const json list = ReadJson(Path("both/obj/a/mesh_list.json"));
  // The list holds the later model's single mesh; nothing of the earlier one is merged into it.
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(description["meshes"][0]["name"], "./data/" + list[0].get<std::string>() + ".mesh");
  EXPECT_EQ(ReadJson(Path("both/mesh/a/a.json"))["models"][0]["mesh"],
            "data/" + list[0].get<std::string>() + ".mesh");
}

TEST_F(ModelToolTest, AModelsFolderWithoutAUsableConfigurationStopsBeforeWritingAnything) {
  const std::pair<const char*, const char*> cases[] = {
      {"no configuration", nullptr}, {"no default", R"({"tex_map": {}})"}, {"not JSON", "{oops"}};
  for (const auto& [what, config] : cases) {
    SCOPED_TRACE(what);
    std::filesystem::remove_all(Path("models"));
    Write("models/a.obj", kSquareObj);
    if (config) Write("models/config.json", config);
    // Taken after the inputs are written, so any difference afterwards is the tool's doing.
    const std::vector<std::string> before = Tree(Path("models"));
    // Without this, a line logged by an earlier case could satisfy the check at the end.
    log.Clear();
    tool->ExportModels("test:models", false);
    EXPECT_EQ(Tree(Path("models")), before);
    EXPECT_FALSE(log.Lines().empty()) << "the loader's error, or the missing default, is logged";
  }
}

}  // namespace
}  // namespace glimmora::editor::modeltool::testing
