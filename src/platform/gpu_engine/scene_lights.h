#pragma once
// SceneLights: what a camera's scene lights its materials with, handed to every material the camera
// draws as uniforms of these names, unless the material, the render or a global parameter sets the
// slot itself:
//   SCENE_LIGHT_DIRECTION  vec3  world direction from a surface towards the directional light
//   SCENE_LIGHT_COLOR      vec3  its colour times its intensity; (0, 0, 0) without one
//   SCENE_AMBIENT_COLOR    vec3  the ambient lights' colours times intensities, summed
//   CAMERA_POSITION        vec3  the camera's world position (reflections, highlights)
// The lights are the light components active in the camera's scene whose resource type is the
// camera's (as renders are taken); the first directional light in tree order is the one used, its
// local direction (where the light shines) turned by its node's world rotation. Point and spot
// lights are not handed over.
#include "maths/maths.h"
#include "platform/gpu/uniform_value.h"
#include "platform/tamrixcore/camera_component.h"

namespace glimmora::gpu_engine {

struct SceneLights {
  maths::vector3 direction{0.0f, 0.0f, 1.0f};
  maths::vector3 colour{0.0f};
  maths::vector3 ambient{0.0f};
  maths::vector3 camera{0.0f};

  // The lights of the camera's scene (none for a camera outside a scene).
  static SceneLights Of(const tamrixcore::CameraComponent& camera);
  // Appends the four uniforms to the list, each unless the list names it already.
  void AddTo(gpu::ParameterList& parameters) const;
};

}  // namespace glimmora::gpu_engine
