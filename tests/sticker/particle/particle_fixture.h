#pragma once
// What the particle tests share: a default scene with a main camera at the origin looking down -z,
// the render queue's "Output" layer active, a package folder, and descriptions written as JSON.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/json/orvel_json.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/headtarget/parse_parameters.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker::testing {

inline value::Value Json(const std::string& text) {
  return core::LoadJsonString(value::Value(text));
}

// A description with the startup and render modules every one has, and the modules given.
inline std::string Description(const std::string& name, const std::string& modules = "") {
  return R"({"name": ")" + name + R"(",
    "startup_module": {"startsize": {"mode": "constant", "constant": 0.2},
      "startlifetime": {"mode": "constant", "constant": 1}, "startspeed": {"mode": "constant", "constant": 0},
      "startcolor": {"mode": "color", "color": [1, 1, 1, 1]}},
    "render_module": {"psmaterialdef": {"diffusemap": "spark.png"}})" +
         (modules.empty() ? "" : ", " + modules) + "}";
}

class ParticleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({640, 480}));
    main = std::make_shared<render::CameraNode>();
    main->CreateRealCameraProjection(0.01f, 20.0f);
    main->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    main->Recalculate();
    auto& queue = runtime::Current().Get<render::RenderQueue>();
    queue.Initialize(main);
    ASSERT_TRUE(queue.Activate("Output"));
    parameters.folder = folder.path().string();
  }

  std::shared_ptr<render::CameraNode> main;
  glimmora::testing::TempDir folder;
  ParseParameters parameters;
};

}  // namespace glimmora::sticker::testing
