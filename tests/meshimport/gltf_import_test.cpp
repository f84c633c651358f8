// glTF import: the test box asset (skinned to two joints, one morph target, one animation) becomes
// the engine's files and a model folder config; broken assets are refused with a clear message and
// write nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string_view>

#include "meshimport/gltf_import.h"
#include "platform/meshfile/mesh_file.h"
#include "testing/bounded_run.h"
#include "testing/gltf_writer.h"
#include "testing/temp_dir.h"

namespace glimmora::meshimport {
namespace {

using testing::GltfAsset;
using testing::kLift;
using testing::SkinnedBoxAsset;
using testing::WriteGlb;
using testing::WriteGltf;

// Imports glTF files written into temporary folders with ImportGltf and checks both its answer and
// what it leaves on disk. Inputs based on SkinnedBoxAsset() are copies with a few JSON members or
// the buffer changed, so a refusal can be traced to that change. The output of a successful import
// is read back through the meshfile readers, with Read turning a failed read into a test failure.
// A refused import must give its reason in the error text, leave report.written empty and create
// no output folder. The assets built to be costly run inside FinishWithin with a limit of 120
// seconds.
template <class T>
T Read(std::optional<T> (*read)(const std::string&, std::string&), const std::string& path) {
  std::string error;
  auto value = read(path, error);
  // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
  // returns T. A failed read is recorded and an empty T goes back, so a caller has to assert sizes
  // before it indexes.
  EXPECT_TRUE(value) << error;
  return value.value_or(T{});
}

TEST(GltfImport, SkinnedBoxBecomesMeshTargetSkeletonKeyFramesAndConfig) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? ".glb" : ".gltf");
    // A new folder for each container format, so the .glb pass cannot find output left by the
    // .gltf pass.
    testing::TempDir folder;
    const std::string file = folder / (binary ? "box.glb" : "box.gltf");
    ASSERT_TRUE(binary ? WriteGlb(SkinnedBoxAsset(), file) : WriteGltf(SkinnedBoxAsset(), file));
    ImportReport report;
    std::string error;
    ASSERT_TRUE(ImportGltf(file, folder / "out", report, error)) << error;
    // Whole vectors are compared, so the order counts too: the morph target comes before its mesh,
    // and config.json is last.
    EXPECT_EQ(report.written, (std::vector<std::string>{"rig.skeleton", "bend.animation", "box_lift.mesh",
                                                        "box.mesh", "config.json"}));

    const meshfile::Mesh mesh = Read(meshfile::ReadMeshFile, folder / "out/box.mesh");
    // Four vertices on each of six faces give 24, and two triangles a face give 6 × 2 × 3 = 36
    // indices.
    EXPECT_EQ(mesh.VertexCount(), 24u);
    EXPECT_EQ(mesh.indices.size(), 36u);
    EXPECT_NE(mesh.Find(meshfile::kNormal), nullptr);
    EXPECT_EQ(mesh.skin.joints, (std::vector<std::string>{"root", "tip"}));
    EXPECT_EQ(mesh.bindBox.max, maths::vector3(0.5f, 1.0f, 0.5f));

    const meshfile::Mesh lift = Read(meshfile::ReadMeshFile, folder / "out/box_lift.mesh");
    ASSERT_EQ(lift.VertexCount(), 24u);
    for (std::size_t v = 0; v < 24; ++v) {
      // Positions lie flat as x, y, z, so v * 3 + 1 is the y of vertex v.
      const float y = mesh.Find(meshfile::kPosition)->data[v * 3 + 1];
      // The target file holds full positions, not differences: a vertex at y = 1 must read 1 +
      // kLift, and one at or below 0 keeps its y.
      EXPECT_FLOAT_EQ(lift.Find(meshfile::kPosition)->data[v * 3 + 1], y > 0 ? y + kLift : y);
    }

    const meshfile::Skeleton rig = Read(meshfile::ReadSkeletonFile, folder / "out/rig.skeleton");
    ASSERT_EQ(rig.joints.size(), 2u);
    EXPECT_EQ(rig.joints[0].name, "root");
    // A parent is an index into joints, so 0 means "root".
    EXPECT_EQ(rig.joints[1].parent, 0);
    EXPECT_EQ(rig.joints[0].translation, maths::vector3(0, -1, 0));

    const meshfile::KeyFrames bend = Read(meshfile::ReadKeyFramesFile, folder / "out/bend.animation");
    EXPECT_EQ(bend.frameCount, 31u);  // one second at 30 frames a second, both ends
    EXPECT_FALSE(bend.hasScale);
    ASSERT_EQ(bend.tracks.size(), 1u);
    EXPECT_EQ(bend.tracks[0].joint, "tip");
    // glm::angle answers in radians. The last frame, 30, has the full turn of 90 degrees; frame 15
    // is 15/30 of the way, hence 45.
    EXPECT_NEAR(glm::degrees(glm::angle(bend.tracks[0].rotations.back())), 90.0f, 0.01f);
    EXPECT_NEAR(glm::degrees(glm::angle(bend.tracks[0].rotations[15])), 45.0f, 0.5f);

