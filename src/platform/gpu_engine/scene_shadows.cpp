/*
 * Sets up at most one directional shadow per scene and frame, hands it to materials and collects
 * the casters for its depth pass. The first Add for a scene in a frame runs Setup, which fixes the
 * light matrix and the map; later calls reuse that entry. DepthPasses has to come after the
 * frame's Add calls, because it moves the passes out, clears the frame's entries and frees maps
 * not used since its last run. Maps and the depth material live across frames and go back to the
 * device in the destructor, so the device must outlive this object.
 */
#include "platform/gpu_engine/scene_shadows.h"

#include <cmath>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_frame_lists.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::gpu_engine {
namespace {

constexpr const char* kDepthMaterial = "comm:documents/material/shadowdepth.material";

// The first directional light of the camera's resource type in the scene, or null.
const tamrixcore::LightComponent* DirectionalLight(const tamrixcore::Scene& scene,
                                                   const tamrixcore::CameraComponent& camera) {
  for (const tamrixcore::ComponentPtr& component : scene.FrameLists()->activeComponents) {
    if (component->GetComponentType() != tamrixcore::CT_LIGHT) continue;
    const auto* light = dynamic_cast<const tamrixcore::LightComponent*>(component.get());
    if (light && light->GetResourceType() == camera.GetResourceType() &&
        light->GetLightType() == tamrixcore::LT_DIRECTIONAL)
      return light;
  }
  return nullptr;
}

maths::vector3 WorldPosition(const tamrixcore::Node& node) {
  const tamrixcore::TransformComponent* transform = node.GetTransform();
  return transform ? transform->GetWorldPosition() : maths::vector3(0.0f);
}

maths::vector3 ShiningDirection(const tamrixcore::LightComponent& light) {
  maths::vector3 direction = light.GetLocalDirection();
  if (auto node = light.GetHostNode())
    if (const tamrixcore::TransformComponent* transform = node->GetTransform())
      direction = transform->GetWorldRotation() * direction;
  return direction;
}

// Where the main camera stands: the pipeline's node, the scene's main camera, the camera drawing.
maths::vector3 MainCameraPosition(const tamrixcore::Scene& scene, const tamrixcore::CameraComponent& camera) {
  if (auto node = scene.GetPipelineSystem().GetMainCamera()) return WorldPosition(*node);
  if (auto main = scene.GetMainCamera()) return main->GetPosition();
  return camera.GetPosition();
}

// World point -> (s, t, depth) in [0, 1] through the light's view and projection.
maths::Matrix44 LightViewProjection(const maths::vector3& shines, const maths::vector3& origin,
                                    float distance) {
  const maths::vector3 d = glm::normalize(shines);
  // lookAt needs an up vector that is not parallel to the view: a light shining straight down has
  // |d.y| = 1 and takes the X axis instead.
  const maths::vector3 up = std::abs(d.y) < 0.99f ? maths::vector3(0, 1, 0) : maths::vector3(1, 0, 0);
  // With distance 10 the eye stands 20 back and the box reaches 40 deep, so points within 10 of
  // the origin lie at depths 10 to 30, with room on both sides.
  const maths::vector3 eye = origin - d * (2.0f * distance);
  const maths::Matrix44 view = glm::lookAt(eye, origin, up);
  const maths::Matrix44 projection =
      glm::ortho(-distance, distance, -distance, distance, 0.0f, 4.0f * distance);
  return projection * view;
}

// The scale acts on the point first, then the shift: -1 becomes 0, 0 becomes 0.5 and 1 becomes 1,
// on all three axes.
maths::Matrix44 ToMapCoordinates() {
  maths::Matrix44 half = glm::translate(maths::Matrix44(1.0f), maths::vector3(0.5f));
  return glm::scale(half, maths::vector3(0.5f));
}

}  // namespace

SceneShadows::~SceneShadows() {
  for (auto& [scene, map] : maps_) device_.DestroyRenderTarget(map.target);
  if (depth_) device_.DestroyMaterial(depth_);
}

// Drops entries left behind when DepthPasses did not run; the maps and their used marks stay.
void SceneShadows::BeginFrame() {
  frame_.clear();
}

// A failed build is remembered, so the file is tried and the error logged once per object, not
// every frame. Setup then refuses every shadow.
gpu::MaterialHandle SceneShadows::DepthMaterial() {
  if (!depth_ && !depthFailed_) {
    depth_ = device_.CreateMaterialFromFile(kDepthMaterial);
    if (!depth_) {
      depthFailed_ = true;
      corelib::LogError(std::string("shadows: the depth material ") + kDepthMaterial +
                        " did not build; scenes draw no shadow");
    }
  }
  return depth_;
}

gpu::RenderTargetHandle SceneShadows::MapOf(const tamrixcore::Scene& scene, int side) {
  Map& map = maps_[&scene];
  map.used = true;
  // The used mark is set even when the map is reused, since DepthPasses frees unmarked maps. A
  // different side, from a change of shadow quality, replaces the target.
  if (map.target && map.side == side) return map.target;
  device_.DestroyRenderTarget(map.target);
  gpu::RenderTargetDesc desc;
  desc.width = desc.height = side;
  desc.depth_stencil = true;
  desc.resize_with_view = false;
  // The map holds packed depth, and blending neighbouring packed texels would not give a depth
  // between them.
  desc.sampling.min_filter = desc.sampling.mag_filter = gpu::Filter::Nearest;
  map.target = device_.CreateRenderTarget(desc);
  map.side = side;
  return map.target;
}

