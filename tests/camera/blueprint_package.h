#pragma once
// Packages whose scene bundle holds blueprints written from short descriptions
// (nodes_support/graph_description.h): the first blueprint sits on the scene's marker, each further
// one on a node of its own. The node library's end-to-end tests write one, load it through the
// camera entry, step its frame loop and make the host's calls:
//
//   const std::string config = WriteBlueprintPackage(dir / "package", {description});
//   main.GlimmoraLoadResource(config); main.SyncUpdate(); main.CallEntry("UserCall", {...});
#include <string>
#include <vector>

#include "camera/camera_entry.h"
#include "nodes_support/graph_description.h"
#include "platform/tamrixcore/touch_info.h"
#include "platform/tamrixcore/transform_component.h"
#include "scene_package.h"

namespace glimmora::camera::scene_testing {

// A blueprint maker that builds the description (and then calls `then` with the nodes made, when
// given: to change a node before it is stored).
BlueprintMaker FromDescription(blueprint::testing::GraphDescription description,
                               std::function<void(blueprint::testing::BuiltNodes&)> then = {});

// The host's touch of one point handed to the entry (OnTouch), as the engine's framework hands it.
void Touch(CameraEntry& main, tamrixcore::TouchInfo::TouchType phase, std::int64_t id, maths::vector2 at);

// The transform of the package scene's "marker" among the loaded scenes; null when none is loaded.
std::shared_ptr<tamrixcore::TransformComponent> LoadedMarker();
// The first node of that name in the loaded scenes, or null.
tamrixcore::NodePtr LoadedNode(const std::string& name);

// Registers the trace nodes in the current runtime and writes the package; answers its config path.
std::string WriteBlueprintPackage(const std::string& folder, const std::vector<BlueprintMaker>& blueprints);

}  // namespace glimmora::camera::scene_testing
