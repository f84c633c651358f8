/*
 * Builds a small physics scene from a fixed table of bodies and steps it with the time of a frame
 * clock. Initialize turns the table's rows into scene nodes, keeps their components in parallel
 * lists and registers Update with the framework; Update then passes the clock's step to the
 * physics system. The destructor takes the nodes out of the default scene again.
 */
#include "pages/demos/rigid_collision.h"

#include <cstdint>
#include <optional>

#include "core/logging.h"
#include "pages/shell/debug_bracket.h"
#include "pages/shell/entry_abort.h"
#include "pages/shell/frame_callbacks.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"

namespace glimmora::pages::demos {
namespace {

using shell::DebugBracket;

DemoShapeField Number(std::string_view name, float n) {
  return {.name = name, .number = n};
}
// Sets isVector, without which CreateBody would send the field's number, 0, instead of the vector.
DemoShapeField Vector(std::string_view name, maths::vector3 v) {
  return {.name = name, .vector = v, .isVector = true};
}

}  // namespace

const std::vector<DemoBody>& RigidCollisionBodies() {
  using namespace tamrixcore;
  // Built on the first call and shared afterwards. The fixed box, with half extents of 2 around y
  // = -5, reaches up to y = -3, below the lowest start at y = 1. The last box lists no fields, so
  // CreateBody sets only its kind.
  static const std::vector<DemoBody> bodies = {
      {"capsule",
       {0, 4, 0},
       CST_CAPSULE,
       {Number("CapsuleAxis", 2), Number("CapsuleHeight", 0.3f), Number("CapsuleRadius", 0.1f)}},
      {"fixed box", {0, -5, 0}, CST_BOX, {Vector("BoxHalfExtent", {2, 2, 2})}, true},
      {"sphere", {0, 3, 0}, CST_SPHERE, {Number("SphereRadius", 0.3f)}},
      {"cylinder", {0.5f, 2, 0}, CST_CYLINDER, {Vector("CylinderHalfExtent", {0.2f, 0.2f, 0.2f})}},
      {"cone", {0, 1, 0}, CST_CONE, {Number("ConeRadius", 0.1f), Number("ConeHeight", 0.3f)}},
      {"box", {0, 2, 0}, CST_BOX, {}},
  };
  return bodies;
}

// clock is declared before runtime_ and so is built first; it has to take the parameter, as the
// member is not yet bound.
RigidCollision::RigidCollision(runtime::Runtime& runtime)
    : PageEntry(kRigidCollision),
      clock(runtime.Get<corelib::ITimerSystem>(), shell::ClockPolicy::Demo),
      runtime_(runtime) {
  Bind("Initialize", [this]() { return Initialize(); });
  Bind(shell::kUpdate, [this]() { Update(); });
  Bind("Abort", [this]() { Abort(); });
  Bind("AttachRenderTarget", screen.AttachOperation("RigidCollision", runtime_, camera));
}

// Nodes already released elsewhere are skipped. The physics system still exists while the nodes
// are deleted, since members go only after this body; light and camera are null if Initialize
// never ran.
RigidCollision::~RigidCollision() {
  const tamrixcore::ScenePtr scene = render::GetDefaultScene();
  for (const tamrixcore::NodePtr& node : nodes)
    if (scene && !node->isReleased()) scene->DeleteNode(node);
  if (light) light->Destroy();
  if (camera) camera->Destroy();
}

// Answers true even if a body could not be made, since CreateBody only logs that.
bool RigidCollision::Initialize() {
  DebugBracket hooks;
  clock.Initialize();
  camera = std::make_shared<render::CameraNode>();
  camera->CreatePerspectiveProjection(1, 1000);
  camera->LookAt({0, 5, 10}, {0, 0, 0}, {0, 1, 0});
  camera->Recalculate();
  screen.DrawInto(*camera);
  camera->Activate();
  light = std::make_shared<render::LightNode>(tamrixcore::LT_DIRECTIONAL);
  light->SetColor({1, 0, 1});
  light->SetLocalDirection({0.2f, -1, -0.3f});
  physics = std::make_unique<tamrixcore::IPhysicSystem>(render::GetDefaultScene());
  physics->SetGlobalScale(1);
  for (const DemoBody& body : RigidCollisionBodies()) CreateBody(body);
  runtime_.Get<tamrixcore::Engine>().GetFramework().AddSynchronizeUpdateCallback(Agent(), shell::kUpdate);
  // Set ahead of the direct Update below, so that the first step already runs under this gravity.
  physics->SetGravity({0, -10, 0});
  Update();
  core::LOG("initialize done");
  return true;
}

// Without a node nothing is pushed, so one index means the same body in all four lists; it equals
// the table's row only while no body was skipped.
void RigidCollision::CreateBody(const DemoBody& body) {
  const tamrixcore::ScenePtr scene = render::GetDefaultScene();
  tamrixcore::NodePtr node = scene ? scene->CreateNode(tamrixcore::CT_NODE) : nullptr;
  if (!node) {
    core::ERROR("RigidCollision: no node for the " + std::string(body.name));
    return;
  }
  // Each cast gives null when the component is absent or of another type. The null is still pushed
  // below, which keeps the lists aligned.
  auto render =
      std::dynamic_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  auto transform = std::dynamic_pointer_cast<tamrixcore::TransformComponent>(
      node->CreateComponent(tamrixcore::CT_TRANSFORM));
  auto rigid = std::dynamic_pointer_cast<tamrixcore::RigidBodyComponent>(
      node->CreateComponent(tamrixcore::CT_RIGID_BODY));
  if (transform) transform->SetLocalPosition(body.position);
  if (rigid) {
    rigid->SetCollisionShape(body.shape);
    // isVector picks the type of the value: CapsuleHeight goes in as the number 0.3, BoxHalfExtent
    // as the vector (2, 2, 2).
    for (const DemoShapeField& field : body.fields)
      rigid->SetShapeField(field.name,
                           field.isVector ? value::Value(field.vector) : value::Value::number(field.number));
    if (body.kinematic) rigid->SetKinematic(true);
    rigid->EnableDebug();
  }
  nodes.push_back(std::move(node));
  transforms.push_back(std::move(transform));
  bodies.push_back(std::move(rigid));
  renders.push_back(std::move(render));
}

void RigidCollision::Update() {
  // The clock is stepped even without a physics system.
  const double step = clock.Step();
  if (physics) physics->Update(step, kMaxSubSteps, kFixedStep);
}

// Agent and callback name must match those Initialize registered, as they tell which update to
// remove.
void RigidCollision::Abort() {
  shell::AbortEntry(runtime_, Agent(), shell::kUpdate);
}

}  // namespace glimmora::pages::demos
