#pragma once
// An editor-mode runtime of its own (the editor's scripts installed) over a scene file written into
// a fresh folder: the root node, a "cube" node and an empty node "lamp", saved by the bundle writer.
// The folder is the runtime's proj: folder.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/bundle/bundle_system.h"
#include "core/global_flags.h"
#include "core/install.h"
#include "editorscripts/edit_scenes.h"
#include "editorscripts/install.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::editorscripts {

class EditorScene : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_->Install(core::kLibrary);
    core::HostFlags flags;
    flags.editor = true;
    core::SetFlags(flags);
    runtime_->Install(kLibrary);
    runtime_->Get<corelib::IFileSystem>().SetRoot("proj:", dir_.path().string());
    sceneFile_ = WriteScene("cube.scene");
    ASSERT_TRUE(scenes().Open("proj:cube.scene"));
  }

  // Writes the scene of the fixture to a file below the folder and answers its full path.
  std::string WriteScene(const std::string& name) {
    auto& manager = runtime_->Get<engine::SceneManagerExtension>();
    tamrixcore::ScenePtr scene = manager.CreateScene("cube");
    tamrixcore::NodePtr cube = scene->CreateNode(tamrixcore::CT_NODE);
    cube->SetName("cube");
    cube->CreateComponent(tamrixcore::CT_TRANSFORM);
    cube->CreateComponent(tamrixcore::CT_RENDER);
    tamrixcore::NodePtr lamp = scene->CreateNode(tamrixcore::CT_NODE);
    lamp->SetName("lamp");
    lamp->CreateComponent(tamrixcore::CT_TRANSFORM);
    const value::Value bytes = runtime_->Get<core::bundle::BundleSystem>().Serialize(value::Value(scene));
    manager.DeleteEditScene();
    const std::string* text = bytes.asString();
    EXPECT_TRUE(text);
    return dir_.Write(name, text ? *text : std::string());
  }

  EditScenes& scenes() { return runtime_->Get<EditScenes>(); }
  script::ScriptHost& host() { return runtime_->Get<script::ScriptHost>(); }
  std::string Bundle() { return scenes().Bundle().value_or(""); }

  // Runs a script and answers its first result (absent after an error).
  value::Value Run(const std::string& text) {
    const script::CompileResult compiled = host().CompileText("=test", text);
    EXPECT_TRUE(compiled.ok()) << compiled.error;
    if (!compiled.ok()) return {};
    return host().Run(compiled.chunk).value_or(value::Value());
  }

  runtime::OwnedRuntime runtime_;
  testing::TempDir dir_;
  std::string sceneFile_;
};

}  // namespace glimmora::editorscripts
