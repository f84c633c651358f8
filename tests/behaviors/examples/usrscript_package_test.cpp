// examples/usrscript read as a package scene is: the filter node's UserscriptHost stores its filter
// camera as a table entry with `filterqueue` 3, and the scene's first update puts the node's camera
// and the filter's quad at sequence 3; the module camera's node camera goes to -5000.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "behaviors/support/host_render.h"
#include "bundle_loading/bundle_loader.h"
#include "core/bundle/bundle_system.h"
#include "editor/usrscript/userscript_host.h"
#include "editor/usrscript/usrscript_actors.h"
#include "engine/scene/scene_extension.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"

namespace glimmora::behaviors::testing {
namespace {

namespace tc = tamrixcore;
using value::Value;

// Looks at the direct children of the root only and takes the first with this name; a missing node
// comes back null, which HostOf accepts.
tc::NodePtr Child(const tc::ScenePtr& scene, const std::string& name) {
  for (const tc::NodePtr& node : scene->GetRootNode()->GetChildrens())
    if (node->GetName() == name) return node;
  return nullptr;
}

// A null node, a node without a script component, one without an instance table and an instance of
// another type all end as nullptr, so the caller's single assertion covers each of these.
std::shared_ptr<editor::usrscript::UserscriptHost> HostOf(const tc::NodePtr& node) {
  auto script = node ? node->GetComponentAs<tc::ScriptComponent>(tc::CT_SCRIPT) : nullptr;
  if (!script || !script->Instances()) return nullptr;
  return std::dynamic_pointer_cast<editor::usrscript::UserscriptHost>(
      script->Instances()->get(editor::usrscript::kUserscriptHostPath).asTable());
}

TEST(UsrscriptPackage, TheStoredFilterQueueOf3PutsTheFilterCameraAndItsQuadAt3) {
  const bundle_loading::LoadResult read =
      runtime::Current().Get<bundle_loading::BundleLoader>().DeserializeFromPath(
          kExamples + "/usrscript/scene.bundle", core::bundle::DeserializeMode::Scene);
  ASSERT_TRUE(read.ok());
  const tc::ScenePtr scene = read.scene.asHandleOf<tc::Scene>();
  ASSERT_TRUE(scene);
  const tc::NodePtr filterNode = Child(scene, "filter"), overlayNode = Child(scene, "overlay");
  const auto filterHost = HostOf(filterNode), overlayHost = HostOf(overlayNode);
  ASSERT_TRUE(filterHost && overlayHost);
  // Read raw from the host's table before the scene has been updated, so this checks what the
  // bundle stored and not something an update worked out.
  const value::Table* scripts = filterHost->rawget("scripts").tablePointer();
  ASSERT_TRUE(scripts);
  // Script lists count from 1, so this is the first script of the filter node.
  const value::Table* stored = scripts->at(1).tablePointer();
  ASSERT_TRUE(stored) << "a table entry";
  EXPECT_EQ(stored->get("scriptPath"), Value(editor::usrscript::kFilterCameraPath));
  EXPECT_EQ(stored->get("filterqueue").asInteger(), 3);

  // The root is made active before the single update below; every sequence checked after it has to
  // be in place after that one step.
  scene->GetRootNode()->SetActive(true);
  engine::Update(scene, 1.0 / 30);
  const auto camera = filterNode->GetComponentAs<tc::CameraComponent>(tc::CT_CAMERA);
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->GetSequence(), 3);
  // The running filter is found in the host's component list by its key, and the cast gives null
  // if the entry is of another type.
  const auto filter = std::dynamic_pointer_cast<editor::usrscript::UsrscriptFilterCamera>(
      filterHost->ComponentList()->get("Userscript_usrscript_filtercamera").asTable());
  ASSERT_TRUE(filter);
  // The 3 is followed along its path: the stored entry, the node's camera, the running filter's
  // own value and lastly the quad it draws with.
  EXPECT_EQ(filter->rawget("filterqueue").asInteger(), 3);
  ASSERT_TRUE(filter->quad);
  EXPECT_EQ(filter->quad->GetSequence(), 3);
  const auto overlayCamera = overlayNode->GetComponentAs<tc::CameraComponent>(tc::CT_CAMERA);
  ASSERT_TRUE(overlayCamera);
  // The overlay is the module camera's node; it shares the update with the filter but must not
  // take over the filter's 3.
  EXPECT_EQ(overlayCamera->GetSequence(), -5000);
}

}  // namespace
}  // namespace glimmora::behaviors::testing
