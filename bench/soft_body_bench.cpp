// One frame of an avatar's soft body beside Bullet on its own: a hanging cloth of 500 vertices (25
// across, 20 down, two triangles per cell) anchored by its top row to a kinematic box that sways,
// stepped as the avatar's node manager steps the default scene's world (1/30 s in sub-steps of
// 1/300 s, at most 20), its points written back into the proxy's vertex stream and 20 joints moved
// after them by inverse skinning; beside a plain soft-rigid Bullet world of the same soft body,
// anchors and settings, its box moved and stepped with stepSimulation the same way and its points
// copied into a buffer. The ratio of the two is the figure.
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "bench_runtime.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/inverse_skin_component.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/soft_body_component.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::bench {
namespace {

// Both benchmarks take the cloth from ClothPoints and ClothTriangles and move the box by SwayX of
// a frame counter, so the two worlds get the same input. Each takes one untimed step after set-up;
// an iteration then moves the box, steps the world and reads the points out. Vertices are numbered
// row * 25 + column, and anchors, neighbours and joints all rely on it: 0 to 24 is the top row,
// 475 to 499 the hem. The final "hem y" counters show whether both cloths ended up in a similar
// place.
constexpr int kAcross = 25, kDown = 20, kJoints = 20;
constexpr float kCell = 0.02f, kTop = 1.0f;
// A frame holds about ten fixed steps, well under kMaxSubSteps, so the cap does not cut simulated
// time.
constexpr double kFrame = 1.0 / 30.0, kFixedStep = 1.0 / 300.0, kMass = 1.0;
constexpr int kMaxSubSteps = 20;

// Swings 0.05 to either side with a period of about 31 frames. It depends on the frame number
// alone, so both worlds see the same motion whatever their speed.
float SwayX(std::int64_t n) {
  return 0.05f * static_cast<float>(std::sin(static_cast<double>(n) * 0.2));
}

// Row by row from the top: x runs from 0 to 0.48, y from 1.0 down to 0.62.
std::vector<maths::vector3> ClothPoints() {
  std::vector<maths::vector3> points;
  for (int row = 0; row < kDown; ++row)
    for (int column = 0; column < kAcross; ++column)
      points.emplace_back(static_cast<float>(column) * kCell, kTop - static_cast<float>(row) * kCell, 0.0f);
  return points;
}

std::vector<std::uint32_t> ClothTriangles() {
  std::vector<std::uint32_t> triangles;
  for (int row = 0; row + 1 < kDown; ++row)
    for (int column = 0; column + 1 < kAcross; ++column) {
      // The first cell has a = 0, b = 1, c = 25, d = 26 and gives (0, 25, 1) and (1, 25, 26), both
      // wound the same way. The loops stop one short because a cell reads the next row and column;
      // 19 x 24 cells make 912 triangles.
      const auto a = static_cast<std::uint32_t>(row * kAcross + column), b = a + 1, c = a + kAcross,
                 d = c + 1;
      triangles.insert(triangles.end(), {a, c, b, b, c, d});
    }
  return triangles;
}

void SoftBodyFrame(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = EngineStandIn(owned);
  using namespace tamrixcore;
  ScenePtr scene = rt.Get<Engine>().GetSceneManager().CreateScene("softbody");
  std::shared_ptr<PhysicsWorld> world = scene->GetPhysicWorld();
  world->SetGravity({0.0f, -10.0f, 0.0f});
  const auto node = [&](const maths::vector3& at) {
    NodePtr n = scene->CreateNode(CT_NODE);
    n->CreateComponent(CT_TRANSFORM);
    n->GetTransform()->SetLocalPosition(at);
    return n;
  };
  const std::vector<maths::vector3> points = ClothPoints();
  auto stream = std::make_shared<VertexStream>();
  stream->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 3);
  stream->SetVertexType(ATTRIBUTE_NORMAL, DT_FLOAT, DT_FLOAT, 3);
  std::vector<float> positions, normals;
  for (const maths::vector3& p : points) {
    positions.insert(positions.end(), {p.x, p.y, p.z});
    normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
  }
  stream->SetAttributeData(ATTRIBUTE_POSITION, positions);
  stream->SetAttributeData(ATTRIBUTE_NORMAL, normals);
  auto indices = std::make_shared<IndicesStream>(IT_UINT32);
  indices->SetIndices(ClothTriangles());