bool SceneShadows::Setup(const tamrixcore::Scene& scene, const tamrixcore::CameraComponent& camera,
                         Shadow& shadow) {
  const tamrixcore::IPipelineSystem& pipeline = scene.GetPipelineSystem();
  // Written as a negated comparison so that NaN is refused too; infinity is caught by the next
  // test. Either would spoil the light's matrices.
  if (!scene.GetEnvironmentSystem().IsShadowEnabled() || !(pipeline.GetMaxShadowDistance() > 0.0f) ||
      !std::isfinite(pipeline.GetMaxShadowDistance()))
    return false;
  const tamrixcore::LightComponent* light = DirectionalLight(scene, camera);
  // Only the first matching directional light counts: if it casts no shadow, a later one that does
  // is not tried.
  if (!light || light->GetShadowType() == tamrixcore::ST_SHADOW_NONE) return false;
  const maths::vector3 shines = ShiningDirection(*light);
  // LightViewProjection normalises this direction, so a zero one must stop here. The material is
  // asked for last, so it is not built until a scene really needs it.
  if (glm::length(shines) < 1e-6f || !DepthMaterial()) return false;
  shadow.distance = pipeline.GetMaxShadowDistance();
  shadow.origin = MainCameraPosition(scene, camera);
  shadow.viewProjection = LightViewProjection(shines, shadow.origin, shadow.distance);
  // Asked for only after the checks above, so a scene whose shadow is switched off leaves its map
  // unmarked and DepthPasses frees it.
  shadow.map = MapOf(scene, tamrixcore::IPipelineSystem::ShadowMapSide(pipeline.GetShadowQuality()));
  if (!shadow.map) return false;
  gpu::CameraView view;
  view.id = reinterpret_cast<std::uintptr_t>(&scene) ^ 1u;  // no camera has an odd address
  view.name = "ShadowDepth";
  view.sequence = kDepthSequence;
  view.clear_color = maths::vector4(1.0f);
  view.targets.push_back(shadow.map);
  view.view_projection = shadow.viewProjection;
  shadow.pass.cameras.push_back(std::move(view));
  return true;
}

SceneShadows::Shadow* SceneShadows::Of(const tamrixcore::CameraComponent& camera) {
  auto node = camera.GetHostNode();
  auto scene = node ? node->GetHostScene() : nullptr;
  if (!scene) return nullptr;
  auto [at, made] = frame_.try_emplace(scene.get());
  // A refused setup is kept as well, with on false, and is not retried until the entries are
  // cleared. The camera that asks first settles the light and the origin for the whole scene.
  if (made) at->second.on = Setup(*scene, camera, at->second);
  return &at->second;
}

void SceneShadows::Add(const tamrixcore::CameraComponent& camera, const tamrixcore::RenderComponent& render,
                       const gpu::Renderable& drawn, gpu::ParameterList& parameters) {
  Shadow* found = Of(camera);
  // Handed over even without a shadow, so a material can test it before reading the other four.
  parameters.emplace_back("SHADOW_ENABLED", gpu::UniformValue(found && found->on ? 1.0f : 0.0f));
  if (!found || !found->on) return;
  Shadow& shadow = *found;
  parameters.emplace_back("SHADOW_MAP",
                          gpu::UniformValue(device_.GetAttachment(shadow.map, gpu::Attachment::Color0)));
  parameters.emplace_back("SHADOW_MATRIX", gpu::UniformValue(ToMapCoordinates() * shadow.viewProjection));
  parameters.emplace_back("SHADOW_ORIGIN", gpu::UniformValue(shadow.origin));
  parameters.emplace_back("SHADOW_DISTANCE", gpu::UniformValue(shadow.distance));
  // Checked after the uniforms are added, because a render that casts nothing still receives
  // shadows.
  if (!render.IsRenderProperty(tamrixcore::RP_SHADOW_CASTER) || drawn.screen) return;
  // The last column of the world matrix is its translation, so the render's origin is measured,
  // not the extent of its mesh.
  if (glm::distance(maths::vector3(drawn.world[3]), shadow.origin) > shadow.distance) return;
  // A render drawn by two cameras of the scene arrives twice; the set keeps it to one draw in the
  // depth pass.
  if (!shadow.casters.insert(&render).second) return;
  gpu::Renderable caster;
  // Not null here, since Setup turns the shadow on only once the depth material exists.
  caster.material = depth_;
  caster.mesh = drawn.mesh;
  caster.world = drawn.world;
  caster.range = drawn.range;
  shadow.pass.renderables.push_back(std::move(caster));
}

std::vector<gpu::SceneView> SceneShadows::DepthPasses() {
  std::vector<gpu::SceneView> passes;
  for (auto& [scene, shadow] : frame_)
    if (shadow.on) passes.push_back(std::move(shadow.pass));
  frame_.clear();
  // Clearing the mark gives each map one more round: a scene shadowed in this frame but not the
  // next keeps its map now and loses it at the next call. Scene pointers serve only as keys here
  // and are not followed.
  for (auto at = maps_.begin(); at != maps_.end();) {
    if (at->second.used) {
      at->second.used = false;
      ++at;
      continue;
    }
    device_.DestroyRenderTarget(at->second.target);
    at = maps_.erase(at);
  }
  return passes;
}

}  // namespace glimmora::gpu_engine
