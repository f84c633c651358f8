/*
 * Gathers the lights of a camera's scene into plain values and turns them into uniforms. Of walks
 * the scene's active components once, summing the ambient lights and taking one directional light.
 * AddTo then appends only the names the list lacks, so values meant to win must be in the list
 * before it runs.
 */
#include "platform/gpu_engine/scene_lights.h"

#include <algorithm>
#include <memory>

#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_frame_lists.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::gpu_engine {
namespace {

maths::vector3 WorldDirection(const tamrixcore::LightComponent& light) {
  maths::vector3 direction = light.GetLocalDirection();
  if (auto node = light.GetHostNode())
    if (const tamrixcore::TransformComponent* transform = node->GetTransform())
      direction = transform->GetWorldRotation() * direction;
  return direction;
}

}  // namespace

SceneLights SceneLights::Of(const tamrixcore::CameraComponent& camera) {
  SceneLights lights;
  lights.camera = camera.GetPosition();
  auto node = camera.GetHostNode();
  auto scene = node ? node->GetHostScene() : nullptr;
  // Outside a scene the colours stay black and the direction stays +Z, but the camera position is
  // already filled in.
  if (!scene) return lights;
  bool directional = false;
  for (const tamrixcore::ComponentPtr& component : scene->FrameLists()->activeComponents) {
    if (component->GetComponentType() != tamrixcore::CT_LIGHT) continue;
    const auto* light = dynamic_cast<const tamrixcore::LightComponent*>(component.get());
    if (!light || light->GetResourceType() != camera.GetResourceType()) continue;
    const maths::vector3 colour = light->GetColor() * light->GetIntensity();
    if (light->GetLightType() == tamrixcore::LT_AMBIENT) {
      lights.ambient += colour;
      continue;
    }
    if (light->GetLightType() != tamrixcore::LT_DIRECTIONAL || directional) continue;
    const maths::vector3 shines = WorldDirection(*light);
    // A zero direction cannot be normalised; skipping it before the flag is set lets a later
    // directional light be taken.
    if (glm::length(shines) < 1e-6f) continue;
    // Turned round to point at the light: one shining along (0, -1, 0) gives (0, 1, 0).
    lights.direction = -glm::normalize(shines);
    lights.colour = colour;
    directional = true;
  }
  return lights;
}

void SceneLights::AddTo(gpu::ParameterList& parameters) const {
  auto add = [&](const char* name, const maths::vector3& value) {
    const bool named = std::any_of(parameters.begin(), parameters.end(),
                                   [&](const auto& parameter) { return parameter.first == name; });
    if (!named) parameters.emplace_back(name, gpu::UniformValue(value));
  };
  add("SCENE_LIGHT_DIRECTION", direction);
  add("SCENE_LIGHT_COLOR", colour);
  add("SCENE_AMBIENT_COLOR", ambient);
  add("CAMERA_POSITION", camera);
}

}  // namespace glimmora::gpu_engine