  NodePtr proxy = node({0, 0, 0});
  auto shape = std::static_pointer_cast<ShapeColliderComponent>(proxy->CreateComponent(CT_SHAPECOLLIDER));
  // Must come before soft->Init, which takes the collision shape built here.
  shape->BuildMeshShape(stream, indices);
  auto soft = std::static_pointer_cast<SoftBodyComponent>(proxy->CreateComponent(CT_SOFT_BODY));
  soft->Init(shape->GetCollisionShape(), kMass);
  NodePtr holder = node({0, kTop, 0});
  auto box = std::static_pointer_cast<RigidBodyComponent>(holder->CreateComponent(CT_RIGID_BODY));
  box->SetKinematic(true);
  // The box is there to carry the anchors, not to push the cloth; the raw world gets the same with
  // a collision mask of 0.
  box->DisableCollision();
  for (int column = 0; column < kAcross; ++column) soft->AppendAnchor(column, box, true, 1.0);
  // 20 joints bound along the hem and a column, each to a vertex.
  auto skin = std::static_pointer_cast<InverseSkinComponent>(proxy->CreateComponent(CT_WAHBASINVSKIN));
  std::vector<maths::vector3> znormals(points.size(), maths::vector3(0.0f, -1.0f, 0.0f));
  // Each vertex names its right-hand neighbour, and the last column its left-hand one, to stay in
  // the same row: 0 gives 1, 24 gives 23.
  std::vector<int> adjacent(points.size());
  for (std::size_t v = 0; v < points.size(); ++v)
    adjacent[v] = static_cast<int>(v % kAcross + 1 < kAcross ? v + 1 : v - 1);
  std::vector<maths::vector3> up(points.size(), maths::vector3(0.0f, 0.0f, 1.0f));
  skin->SetVertexData(points, up, znormals, adjacent);
  std::vector<NodePtr> joints;
  for (int j = 0; j < kJoints; ++j) {
    joints.push_back(node({0, 0, 0}));
    // Joint j is tied to vertex 475 + j, so the joints cover vertices 475 to 494.
    skin->AddIndexSkeletonPair((kDown - 1) * kAcross + j, joints.back());
  }
  std::int64_t frame = 0;
  world->Update(kFrame, kMaxSubSteps, kFixedStep);  // the box joins, the anchors take hold
  for (auto _ : state) {
    holder->GetTransform()->SetLocalPosition({SwayX(++frame), kTop, 0});
    world->Update(kFrame, kMaxSubSteps, kFixedStep);
    // InverseSkin is handed this stream, so the new points have to be written first, or the joints
    // would follow the previous frame.
    soft->SetVertexDataToVertexStream(*stream);
    skin->InverseSkin(*stream);
    benchmark::DoNotOptimize(joints[0]->GetTransform()->GetWorldPosition());
  }
  state.counters["points"] = static_cast<double>(soft->PointCount());
  // The last vertex, 499, is a hem corner that starts at y = 0.62.
  state.counters["hem y"] = stream->GetVertexData()->back().y;
}

// Bullet alone: the same cloth, anchors and kinematic box in a soft-rigid world.
struct RawWorld {
  // Member order matters: the world keeps pointers to the four objects above it, so they are built
  // before it and destroyed after it.
  btSoftBodyRigidBodyCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  btDefaultMotionState boxState{btTransform(btQuaternion::getIdentity(), btVector3(0, kTop, 0))};
  std::unique_ptr<btRigidBody> box;
  std::unique_ptr<btSoftBody> cloth;
  // Runs before the members are destroyed, so both bodies leave the world while they and the world
  // still exist.
  ~RawWorld() {
    if (cloth) world.removeSoftBody(cloth.get());
    if (box) world.removeRigidBody(box.get());
  }
};

