// glTF import: the test box asset (skinned to two joints, one morph target, one animation) becomes
// the engine's files and a model folder config; broken assets are refused with a clear message and
// write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "meshimport/gltf_import.h"
#include "platform/meshfile/mesh_file.h"
#include "testing/gltf_writer.h"
#include "testing/temp_dir.h"

namespace glimmora::meshimport {
namespace {

using testing::GltfAsset;
using testing::kLift;
using testing::SkinnedBoxAsset;
using testing::WriteGlb;
using testing::WriteGltf;

template <class T>
T Read(std::optional<T> (*read)(const std::string&, std::string&), const std::string& path) {
  std::string error;
  auto value = read(path, error);
  EXPECT_TRUE(value) << error;
  return value.value_or(T{});
}

TEST(GltfImport, SkinnedBoxBecomesMeshTargetSkeletonKeyFramesAndConfig) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? ".glb" : ".gltf");
    testing::TempDir folder;
    const std::string file = folder / (binary ? "box.glb" : "box.gltf");
    ASSERT_TRUE(binary ? WriteGlb(SkinnedBoxAsset(), file) : WriteGltf(SkinnedBoxAsset(), file));
    ImportReport report;
    std::string error;
    ASSERT_TRUE(ImportGltf(file, folder / "out", report, error)) << error;
    EXPECT_EQ(report.written, (std::vector<std::string>{"rig.skeleton", "bend.animation", "box_lift.mesh",
                                                        "box.mesh", "config.json"}));

    const meshfile::Mesh mesh = Read(meshfile::ReadMeshFile, folder / "out/box.mesh");
    EXPECT_EQ(mesh.VertexCount(), 24u);
    EXPECT_EQ(mesh.indices.size(), 36u);
    EXPECT_NE(mesh.Find(meshfile::kNormal), nullptr);
    EXPECT_EQ(mesh.skin.joints, (std::vector<std::string>{"root", "tip"}));
    EXPECT_EQ(mesh.bindBox.max, maths::vector3(0.5f, 1.0f, 0.5f));

    const meshfile::Mesh lift = Read(meshfile::ReadMeshFile, folder / "out/box_lift.mesh");
    ASSERT_EQ(lift.VertexCount(), 24u);
    for (std::size_t v = 0; v < 24; ++v) {
      const float y = mesh.Find(meshfile::kPosition)->data[v * 3 + 1];
      EXPECT_FLOAT_EQ(lift.Find(meshfile::kPosition)->data[v * 3 + 1], y > 0 ? y + kLift : y);
    }

    const meshfile::Skeleton rig = Read(meshfile::ReadSkeletonFile, folder / "out/rig.skeleton");
    ASSERT_EQ(rig.joints.size(), 2u);
    EXPECT_EQ(rig.joints[0].name, "root");
    EXPECT_EQ(rig.joints[1].parent, 0);
    EXPECT_EQ(rig.joints[0].translation, maths::vector3(0, -1, 0));

    const meshfile::KeyFrames bend = Read(meshfile::ReadKeyFramesFile, folder / "out/bend.animation");
    EXPECT_EQ(bend.frameCount, 31u);  // one second at 30 frames a second, both ends
    EXPECT_FALSE(bend.hasScale);
    ASSERT_EQ(bend.tracks.size(), 1u);
    EXPECT_EQ(bend.tracks[0].joint, "tip");
    EXPECT_NEAR(glm::degrees(glm::angle(bend.tracks[0].rotations.back())), 90.0f, 0.01f);
    EXPECT_NEAR(glm::degrees(glm::angle(bend.tracks[0].rotations[15])), 45.0f, 0.5f);

    std::ifstream in(folder / "out/config.json");
    const nlohmann::json config = nlohmann::json::parse(in);
    EXPECT_EQ(config["version"], 2);
    EXPECT_EQ(config["skeleton"]["name"], "rig.skeleton");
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
  shortBuffer.buffer.resize(64);
  GltfAsset fan = SkinnedBoxAsset();
  fan.json["meshes"][0]["primitives"][0]["mode"] = 6;
  GltfAsset huge = SkinnedBoxAsset();
  huge.json["accessors"][0]["count"] = 1000000000;  // far more than the buffer holds: refused unread
  GltfAsset noMesh = SkinnedBoxAsset();
  noMesh.json.erase("meshes");
  noMesh.json["nodes"][0].erase("mesh");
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
    const std::string out = folder / (std::string("out_") + c.name);
    EXPECT_FALSE(ImportGltf(c.file, out, report, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(report.written.empty());
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
}  // namespace glimmora::meshimport
