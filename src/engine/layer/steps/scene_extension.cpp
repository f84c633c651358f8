#include "engine/scene/scene_extension.h"
#include "engine/layer/installation_steps.h"
#include "engine/nodes/particle_actor.h"
#include "engine/nodes/spine_animation_node.h"
#include "engine/scene/layer_field_writers.h"
#include "engine/scene/scene_bundle_reading.h"
#include "engine/scene/scene_manager_extension.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::engine {

void InstallSceneExtension(runtime::Runtime& runtime, bool editor) {
  runtime.Get<SceneManagerExtension>().Install(editor);
  InstallSceneOperations(runtime, editor);
  LoadSpineNodeClass(runtime);
  LoadParticleNodeClass(runtime);
  RegisterLayerFieldWriters(runtime);
  UseEditorBundleReading(runtime);
}

void LoadSpineNodeClass(runtime::Runtime& runtime) {
  InstallSpineAnimationNode(runtime);
}

// The particle node class loads the generic node class first.
void LoadParticleNodeClass(runtime::Runtime& runtime) {
  LoadGenericNodeClass();
  InstallParticleActor(runtime);
}

void LoadGenericNodeClass() {}

}  // namespace glimmora::engine