void RawBulletFrame(benchmark::State& state) {
  RawWorld raw;
  raw.world.setGravity(btVector3(0, -10, 0));
  // Bullet's soft bodies read gravity from the world info, while setGravity serves the rigid
  // bodies, so both are set.
  raw.world.getWorldInfo().m_gravity = btVector3(0, -10, 0);
  raw.box = std::make_unique<btRigidBody>(
      btRigidBody::btRigidBodyConstructionInfo(0, &raw.boxState, &raw.boxShape, btVector3(0, 0, 0)));
  raw.box->setCollisionFlags(raw.box->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  // A sleeping kinematic body would no longer have its motion state read, and the anchors would
  // stop swaying.
  raw.box->setActivationState(DISABLE_DEACTIVATION);
  raw.world.addRigidBody(raw.box.get(), btBroadphaseProxy::DefaultFilter, 0);
  const std::vector<maths::vector3> points = ClothPoints();
  std::vector<btVector3> at;
  for (const maths::vector3& p : points) at.emplace_back(p.x, p.y, p.z);
  raw.cloth = std::make_unique<btSoftBody>(&raw.world.getWorldInfo(), static_cast<int>(at.size()), at.data(),
                                           nullptr);
  const std::vector<std::uint32_t> triangles = ClothTriangles();
  // Neighbouring triangles share edges, and a doubled link would stiffen the cloth. minmax makes
  // (25, 1) and (1, 25) the same key, so the diagonal of the first cell is linked once; 1411 links
  // remain.
  std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
  for (std::size_t t = 0; t < triangles.size(); t += 3) {
    const std::uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
      if (edges.insert(std::minmax(from, to)).second)
        raw.cloth->appendLink(static_cast<int>(from), static_cast<int>(to));
    raw.cloth->appendFace(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
  }
  // Without a mass array each node starts with mass 1; this scales the 500 nodes to 0.002 each.
  raw.cloth->setTotalMass(static_cast<btScalar>(kMass), false);
  raw.world.addSoftBody(raw.cloth.get());
  // An anchor stores the node's position relative to the box as it stands now, so the box must
  // already be at its starting place.
  for (int column = 0; column < kAcross; ++column) raw.cloth->appendAnchor(column, raw.box.get(), true, 1);
  std::vector<float> copy(points.size() * 3);
  std::int64_t frame = 0;
  raw.world.stepSimulation(kFrame, kMaxSubSteps, kFixedStep);
  for (auto _ : state) {
    // A kinematic body is moved through its motion state, which Bullet reads while stepping, so
    // this comes before stepSimulation.
    raw.boxState.setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(SwayX(++frame), kTop, 0)));
    raw.world.stepSimulation(kFrame, kMaxSubSteps, kFixedStep);
    for (int i = 0; i < raw.cloth->m_nodes.size(); ++i) {
      const btVector3& x = raw.cloth->m_nodes[i].m_x;
      copy[static_cast<std::size_t>(i) * 3] = x.x();
      copy[static_cast<std::size_t>(i) * 3 + 1] = x.y();
      copy[static_cast<std::size_t>(i) * 3 + 2] = x.z();
    }
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["points"] = raw.cloth->m_nodes.size();
  // Three floats per point, so size - 2 is index 1498, the y of vertex 499, the same vertex the
  // engine half reports.
  state.counters["hem y"] = copy[copy.size() - 2];
}

BENCHMARK(SoftBodyFrame);
BENCHMARK(RawBulletFrame);

}  // namespace
}  // namespace glimmora::bench
