#include "engine/scene/scene_extension.h"
#include "engine/layer/installation_steps.h"
#include "engine/scene/layer_field_writers.h"
#include "engine/scene/scene_manager_extension.h"
#include "runtime/runtime.h"

namespace glimmora::engine {

void InstallSceneExtension(bool editor) {
  runtime::Current().Get<SceneManagerExtension>().Install(editor);
  InstallSceneOperations(editor);
  LoadSpineNodeClass();
  LoadParticleNodeClass();
  RegisterLayerFieldWriters();
}

void LoadSpineNodeClass() {}

// The particle node class loads the generic node class first.
void LoadParticleNodeClass() {
  LoadGenericNodeClass();
}

void LoadGenericNodeClass() {}

}  // namespace glimmora::engine
