#pragma once
// Model folders for the 3D sticker tests: the box meshes, the two-joint skeleton and its 60-frame
// bend (two seconds at 30 frames a second) of testing/model_assets.h under "data/", with the
// config.json each test writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "render/defaults/defined.h"
#include "testing/model_assets.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker::model3d {

// A mesh record: "./data/<mesh>.mesh" with its bind box and the given extra members.
inline std::string MeshRecord(const std::string& mesh, const std::string& extra = "",
                              const std::string& material = R"({"pbrmetallicroughness": {}})") {
  return R"({"name": "./data/)" + mesh + R"(.mesh", "material": )" + material +
         R"(, "boundingbox": {"min": [-0.5, -1, -0.5], "max": [0.5, 1, 0.5]})" +
         (extra.empty() ? "" : ", " + extra) + "}";
}

// The skinned box on the shared skeleton of a version-2 folder.
inline std::string SkinnedVersion2(const std::string& animationName = "data/bend.animation") {
  return R"({"version": 2, "skeleton": {"name": "data/box.skeleton", "animation": {"name": ")" +
         animationName + R"(", "framecount": 60, "hasscale": false}}, "meshes": [)" +
         MeshRecord("box_skinned", R"("maxbonecnt": 30)") + "]}";
}

// The same box on a version-3 or -4 folder's skeleton with an animation list.
inline std::string SkinnedVersion3(int version = 3) {
  return R"({"version": )" + std::to_string(version) +
         R"(, "skeleton": {"name": "data/box.skeleton", "scale": {"hasscale": false},
             "animation": [{"name": "data/bend.animation", "framecount": 60}]}, "meshes": [)" +
         MeshRecord("box_skinned", R"("maxbonecnt": 30)") + "]}";
}

class ModelFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { render::SetDefaultSceneName("glimmoraScene"); }
  // A model folder "<name>" with the shared files and this config; its full path.
  std::string Folder(const std::string& name, const std::string& config) {
    std::filesystem::create_directories(root / (name + "/data"));
    EXPECT_TRUE(::glimmora::testing::WriteModelFiles(root / (name + "/data")));
    root.Write(name + "/config.json", config);
    return root / name;
  }
  ::glimmora::testing::TempDir root;
};

}  // namespace glimmora::sticker::model3d
