#pragma once
// SceneShadows: the directional light's shadow for the cameras of a frame. A scene draws a shadow
// while its environment has shadows on (IEnvironmentSystem), its maximum shadow distance is above 0
// and its first directional light casts shadows. Then, before the frame's cameras, a depth pass
// draws the scene's shadow casters (renders with the shadow-caster property whose node lies within
// the maximum distance of the main camera) from the light into a square map of the pipeline's
// quality; every material the scene's cameras draw is handed the map and how to read it:
//   SHADOW_MAP       texture  the casters' depth, packed (shaders/shadowmap.shader)
//   SHADOW_MATRIX    mat4     world point -> map coordinates and depth, each in [0, 1]
//   SHADOW_ORIGIN    vec3     the main camera's world position
//   SHADOW_DISTANCE  float    the maximum shadow distance
//   SHADOW_ENABLED   float    1 while the scene draws a shadow, else 0 (the others then unset)
// The light looks along its world direction at the main camera's position from twice the distance
// away, through an orthographic box as wide and high as twice the distance: every point within the
// distance of the main camera falls inside the map. The main camera is the pipeline's main camera
// node, else the scene's main camera, else the camera drawing.
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "maths/maths.h"
#include "platform/gpu/device.h"
#include "platform/gpu/frame_types.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"

namespace glimmora::gpu_engine {

class SceneShadows {
 public:
  explicit SceneShadows(gpu::IDevice& device) : device_(device) {}
  ~SceneShadows();
  SceneShadows(const SceneShadows&) = delete;
  SceneShadows& operator=(const SceneShadows&) = delete;

  void BeginFrame();
  // A render the camera draws with its parameters: they are handed the camera's scene's shadow, and
  // a shadow caster of that scene is kept for its depth pass (once per render).
  void Add(const tamrixcore::CameraComponent& camera, const tamrixcore::RenderComponent& render,
           const gpu::Renderable& drawn, gpu::ParameterList& parameters);
  // The depth passes of the frame, one view per scene that draws a shadow; to draw before the
  // cameras.
  std::vector<gpu::SceneView> DepthPasses();

  // The sequence of the depth passes' cameras: before every camera.
  static constexpr int kDepthSequence = -(1 << 30);

 private:
  struct Shadow {
    bool on = false;
    maths::Matrix44 viewProjection{1.0f};
    maths::vector3 origin{0.0f};
    float distance = 0.0f;
    gpu::RenderTargetHandle map;
    gpu::SceneView pass;
    std::set<const tamrixcore::RenderComponent*> casters;
  };
  // The camera's scene's, set up when first asked in the frame; null outside a scene.
  Shadow* Of(const tamrixcore::CameraComponent& camera);
  bool Setup(const tamrixcore::Scene& scene, const tamrixcore::CameraComponent& camera, Shadow& shadow);
  gpu::RenderTargetHandle MapOf(const tamrixcore::Scene& scene, int side);
  gpu::MaterialHandle DepthMaterial();

  gpu::IDevice& device_;
  std::map<const tamrixcore::Scene*, Shadow> frame_;  // this frame's, by scene
  struct Map {
    gpu::RenderTargetHandle target;
    int side = 0;
    bool used = false;
  };
  std::map<const tamrixcore::Scene*, Map> maps_;  // kept between frames while their scene draws shadows
  gpu::MaterialHandle depth_;
  bool depthFailed_ = false;
};

}  // namespace glimmora::gpu_engine
