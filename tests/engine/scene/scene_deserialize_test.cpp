// The scene's Deserialize reads a bundle buffer through the editor's bundle operations.
#include <gtest/gtest.h>

#include <memory>

#include "bundle_loading/editor_bundle.h"
#include "bundle_loading/install.h"
#include "core/bundle/bundle_system.h"
#include "core/global_flags.h"
#include "engine/layer/class_extensions.h"
#include "engine/scene/scene_bundle_reading.h"
#include "engine/scene/scene_extension.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::engine {
namespace {

// Both tests share this set-up: the scene operations are installed with false as their editor
// argument, then editor bundle reading is put on the same runtime. Whether Deserialize fills a
// scene is left to the flag each test sets or leaves alone.
class SceneDeserialize : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSceneOperations(runtime::Current(), false);
    UseEditorBundleReading(runtime::Current());
  }
  // A bundle of a scene whose root holds a node named "Stored".
  std::string Buffer() {
    // Nothing deletes this scene afterwards, so it still exists beside the target while the buffer
    // is read.
    ScenePtr source = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("source");
    NodePtr node = source->CreateNode(tamrixcore::CT_NODE);
    node->SetName("Stored");
    const value::Value buffer =
        runtime::Current().Get<core::bundle::BundleSystem>().Serialize(value::Value(source));
    return buffer.isString() ? *buffer.asString() : std::string();
  }
  static bool HasChild(const ScenePtr& scene, const std::string& name) {
    // Looks at direct children of the root, which is enough because Buffer puts its node right
    // under the root.
    for (const NodePtr& child : scene->GetRootNode()->GetChildrens())
      if (child->GetName() == name) return true;
    return false;
  }
  // As a member it is built before SetUp runs, so the set-up calls find it in place, and it
  // outlives the test body.
  glimmora::testing::TestRuntime rt;
};

TEST_F(SceneDeserialize, TheEditorReadsTheBufferIntoTheScene) {
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  // The editor's operations are made as the runtime installs: made again under the flag set now.
  runtime::Current().Provide(std::make_shared<bundle_loading::EditorBundle>(runtime::Current()));
  const std::string buffer = Buffer();
  ScenePtr target = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("target");
  const value::Values answer =
      CallOperation(value::Value(target), "Deserialize", {value::Value(buffer), value::Int(1)});
  ASSERT_FALSE(answer.empty());
  value::TablePtr nodes = answer.front().asTable();
  ASSERT_TRUE(nodes);
  // One entry, for the one node Buffer created.
  EXPECT_EQ(nodes->length(), 1);
  EXPECT_TRUE(HasChild(target, "Stored"));
}

// Makes the same call with the same kind of buffer as the test above, but without the editor flag
// and the remade EditorBundle. The answer is still a table, so callers can take its length without
// checking for absence.
TEST_F(SceneDeserialize, OutsideTheEditorTheAnswerIsAnEmptyList) {
  const std::string buffer = Buffer();
  ScenePtr target = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("target");
  const value::Values answer =
      CallOperation(value::Value(target), "Deserialize", {value::Value(buffer), value::Int(1)});
  ASSERT_FALSE(answer.empty());
  ASSERT_TRUE(answer.front().asTable());
  EXPECT_EQ(answer.front().asTable()->length(), 0);
  EXPECT_FALSE(HasChild(target, "Stored"));
}

}  // namespace
}  // namespace glimmora::engine
