#include "scenefx/install.h"

#include "runtime/runtime.h"
#include "scenefx/detect_magic.h"
#include "scenefx/editor_scene_manager.h"
#include "scenefx/scene_loader.h"

namespace glimmora::scenefx {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("scenefx", {"render", "engine", "bundle_loading", "detection_sources", "host"}))
    return;
  runtime.Provide<SceneLoader>();
  runtime.Provide<EditorSceneManager>();
  runtime.Provide<DetectMagic>();
}

}  // namespace glimmora::scenefx
