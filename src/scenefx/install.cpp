#include "scenefx/install.h"

#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"

namespace glimmora::scenefx {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("scenefx", {"render", "engine", "bundle_loading"})) return;
  runtime.Provide<SceneLoader>();
}

}  // namespace glimmora::scenefx
