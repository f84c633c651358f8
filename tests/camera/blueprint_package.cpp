/*
 * Carries a package test from a short graph description to loaded nodes. FromDescription turns a
 * description into a maker, WriteBlueprintPackage hands the makers to the scene package writer,
 * and after the entry has loaded the result, Touch sends it input while LoadedNode and
 * LoadedMarker look through the engine's scenes.
 */
#include "blueprint_package.h"

#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"

namespace glimmora::camera::scene_testing {

BlueprintMaker FromDescription(blueprint::testing::GraphDescription description,
                               std::function<void(blueprint::testing::BuiltNodes&)> then) {
  return [description = std::move(description),
          then = std::move(then)](const std::shared_ptr<blueprint::BluePrint>& graph) {
    blueprint::testing::BuiltNodes nodes = blueprint::testing::BuildGraph(*graph, description);
    // An empty std::function must not be called: it would throw.
    if (then) then(nodes);
  };
}

void Touch(CameraEntry& main, tamrixcore::TouchInfo::TouchType phase, std::int64_t id, maths::vector2 at) {
  auto touch = std::make_shared<tamrixcore::TouchInfo>();
  touch->AddPoint(phase, id, at);
  main.CallEntry("OnTouch", {value::Value(touch)});
}

tamrixcore::NodePtr LoadedNode(const std::string& name) {
  for (const tamrixcore::ScenePtr& scene :
       runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().GetAllScenes())
    for (const tamrixcore::NodePtr& node : scene->AllNodes())
      if (node->GetName() == name) return node;
  return nullptr;
}

std::shared_ptr<tamrixcore::TransformComponent> LoadedMarker() {
  tamrixcore::NodePtr marker = LoadedNode("marker");
  return marker ? marker->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM) : nullptr;
}

std::string WriteBlueprintPackage(const std::string& folder, const std::vector<BlueprintMaker>& blueprints) {
  // Comes first, because the makers may ask for trace nodes while the package is written.
  blueprint::testing::RegisterTraceNode(runtime::Current());
  return WriteScenePackage(folder, blueprints);
}

}  // namespace glimmora::camera::scene_testing
