#pragma once
// Part-model tests: the default scene, the camera entry's main camera and a render queue started as
// the entry starts it, and a folder of small models: box.mesh (from (-0.5, -1, -0.5) to
// (0.5, 1, 0.5)) and its blend-shape targets (jawOpen.mesh moves every vertex by (0, 1, 0),
// mouthSmile.mesh by (2, 0, 0), eyeBlink_L.mesh by (0, 0, 3)), and the tongue's model folder
// tongue/ whose shared skeleton plays a 30-frame clip.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "avatar/emoji/emoji_data.h"
#include "core/json/orvel_json.h"
#include "platform/corelib/log.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "testing/model_assets.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::emoji::testing {

inline constexpr const char* kMaterial = "comm:documents/material/nl_simple.material";
inline constexpr int kClipFrames = 30;

class PartsTest : public ::testing::Test {
 public:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    ASSERT_TRUE(glimmora::testing::WriteModelFiles(folder.path().string()));
    Target("jawOpen", {0, 1, 0});
    Target("mouthSmile", {2, 0, 0});
    Target("eyeBlink_L", {0, 0, 3});
    std::string error;
    ASSERT_TRUE(meshfile::WriteFileBytes(
        folder / "clip.animation", meshfile::EncodeKeyFrames(glimmora::testing::BendKeyFrames(kClipFrames)),
        error));
    folder.Write("tongue/config.json", R"({"version": 2, "skeleton": {"name": "../box.skeleton",
        "animation": {"name": "../clip.animation", "hasscale": false, "framecount": 30}},
        "meshes": [{"name": "../box_skinned.mesh", "material": {}, "maxbonecnt": 60,
                    "boundingbox": {"min": [-0.5, -1, -0.5], "max": [0.5, 1, 0.5]}}]})");
    main = std::make_shared<render::CameraNode>();
    main->CreateRealCameraProjection(0.01f, 20.0f);
    queue.Initialize(main);
    ASSERT_TRUE(queue.Activate("Output"));
  }

  void Target(const std::string& name, const maths::vector3& offset) {
    std::string error;
    ASSERT_TRUE(meshfile::WriteFileBytes(folder / (name + ".mesh"),
                                         meshfile::EncodeMesh(glimmora::testing::MovedBox(offset)), error));
  }

  // A JSON text as the package reader gives it.
  static value::Value Json(const std::string& text) {
    value::Value v = core::LoadJsonString(value::Value(text));
    EXPECT_FALSE(v.isAbsent()) << text;
    return v;
  }
  // A mesh entry over box.mesh with the extra keys (a JSON text of "key": value pairs).
  std::string MeshEntry(const std::string& extra = "") const {
    return R"({"mesh": ")" + (folder / "box.mesh") + R"(", "render": ")" + kMaterial + "\"" +
           (extra.empty() ? "" : ", " + extra) + "}";
  }
  std::string Targets(const std::string& names) const {
    return R"("blendshape": {"path": ")" + folder.path().string() + R"(/", "models": )" + names;
  }

  bool InLayer(render::RenderLayer layer, const std::shared_ptr<render::TransNode>& node) const {
    for (const auto& [id, entry] : queue.GetLayer(layer).nodes)
      if (entry.wrapper.lock() == node) return true;
    return false;
  }

  static EmojiData Record(std::initializer_list<std::pair<const char*, float>> weights) {
    EmojiData record;
    for (const auto& [name, w] : weights) record.weights_dict[name] = w;
    return record;
  }

  glimmora::testing::TempDir folder;
  std::shared_ptr<render::CameraNode> main;
  render::RenderQueue queue{runtime::Current()};
  // The test runtime's material system, whose texture slots the parts' nodes hold.
  tamrixcore::IMaterialSystem& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
};

}  // namespace glimmora::avatar::emoji::testing
