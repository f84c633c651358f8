#pragma once
// RigidCollision: the physics demo, which a test host loads by module name
// ("assets/script/RigidCollision", or "RigidCollision"). A fixed box and, above it, five bodies of other
// collision shapes fall under gravity, seen only through the physics debug view (their renders get no
// material or mesh). Its operations:
//   Initialize  between the debug hooks: starts the demo clock; makes the camera (perspective from
//               near 1 and far 1000, at (0, 5, 10) looking at the origin, up (0, 1, 0), recalculated,
//               activated) and a directional light (colour (1, 0, 1), direction (0.2, -1, -0.3)); sets
//               the physics scale to 1; makes the six bodies of kBodies, each a new node of the default
//               scene with a render, a transform and a rigid body (made in that order), placed, shaped
//               (kind, then fields), the fixed box kinematic, each drawn by the debug view; registers
//               Update as the framework's synchronous update for its agent; sets gravity (0, -10, 0);
//               runs Update once; logs "initialize done" and answers true;
//   Update      the clock's step (unclamped) to the physics system's Update(step, 10, 1/60);
//   Abort       removes the synchronous update, then ends the application (IApplication);
//   AttachRenderTarget(fbo, texture)  the host's target, which the camera draws into (host_target.h).
// The remote script debugger is the debug switch's (orveldebug's _DEBUG): the demo starts none itself.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "feature/page_entry.h"
#include "maths/maths.h"
#include "pages/demos/host_target.h"
#include "pages/shell/frame_clock.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/physic_system.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/light_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::demos {

inline constexpr const char* kRigidCollision = "assets/script/RigidCollision";
inline constexpr const char* kRigidCollisionShort = "RigidCollision";

// One body of the demo: where it starts, its shape kind and the shape's fields (a number, or a
// vector when `vector` is set), and whether it is the fixed box.
struct DemoShapeField {
  std::string_view name;
  float number = 0;
  maths::vector3 vector{0.0f};
  bool isVector = false;
};
struct DemoBody {
  std::string_view name;
  maths::vector3 position;
  tamrixcore::CollisionShapeType shape;
  std::vector<DemoShapeField> fields;
  bool kinematic = false;
};
const std::vector<DemoBody>& RigidCollisionBodies();

class RigidCollision : public feature::PageEntry {
 public:
  static constexpr int kMaxSubSteps = 10;
  static constexpr double kFixedStep = 1.0 / 60.0;

  explicit RigidCollision(runtime::Runtime& runtime);
  ~RigidCollision() override;

  bool Initialize();
  void Update();
  void Abort();

  std::shared_ptr<render::CameraNode> camera;
  std::shared_ptr<render::LightNode> light;
  // The bodies' nodes and components, in the order of RigidCollisionBodies, for the demo's lifetime.
  std::vector<tamrixcore::NodePtr> nodes;
  std::vector<std::shared_ptr<tamrixcore::TransformComponent>> transforms;
  std::vector<std::shared_ptr<tamrixcore::RigidBodyComponent>> bodies;
  std::vector<std::shared_ptr<tamrixcore::RenderComponent>> renders;
  std::unique_ptr<tamrixcore::IPhysicSystem> physics;
  shell::FrameClock clock;
  HostTarget screen;  // the host's target, when it hands one

 private:
  void CreateBody(const DemoBody& body);

  runtime::Runtime& runtime_;
};

}  // namespace glimmora::pages::demos
