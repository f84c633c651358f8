#pragma once
// Where node wrappers and render objects find their scene: the scene shared under a scene type, made
// on the first request for the type. Wrappers ask with the current defiend.default_scene_name when
// they make their node and again when they delete it.
//
// The engine layer's scene manager owns the sharing of scenes by type; the library's installation
// plugs its GetOrCreateScene in with SetSceneProvider, so that an owner of another scene that swaps
// the manager's answer while it updates (a package scene) gets the nodes the wrappers make meanwhile.
// Until one is plugged in, and whenever it answers no scene (an editor without its preview scene
// yet), the built-in registry below does the same job: it records the static id of the scene made for
// a type and fetches the scene by that id later, and makes a fresh scene when the recorded one has
// been deleted.
#include <functional>
#include <string>

#include "platform/tamrixcore/scene.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::render {

using SceneProvider = std::function<tamrixcore::ScenePtr(const std::string& type)>;

// The scene the runtime registers under the type (through its plugged-in provider, looked up at each
// call).
tamrixcore::ScenePtr GetOrCreateScene(runtime::Runtime& runtime, const std::string& type);
// The scene of the runtime's defiend.default_scene_name as it stands now.
tamrixcore::ScenePtr GetDefaultScene(runtime::Runtime& runtime);
tamrixcore::ScenePtr GetDefaultScene();
// Plugs the runtime's provider in; an empty provider puts the built-in registry back.
void SetSceneProvider(runtime::Runtime& runtime, SceneProvider provider);

}  // namespace glimmora::render
