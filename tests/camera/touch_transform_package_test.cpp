// A touch through the camera entry moves a scene node of a package: "Touch Press" -> "NDC->World"
// -> "Set World Position" on the blueprint's host, within the host's touch call.
#include <gtest/gtest.h>

#include <string>

#include "blueprint/graph/blueprint.h"
#include "blueprint_package.h"
#include "entry_fixture.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene_manager.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using blueprint::testing::Data;
using blueprint::testing::Exec;
using blueprint::testing::GraphDescription;
using entry_testing::EntryTest;
using scene_testing::FromDescription;
using scene_testing::WriteBlueprintPackage;

constexpr const char* kTransform = "bluecore.bluenodes.tamrixengine.componet.transform.";

// The marker's transform in the loaded scenes.
std::shared_ptr<tamrixcore::TransformComponent> LoadedMarker() {
  tamrixcore::NodePtr marker = scene_testing::LoadedNode("marker");
  return marker ? marker->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM) : nullptr;
}

class TouchTransformPackage : public EntryTest {
 protected:
  testing::TempDir dir;
};

TEST_F(TouchTransformPackage, APressMovesTheHostToTheTouchedPointAtOnce) {
  GraphDescription d;
  d.nodes = {{"press", "bluecore.bluenodes.event.sensors.press"},
             {"ndc", std::string(kTransform) + "from_ndc_to_world"},
             {"place", std::string(kTransform) + "set_world_position"}};
  d.links = {Exec("press", 1, "ndc"), Data("press", 1, "ndc", 3), Exec("ndc", 1, "place"),
             Data("ndc", 1, "place", 2)};
  // The host (the marker at the origin) carries a camera of its own, orthographic, two units wide
  // and high, looking down -z: a standard-space point (x, y) lies at world (x, y) at the marker's depth.
  auto withCamera = [d](const std::shared_ptr<blueprint::BluePrint>& graph) {
    FromDescription(d)(graph);
    auto host = graph->rawget("Node").asHandleOf<tamrixcore::Node>();
    ASSERT_TRUE(host);
    std::static_pointer_cast<tamrixcore::CameraComponent>(host->CreateComponent(tamrixcore::CT_CAMERA))
        ->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
  };
  const std::string config = WriteBlueprintPackage(dir / "package", {withCamera});
  CameraEntry& main = Make();
  ASSERT_TRUE(main.Initialize());
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  main.SyncUpdate();
  auto marker = LoadedMarker();
  ASSERT_TRUE(marker);

  scene_testing::Touch(main, tamrixcore::TouchInfo::TT_PRESS, 0, {0.5f, -0.25f});
  const maths::vector3 at = marker->GetWorldPosition();
  EXPECT_NEAR(at.x, 0.5f, 1e-4f);
  EXPECT_NEAR(at.y, -0.25f, 1e-4f);
  EXPECT_NEAR(at.z, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace glimmora::camera
