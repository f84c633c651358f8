#pragma once
// The toon tests start from an engine with the default scene name in force, a temporary folder with
// the box model files (testing/model_assets.h), and helpers that write version-2 character folders
// whose meshes are copies of the box under the names given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "testing/model_assets.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::toon {

class ToonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    ASSERT_TRUE(testing::WriteModelFiles(folder.path().string()));
  }

  static tamrixcore::IMaterialSystem& Materials() {
    return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  }

  static int Slot(const char* name) {
    return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
        tamrixcore::UNIFORM, name);
  }

  // A character folder below the temporary folder: config.json with the version, the skeleton member
  // (raw JSON, or none when empty) and one mesh entry a name; each name (as written, relative to the
  // folder) is a copy of the box unless listed in `missing`.
  std::string Character(const std::string& sub, const std::vector<std::string>& names, int version = 2,
                        const std::string& skeleton = "", const std::vector<std::string>& missing = {}) {
    const std::string root = folder / sub;
    std::filesystem::create_directories(root);
    std::string meshes;
    for (const std::string& name : names) {
      if (!meshes.empty()) meshes += ",";
      meshes += R"({"name": ")" + name + R"(", "material": {"pbrmetallicroughness": {"basecolortexture": )" +
                R"({"path": "white.png"}}}, "boundingbox": {"min": [-0.5, -1, -0.5], "max": [0.5, 1, 0.5]}})";
      bool absent = false;
      for (const std::string& m : missing) absent = absent || m == name;
      const std::filesystem::path file = std::filesystem::path(root) / name;
      std::filesystem::create_directories(file.parent_path());
      if (!absent)
        std::filesystem::copy_file(folder / "box.mesh", file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    for (const char* name : {"box.skeleton", "bend.animation", "white.png"})
      std::filesystem::copy_file(folder / name, root + "/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
    std::string config = "{\"version\": " + std::to_string(version);
    if (!skeleton.empty()) config += ", \"skeleton\": " + skeleton;
    config += ", \"meshes\": [" + meshes + "]}";
    folder.Write(sub + "/config.json", config);
    return root;
  }

  static constexpr const char* kSkeletonWithAnimation =
      R"({"name": "box.skeleton", "animation": {"name": "bend.animation", "hasscale": true, "framecount": 60}})";

  testing::TempDir folder;
};

}  // namespace glimmora::avatar::toon
