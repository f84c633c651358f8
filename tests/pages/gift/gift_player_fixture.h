#pragma once
// Gift packages for the gift manager and the gift player's tests: a folder with the gift's JSON
// description (gift.json naming its scene), the scene bundle and custom_gift_config.json. The scene
// holds "config" (the configuration behaviour), "controller" (the controller, naming "capture" as
// its capture camera and the "play" and "preview" roots), "output" (a camera without a target: the
// gift's output) and "capture".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/bundle/bundle_system.h"
#include "core/object_model.h"
#include "pages/behaviors/custom_gift_config.h"
#include "pages/behaviors/custom_gift_controller.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/class_table.h"

namespace glimmora::pages::gift::test {

inline constexpr const char* kGiftConfig =
    R"({"Attributes": [], "Size": {"PlaySize": {"Width": 720, "Height": 1280},
        "PreviewSize": {"Width": 720, "Height": 1280}}})";

class GiftPackages : public ::testing::Test {
 protected:
  void TearDown() override { files.SetGiftResourcePath(""); }

  tamrixcore::Engine& Engine() { return runtime.Get<tamrixcore::Engine>(); }
  std::size_t SceneCount() { return Engine().GetSceneManager().GetAllScenes().size(); }

  // A gift folder `name` with its description (scene: `scene`, or the bundle beside it) and, unless
  // `config` is null, its configuration; the description's path.
  std::string Package(const std::string& name, const char* config = kGiftConfig,
                      const std::string& scene = "scene.bundle") {
    dir.Write(name + "/scene.bundle", BundleBytes());
    if (config) dir.Write(name + "/custom_gift_config.json", config);
    return dir.Write(name + "/gift.json", R"({"scene": ")" + scene + R"("})");
  }

 private:
  std::string BundleBytes() {
    if (bytes_.empty()) WriteBundle();
    return bytes_;
  }
  void WriteBundle() {
    tamrixcore::ScenePtr scene = Engine().GetSceneManager().CreateScene("authored");
    const auto node = [&](const std::string& name) {
      tamrixcore::NodePtr made = scene->CreateNode(tamrixcore::CT_NODE);
      made->SetName(name);
      made->CreateComponent(tamrixcore::CT_TRANSFORM);
      scene->GetRootNode()->AttachNode(made);
      return made;
    };
    const auto script = [](const tamrixcore::NodePtr& host, const char* path,
                           const std::shared_ptr<value::Table>& instance, const char* id) {
      core::SetStaticID(*instance, value::Value(id));
      std::static_pointer_cast<tamrixcore::ScriptComponent>(host->CreateComponent(tamrixcore::CT_SCRIPT))
          ->AddInstance(path, value::Value(instance));
    };
    value::ClassTable& classes = runtime.Get<value::ClassTable>();
    script(node("config"), behaviors::kCustomGiftConfigPath,
           core::ConstructAs<behaviors::CustomGiftConfigBehavior>(
               classes.ScriptClass<behaviors::CustomGiftConfigBehavior>()),
           "player-config");
    tamrixcore::NodePtr controller = node("controller");
    tamrixcore::NodePtr output = node("output");
    output->CreateComponent(tamrixcore::CT_CAMERA);
    tamrixcore::NodePtr capture = node("capture");
    capture->CreateComponent(tamrixcore::CT_CAMERA);
    auto control = core::ConstructAs<behaviors::CustomGiftControllerBehavior>(
        classes.ScriptClass<behaviors::CustomGiftControllerBehavior>());
    control->rawset("captureCamera", value::Value(capture));
    control->rawset("playRoot", value::Value(node("play")));
    control->rawset("previewRoot", value::Value(node("preview")));
    script(controller, behaviors::kCustomGiftControllerPath, control, "player-controller");
    const value::Value bytes = runtime.Get<core::bundle::BundleSystem>().Serialize(value::Value(scene));
    EXPECT_TRUE(bytes.isString());
    Engine().GetSceneManager().DeleteSceneById(scene->GetStaticID());
    bytes_ = bytes.isString() ? *bytes.asString() : std::string();
  }

 protected:
  runtime::Runtime& runtime = runtime::Current();
  corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  glimmora::testing::TempDir dir;

 private:
  std::string bytes_;
};

}  // namespace glimmora::pages::gift::test
