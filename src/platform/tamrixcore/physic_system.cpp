/*
 * Passes a page's scale, gravity and step calls on to the scene's PhysicsWorld and draws that
 * world's debug lines. The scene is held weakly and the world is looked up again on each call, so
 * once the scene is gone or released the calls do nothing. Update steps the world first and then
 * gives it to DrawDebugView, which refills lines_ and either rewrites, replaces or first creates
 * the line mesh.
 */
#include "platform/tamrixcore/physic_system.h"

#include <cstdint>
#include <span>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::tamrixcore {
namespace {

static_assert(sizeof(maths::vector3) == 3 * sizeof(float), "the outline points are read as floats");

VertexStreamPtr LineVertices(const std::vector<maths::vector3>& points) {
  auto stream = std::make_shared<VertexStream>();
  stream->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 3);
  stream->ReserveBuffer(points.size());
  for (const maths::vector3& p : points) stream->PushVertexData(ATTRIBUTE_POSITION, {p.x, p.y, p.z});
  return stream;
}

// Numbers the points in order, since they already come in pairs: 4 points give 0, 1, 2, 3, which
// RM_LINES draws as the segments 0-1 and 2-3.
IndicesStreamPtr LineIndices(std::size_t count) {
  auto stream = std::make_shared<IndicesStream>(IT_UINT32);
  stream->ReserveBuffer(count);
  for (std::size_t i = 0; i < count; ++i) stream->PushIndicesData(static_cast<std::int64_t>(i));
  return stream;
}

}  // namespace

IPhysicSystem::IPhysicSystem(const std::shared_ptr<Scene>& scene) : scene_(scene) {}

IPhysicSystem::~IPhysicSystem() {
  // The scene may have gone first, taking its nodes along, so the node is deleted only from a
  // scene that is still live.
  if (const std::shared_ptr<Scene> scene = scene_.lock(); scene && debugNode_ && !scene->isReleased())
    scene->DeleteNode(debugNode_);
}

std::shared_ptr<PhysicsWorld> IPhysicSystem::World() const {
  const std::shared_ptr<Scene> scene = scene_.lock();
  return scene && !scene->isReleased() ? scene->GetPhysicWorld() : nullptr;
}

bool IPhysicSystem::SetGlobalScale(double scale) {
  const std::shared_ptr<PhysicsWorld> world = World();
  return world && world->SetGlobalScale(scale);
}

void IPhysicSystem::SetGravity(const maths::vector3& gravity) {
  if (const std::shared_ptr<PhysicsWorld> world = World()) world->SetGravity(gravity);
}

int IPhysicSystem::Update(double frameTime, int maxSubSteps, double fixedStep) {
  const std::shared_ptr<PhysicsWorld> world = World();
  if (!world) return 0;
  const int steps = world->Update(frameTime, maxSubSteps, fixedStep);
  DrawDebugView(*world);
  return steps;
}

void IPhysicSystem::DrawDebugView(PhysicsWorld& world) {
  world.DebugLines(lines_);
  const std::vector<maths::vector3>& lines = lines_;
  if (debugRender_) {
    const VertexStreamPtr stream = debugRender_->GetVertexStream();
    const VertexStream::Attribute* positions = stream ? stream->Find(ATTRIBUTE_POSITION) : nullptr;
    // Rewriting in place needs an equal point count, as the index buffer stays as it is. The span
    // reads the points as one run of floats: 8 points are 24 floats, which holds only while
    // vector3 has no padding.
    if (positions && positions->vertexCount() == lines.size() && !lines.empty()) {
      // The same shapes: the outlines move in place, nothing is allocated.
      stream->ChangeVertexDataArray(ATTRIBUTE_POSITION, 1, 3,
                                    std::span<const float>(&lines.front().x, lines.size() * 3));
      return;
    }
    // Both buffers change together, because indices made for 8 points would reach past a buffer of
    // 4. An empty list comes this way too, so outlines drawn earlier disappear.
    debugRender_->ChangeVertexBuffer(LineVertices(lines));
    debugRender_->ChangeIndexBuffer(LineIndices(lines.size()));
    return;
  }
  const std::shared_ptr<Scene> scene = scene_.lock();
  if (lines.empty() || !scene) return;
  debugNode_ = scene->CreateNode(CT_NODE);
  if (!debugNode_) return;
  debugNode_->SetName(kDebugNodeName);
  debugNode_->CreateComponent(CT_TRANSFORM);
  debugRender_ = std::dynamic_pointer_cast<RenderComponent>(debugNode_->CreateComponent(CT_RENDER));
  if (!debugRender_) return;
  debugRender_->EraseRenderProperty(RP_CULL);
  debugRender_->PushMetadata(std::make_shared<PathMetadata>(kDebugMaterial));
  debugRender_->PushMetadata(std::make_shared<RenderObjectMeshMetadata>(
      RM_LINES, LineVertices(lines), MU_DYNAMIC, LineIndices(lines.size()), MU_DYNAMIC));
  if (!debugRender_->CreateResource())
    corelib::LogError("IPhysicSystem: the debug view's lines could not be made");
  debugRender_->SetParameter("FLAT_COLOR", value::Value(kDebugColor));
}

}  // namespace glimmora::tamrixcore
