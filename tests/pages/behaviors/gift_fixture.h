#pragma once
// Shared set-up of the gift-scene behaviour tests: a scene of the test's runtime with nodes made on
// demand, a fresh folder behind the gift prefix, and the behaviours made from their classes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/global_flags.h"
#include "core/object_model.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/class_table.h"

namespace glimmora::pages::behaviors::test {

class GiftScene : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Engine().GetSceneManager().CreateScene("gift");
    files.SetGiftResourcePath(dir.path().string());
  }
  void TearDown() override {
    core::SetFlag(core::kEditorFlag, value::Value());
    Engine().GetSceneManager().DeleteScene(scene);
  }
  static tamrixcore::Engine& Engine() { return runtime::Current().Get<tamrixcore::Engine>(); }

  // A node under the root (or `parent`) with a transform.
  tamrixcore::NodePtr Node(const std::string& name, const tamrixcore::NodePtr& parent = nullptr) {
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    (parent ? parent : scene->GetRootNode())->AttachNode(node);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    return node;
  }
  template <class B>
  std::shared_ptr<B> Make() {
    return core::ConstructAs<B>(runtime::Current().Get<value::ClassTable>().ScriptClass<B>());
  }

  runtime::Runtime& runtime = runtime::Current();
  corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  testing::TempDir dir;
  tamrixcore::ScenePtr scene;
};

}  // namespace glimmora::pages::behaviors::test