    std::ifstream in(folder / "out/config.json");
    const nlohmann::json config = nlohmann::json::parse(in);
    EXPECT_EQ(config["version"], 2);
    EXPECT_EQ(config["skeleton"]["name"], "rig.skeleton");
    // Must agree with the frameCount read from bend.animation above.
    EXPECT_EQ(config["skeleton"]["animation"]["framecount"], 31);
    EXPECT_EQ(config["meshes"][0]["name"], "box.mesh");
    EXPECT_EQ(config["meshes"][0]["maxbonecnt"], 30);
    EXPECT_EQ(config["meshes"][0]["blendshapes"][0], "lift");
  }
}

TEST(GltfImport, BrokenAssetsAreRefusedWithTheirFaultAndWriteNothing) {
  testing::TempDir folder;
  GltfAsset outside = SkinnedBoxAsset();
  outside.json["meshes"][0]["primitives"][0]["indices"] = 99;
  GltfAsset shortBuffer = SkinnedBoxAsset();
  // The accessors still describe the whole box: 24 positions of three 4-byte floats alone take 288
  // bytes, far more than the 64 left.
  shortBuffer.buffer.resize(64);
  GltfAsset fan = SkinnedBoxAsset();
  // Mode 6 is a triangle fan in glTF, so this asset is well formed and is refused for its kind of
  // primitive.
  fan.json["meshes"][0]["primitives"][0]["mode"] = 6;
  GltfAsset huge = SkinnedBoxAsset();
  huge.json["accessors"][0]["count"] = 1000000000;  // far more than the buffer holds: refused unread
  GltfAsset noMesh = SkinnedBoxAsset();
  noMesh.json.erase("meshes");
  // The node's reference has to go as well, or it would name a mesh that does not exist and the
  // refusal could be about that instead.
  noMesh.json["nodes"][0].erase("mesh");
  // The comma expressions in the table write the file first and then yield its path, so the inputs
  // exist before the loop starts. The reason is a fragment to find in the error; where it is a
  // file name, the error just has to name the asset.
  struct Case {
    const char* name;
    std::string file;
    const char* reason;
  } cases[] = {
      {"not json", folder.Write("text.gltf", "this is not a glTF asset"), "cannot read"},
      {"index accessor outside", (WriteGltf(outside, folder / "outside.gltf"), folder / "outside.gltf"),
       "outside.gltf"},
      {"buffer too short", (WriteGltf(shortBuffer, folder / "short.gltf"), folder / "short.gltf"),
       "short.gltf"},
      {"count beyond the buffer", (WriteGltf(huge, folder / "huge.gltf"), folder / "huge.gltf"), "huge.gltf"},
      {"triangle fan", (WriteGltf(fan, folder / "fan.gltf"), folder / "fan.gltf"), "not supported"},
      {"no mesh", (WriteGltf(noMesh, folder / "empty.gltf"), folder / "empty.gltf"), "holds no mesh"},
      {"missing", folder / "missing.gltf", "missing.gltf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportReport report;
    std::string error;
    // An output folder per case, so that files written by one case cannot be blamed on another.
    const std::string out = folder / (std::string("out_") + c.name);
    EXPECT_FALSE(ImportGltf(c.file, out, report, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(report.written.empty());
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// The text of a .gltf with `extras` nested `depth` arrays deep in front of the asset's members.
std::string DeeplyNested(const GltfAsset& asset, const std::string& scratch, std::size_t depth) {
  EXPECT_TRUE(WriteGltf(asset, scratch));
  std::ifstream in(scratch);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // substr(1) drops the asset's own opening brace because the new text already has one; depth 2
  // gives {"extras":[[]], followed by the asset's members. This needs the written text to start
  // with that brace and to hold at least one member.
  return "{\"extras\":" + std::string(depth, '[') + std::string(depth, ']') + "," + text.substr(1);
}

// What an import of `file` answers, and that a refusal wrote nothing.
std::string Refusal(const std::string& file, const std::string& out) {
  ImportReport report;
  std::string error;
  EXPECT_FALSE(ImportGltf(file, out, report, error)) << file;
  EXPECT_TRUE(report.written.empty());
  EXPECT_FALSE(std::filesystem::exists(out));
  // The text goes back to the caller, which knows the reason to look for.
  return error;
}

TEST(GltfImport, HostileAssetsAreRefusedWithTheirFaultWithinBounds) {
  testing::TempDir folder;
  GltfAsset colour = SkinnedBoxAsset();
  colour.json["meshes"][0]["primitives"][0]["attributes"]["COLOR_0"] = 1000000;
  GltfAsset normal = SkinnedBoxAsset();
  normal.json["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = -5;
  GltfAsset skin = SkinnedBoxAsset();
  skin.json["nodes"][0]["skin"] = 7;
  GltfAsset mesh = SkinnedBoxAsset();
  // The box's own node stays intact; the bad index sits on a node added beside it.
  mesh.json["nodes"].push_back({{"mesh", 40}});
  GltfAsset joint = SkinnedBoxAsset();
  // Node 1 is a real joint, so the fault is in the second entry alone.
  joint.json["skins"][0]["joints"] = {1, 99};
  GltfAsset child = SkinnedBoxAsset();
  child.json["nodes"][1]["children"] = {2, 1234};
  GltfAsset loop = SkinnedBoxAsset();
  // Node 1 already has node 2 as its child, so this closes the circle 1, 2, 1.
  loop.json["nodes"][2]["children"] = {1};
  GltfAsset glbDeep = SkinnedBoxAsset();
  nlohmann::json deep = nlohmann::json::array();
  // Each pass puts the array so far inside a new one-element array. json::array says so outright,
  // since plain braces round a single json value may copy it instead of wrapping it, depending on
  // the compiler.
  for (int level = 0; level < 200; ++level) deep = nlohmann::json::array({deep});
  glbDeep.json["extras"] = deep;
  struct Case {
    const char* name;
    std::string file;
    std::string_view reason;
  } cases[] = {
      {"colour accessor far outside", (WriteGltf(colour, folder / "colour.gltf"), folder / "colour.gltf"),
       "accessor 1000000 does not exist"},
      {"negative attribute accessor", (WriteGltf(normal, folder / "normal.gltf"), folder / "normal.gltf"),
       "accessor -5 does not exist"},
      {"skin outside", (WriteGltf(skin, folder / "skin.gltf"), folder / "skin.gltf"),
       "skin 7 does not exist"},
      {"mesh outside", (WriteGltf(mesh, folder / "mesh.gltf"), folder / "mesh.gltf"),
       "mesh 40 does not exist"},
      {"joint outside", (WriteGltf(joint, folder / "joint.gltf"), folder / "joint.gltf"),
       "a joint names no node"},
      {"child outside", (WriteGltf(child, folder / "child.gltf"), folder / "child.gltf"),
       "child node 1234 does not exist"},
      {"node loop", (WriteGltf(loop, folder / "loop.gltf"), folder / "loop.gltf"), "has a loop"},
      {"nested 20,000 deep",
       folder.Write("deep.gltf", DeeplyNested(SkinnedBoxAsset(), folder / "scratch.gltf", 20000)),
       "deeper than 64 levels"},
      {"nested 65 deep",
       folder.Write("deep65.gltf", DeeplyNested(SkinnedBoxAsset(), folder / "scratch.gltf", 65)),
       "deeper than 64 levels"},
      {".glb nested 200 deep", (WriteGlb(glbDeep, folder / "deep.glb"), folder / "deep.glb"),
       "deeper than 64 levels"},
      {"a folder", (std::filesystem::create_directory(folder / "dir.gltf"), folder / "dir.gltf"),
       "regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit applies to one asset at a time. The lambda refers to c and folder, so it must not
    // outlive this pass of the loop.
    testing::FinishWithin(std::chrono::seconds(120), [&] {
      const std::string error = Refusal(c.file, folder / (std::string("out_") + c.name));
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    });
  }
  // A peak does not fall again, so one check after the loop covers all the cases above.
  EXPECT_LT(testing::PeakResidentBytes(), testing::kMostHostileBytes);
}

TEST(GltfImport, NestingUpToTheLimitStillImports) {
  testing::TempDir folder;
  // 60 arrays inside the top object stay below the limit of 64 levels that the 65-deep case above
  // exceeds.
  const std::string file =
      folder.Write("deep.gltf", DeeplyNested(SkinnedBoxAsset(), folder / "scratch.gltf", 60));
  ImportReport report;
  std::string error;
  EXPECT_TRUE(ImportGltf(file, folder / "out", report, error)) << error;
}

// The box with its buffer in a file of its own, named by `uri`.
std::string WithBufferFile(const GltfAsset& asset, const std::string& file, const std::string& uri) {
  nlohmann::json json = asset.json;
  // Replaces the whole buffer list, so the geometry can come from nowhere but the uri. The bytes
  // are not written here: the caller has to put them where the uri leads.
  json["buffers"] = {{{"byteLength", asset.buffer.size()}, {"uri", uri}}};
  // The temporary stream is closed at the end of the statement, so the file is complete before its
  // path is returned.
  std::ofstream(file) << json.dump();
  return file;
}

void WriteBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  // An ofstream does not create missing folders; without this the write would fail silently.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(GltfImport, BuffersAreReadFromTheAssetsFolderOnly) {
  testing::TempDir root;
  const GltfAsset box = SkinnedBoxAsset();
  // The outside file holds exactly the box's buffer: were it read, the import would succeed.
  WriteBytes(root / "outside/secret.bin", box.buffer);
  WriteBytes(root / "asset/inner/box.bin", box.buffer);
  // The link's own path lies inside the asset's folder and just its target is outside, so
  // comparing the uri text would not reveal it.
  std::filesystem::create_symlink(root / "outside/secret.bin", root / "asset/linked.bin");
  // Opening a FIFO for reading normally blocks until a writer comes, so an import that opened this
  // one would hang rather than fail.
  ASSERT_EQ(::mkfifo((root / "asset/pipe.bin").c_str(), 0600), 0);

  ImportReport report;
  std::string error;
  // The same box with a buffer inside the folder must import; this shows that the refusals below
  // come from where the uri leads and not from how WithBufferFile writes the asset.
  EXPECT_TRUE(ImportGltf(WithBufferFile(box, root / "asset/inside.gltf", "inner/box.bin"),
                         root / "inside_out", report, error))
      << error;

  // "inner/../../outside" climbs from inner to asset to the root and then enters outside. %2E is
  // an encoded dot, so "%2E%2E" becomes ".." once the uri is decoded.
  struct Case {
    const char* name;
    std::string uri;
  } cases[] = {
      {"parent folder", "../outside/secret.bin"},      {"inside then out", "inner/../../outside/secret.bin"},
      {"absolute", (root / "outside/secret.bin")},     {"link to outside", "linked.bin"},
      {"encoded parent", "%2E%2E/outside/secret.bin"}, {"a FIFO inside", "pipe.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The asset file is overwritten for each uri, while the output folder is new each time.
    const std::string file = WithBufferFile(box, root / "asset/escape.gltf", c.uri);
    const std::string refusal = Refusal(file, root / (std::string("out_") + c.name));
    EXPECT_NE(refusal.find("escape.gltf"), std::string::npos) << refusal;
  }
}

TEST(GltfImport, TenThousandJointsAreOrderedParentsFirstWithinBounds) {
  constexpr int kJoints = 10000;
  GltfAsset chain = SkinnedBoxAsset();
  auto& json = chain.json;
  // The box's matrices are for two joints and would not cover 10,000. Without this member glTF
  // takes identity matrices.
  json["skins"][0].erase("inverseBindMatrices");
  // Nodes 1 ("root") and 2 ("tip") begin the chain; each further node hangs below the one before.
  std::vector<int> joints;
  // n is the index the new node gets, which holds because the box has nodes 0 to 2. For n = 3,
  // node 2 gets child 3 and "j3" is then added at index 3.
  for (int n = 3; n <= kJoints; ++n) {
    json["nodes"][static_cast<std::size_t>(n - 1)]["children"] = {n};
    json["nodes"].push_back({{"name", "j" + std::to_string(n)}});
  }
  for (int n = kJoints; n >= 1; --n) joints.push_back(n);  // listed children first
  json["skins"][0]["joints"] = joints;
  testing::TempDir folder;
  ASSERT_TRUE(WriteGltf(chain, folder / "chain.gltf"));
  testing::FinishWithin(std::chrono::seconds(120), [&] {
    ImportReport report;
    std::string error;
    // ASSERT inside a lambda leaves just the lambda. After a failed import the test goes on to
    // Read, and the size check below ends it.
    ASSERT_TRUE(ImportGltf(folder / "chain.gltf", folder / "out", report, error)) << error;
  });
  const meshfile::Skeleton rig = Read(meshfile::ReadSkeletonFile, folder / "out/rig.skeleton");
  ASSERT_EQ(rig.joints.size(), static_cast<std::size_t>(kJoints));
  EXPECT_EQ(rig.joints[0].name, "root");
  // -1 marks a joint without a parent.
  EXPECT_EQ(rig.joints[0].parent, -1);
  EXPECT_EQ(rig.joints[1].name, "tip");
  EXPECT_EQ(rig.joints.back().name, "j" + std::to_string(kJoints));
  // The list 10000 … 1 must come out as 1 … 10000, so joint i hangs below joint i - 1. ASSERT
  // stops at the first wrong parent instead of reporting thousands.
  for (std::size_t i = 1; i < rig.joints.size(); ++i)
    ASSERT_EQ(rig.joints[i].parent, static_cast<int>(i) - 1) << i;
}

}  // namespace
}  // namespace glimmora::meshimport
