/*
 * Builds a Bullet soft body from a mesh and keeps it registered with the scene's physics world.
 * Init checks the input, bakes the vertices into world space and creates nodes, links and faces;
 * the methods that touch the simulation work on bullet_, which is null before Init and after
 * Leave. Lengths are converted with the global scale stored at Init. Anchors live in anchors_ as
 * requests that Sync turns into Bullet anchors and LetGoOf turns back.
 */
#include "platform/tamrixcore/soft_body_component.h"

#include <BulletSoftBody/btSoftBody.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_bullet.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {

namespace {

bool Refuse(const std::string& why) {
  corelib::LogError("SoftBodyComponent: " + why);
  return false;
}

// The mesh's triangles as index triples below `vertices`; none (logged) for anything else.
std::optional<std::vector<std::uint32_t>> TrianglesOf(const CollisionShape& shape, std::size_t vertices) {
  const std::vector<std::uint32_t>* indices = shape.indices ? &shape.indices->Indices() : nullptr;
  if (!indices || indices->empty() || indices->size() % 3 != 0) {
    Refuse("a soft body needs the mesh's triangles (an index stream of whole triples)");
    return std::nullopt;
  }
  for (std::uint32_t index : *indices)
    if (index >= vertices) {
      Refuse("the index " + std::to_string(index) + " lies past the mesh's " + std::to_string(vertices) +
             " vertices");
      return std::nullopt;
    }
  return *indices;
}

}  // namespace

const value::NativeTypeRecord& SoftBodyComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("SoftBodyComponent", &IComponent::Type(), ComponentFactory(CT_SOFT_BODY));
  return *record;
}

SoftBodyComponent::SoftBodyComponent(const std::shared_ptr<Node>& host) : IComponent(CT_SOFT_BODY, host) {}

SoftBodyComponent::~SoftBodyComponent() {
  Leave();
}

void SoftBodyComponent::OnDestroy() {
  Leave();
}

// Runs from both OnDestroy and the destructor; the second run finds both pointers empty. Bullet's
// world holds the body by raw pointer, so it is removed there before bullet_ frees it.
void SoftBodyComponent::Leave() {
  auto world = world_.lock();
  if (world) {
    if (bullet_ && bullet_->inWorld) world->simulation().world.removeSoftBody(bullet_->body.get());
    world->Remove(*this);
  }
  world_.reset();
  bullet_.reset();
}

// Everything that can be refused is checked before any member changes, so a refused Init leaves
// the component as it was and may be tried again.
bool SoftBodyComponent::Init(const CollisionShape& shape, double mass) {
  if (bullet_) return Refuse("Init was called before; the soft body is kept");
  // Written as a negated comparison so that NaN is refused along with zero and negatives; isfinite
  // catches infinity.
  if (!(mass > 0.0) || !std::isfinite(mass))
    return Refuse("a mass of " + std::to_string(mass) + " is refused");
  const VertexStream::Attribute* positions =
      shape.type == CST_MESH && shape.vertices ? shape.vertices->Find(ATTRIBUTE_POSITION) : nullptr;
  if (!positions || positions->components < 3 || positions->vertexCount() == 0)
    return Refuse("a soft body needs a mesh shape with vertex positions");
  const std::size_t count = positions->vertexCount();
  const std::optional<std::vector<std::uint32_t>> triangles = TrianglesOf(shape, count);
  if (!triangles) return false;
  const std::shared_ptr<PhysicsWorld> world = WorldOf(*this);
  if (!world) return Refuse("the node lies in no live scene");

  const double scale = world->GetGlobalScale();
  const maths::Matrix44 toWorld = WorldTransformOf(*this);
  std::vector<btVector3> points(count);
  for (std::size_t v = 0; v < count; ++v) {
    const float* p = &positions->data[v * positions->components];
    // The node's transform is applied here once, so the body starts where the node stands now, and
    // the points hold world positions from then on.
    points[v] = ToBullet(maths::vector3(toWorld * maths::vector4(p[0], p[1], p[2], 1.0f)), scale);
  }
  btSoftRigidDynamicsWorld& simulation = world->simulation().world;
  // Without a mass array Bullet gives each node a mass of 1, which setTotalMass scales below: a
  // mass of 10 over 4 points gives 2.5 each.
  auto body = std::make_unique<btSoftBody>(&simulation.getWorldInfo(), static_cast<int>(count), points.data(),
                                           nullptr);
  // One link per edge shared by the triangles, one face per triangle.
  std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
  for (std::size_t t = 0; t < triangles->size(); t += 3) {
    const std::uint32_t a = (*triangles)[t], b = (*triangles)[t + 1], c = (*triangles)[t + 2];
    // Edges are keyed smaller index first, so a shared edge counts once whatever its direction:
    // triangles 0 1 2 and 2 1 3 make five links, not six.
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
      if (from != to && edges.insert(std::minmax(from, to)).second)
        body->appendLink(static_cast<int>(from), static_cast<int>(to));
    // A triangle with a repeated corner gets no face but keeps its real edge: 4 4 7 adds only the
    // link between 4 and 7.
    if (a != b && b != c && c != a)
      body->appendFace(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
  }
  body->setTotalMass(static_cast<btScalar>(mass), false);
  body->updateNormals();
  bullet_ = std::make_unique<BulletSoftBody>();
  bullet_->body = std::move(body);
  bullet_->scale = scale;
  world_ = world;
  world->Add(*this);
  // Rejoin needs both bullet_ and world_, so it comes after they are set; it adds the body with
  // any group and mask chosen before Init.
  Rejoin();
  return true;
}

// Bullet takes the group and mask when a body is added, so a change means removing and adding it
// again. Before Init the setters only store their values.
void SoftBodyComponent::Rejoin() {
  auto world = world_.lock();
  if (!bullet_ || !world) return;
  btSoftRigidDynamicsWorld& simulation = world->simulation().world;
  if (bullet_->inWorld) simulation.removeSoftBody(bullet_->body.get());
  simulation.addSoftBody(bullet_->body.get(), group_, mask_);
  bullet_->inWorld = true;
}

void SoftBodyComponent::SetCollisionGroup(int group) {
  group_ = group;
  Rejoin();
}

void SoftBodyComponent::SetCollisionMask(int mask) {
  mask_ = mask;
  Rejoin();
}

bool SoftBodyComponent::Ready(const char* operation) const {
  if (bullet_) return true;
  corelib::LogError(std::string("SoftBodyComponent:") + operation +
                    " before Init: there is no soft body yet");
  return false;
}

void SoftBodyComponent::SetMagin(double margin) {
  // The margin is a length, so it is scaled: 0.05 at a scale of 10 becomes 0.5 in Bullet, and
  // GetSettings divides it back.
  if (Ready("SetMagin"))
    bullet_->body->getCollisionShape()->setMargin(static_cast<btScalar>(margin * bullet_->scale));
}

void SoftBodyComponent::SetSoftkDF(double friction) {
  if (Ready("SetSoftkDF")) bullet_->body->m_cfg.kDF = static_cast<btScalar>(friction);
}

void SoftBodyComponent::SetKineticContactHardness(double hardness) {
  if (Ready("SetKineticContactHardness")) bullet_->body->m_cfg.kKHR = static_cast<btScalar>(hardness);
}

void SoftBodyComponent::SetSoftPiterations(int iterations) {
  if (Ready("SetSoftPiterations")) bullet_->body->m_cfg.piterations = std::max(iterations, 1);
}

void SoftBodyComponent::SetLinearStiffness(double stiffness) {
  if (!Ready("SetLinearStiffness")) return;
  // Bullet's constructor makes this first material, and links appended without one of their own
  // use it. Each link caches constants derived from the stiffness, so they are recomputed.
  btSoftBody::Material* material = bullet_->body->m_materials[0];
  material->m_kLST = static_cast<btScalar>(std::clamp(stiffness, 0.0, 1.0));
  bullet_->body->updateLinkConstants();
}

void SoftBodyComponent::GenerateClusters(int count) {
  if (!Ready("GenerateClusters")) return;
  if (count <= 0) {
    bullet_->body->releaseClusters();
    clusters_ = 0;
    return;
  }
  bullet_->body->generateClusters(count);
  // Keeps the number asked for; Bullet makes no more clusters than there are points, so 64 asked
  // of 8 points gives at most 8 in ClusterCount.
  clusters_ = count;
}

int SoftBodyComponent::ClusterCount() const {
  return bullet_ ? bullet_->body->clusterCount() : 0;
}

void SoftBodyComponent::SetMatch(bool volume, bool pose) {
  if (Ready("SetMatch")) bullet_->body->setPose(volume, pose);
}

// Has an effect only while SetMatch has pose matching switched on.
void SoftBodyComponent::SetPoseMatch(double coefficient) {
  if (Ready("SetPoseMatch")) bullet_->body->m_cfg.kMT = static_cast<btScalar>(coefficient);
}

void SoftBodyComponent::SetVolumeConversation(double coefficient) {
  if (Ready("SetVolumeConversation")) bullet_->body->m_cfg.kVC = static_cast<btScalar>(coefficient);
}

void SoftBodyComponent::RandomizeConstraints() {
  if (!Ready("RandomizeConstraints")) return;
  bullet_->body->randomizeConstraints();
  ++randomized_;
}

SoftBodyComponent::Settings SoftBodyComponent::GetSettings() const {
  if (!bullet_) return {};
  const btSoftBody& body = *bullet_->body;
  Settings settings;
  settings.margin = body.getCollisionShape()->getMargin() / bullet_->scale;
  settings.kDF = body.m_cfg.kDF;
  settings.kKHR = body.m_cfg.kKHR;
  settings.stiffness = body.m_materials[0]->m_kLST;
  settings.kMT = body.m_cfg.kMT;
  settings.kVC = body.m_cfg.kVC;
  settings.piterations = body.m_cfg.piterations;
  settings.clusters = clusters_;
  settings.volumeMatching = body.m_pose.m_bvolume;
  settings.poseMatching = body.m_pose.m_bframe;
  return settings;
}

std::size_t SoftBodyComponent::PointCount() const {
  return bullet_ ? static_cast<std::size_t>(bullet_->body->m_nodes.size()) : 0;
}

std::vector<maths::vector3> SoftBodyComponent::GetPointPositions() const {
  std::vector<maths::vector3> points;
  if (!bullet_) return points;
  const btSoftBody& body = *bullet_->body;
  points.reserve(static_cast<std::size_t>(body.m_nodes.size()));
  for (int i = 0; i < body.m_nodes.size(); ++i)
    points.push_back(FromBullet(body.m_nodes[i].m_x, bullet_->scale));
  return points;
}

bool SoftBodyComponent::AppendAnchor(int vertex, const std::shared_ptr<RigidBodyComponent>& body,
                                     bool disableCollision, double strength) {
  if (!Ready("AppendAnchor")) return false;
  if (vertex < 0 || static_cast<std::size_t>(vertex) >= PointCount())
    return Refuse("AppendAnchor: the vertex " + std::to_string(vertex) + " lies past the soft body's " +
                  std::to_string(PointCount()) + " points");
  if (!body || body->isReleased()) return Refuse("AppendAnchor needs a rigid body");
  if (!std::isfinite(strength)) return Refuse("AppendAnchor: the strength is not a number");
  // The request is stored first, then Sync tries it at once; if the rigid body is not built yet,
  // it waits for a later Sync.
  anchors_.push_back({vertex, body, strength, disableCollision, false});
  Sync();
  return true;
}

void SoftBodyComponent::Sync() {
  if (!bullet_) return;
  for (Anchor& anchor : anchors_) {
    // Sync runs repeatedly, so the flag keeps an anchor from being appended twice.
    if (anchor.holding) continue;
    const std::shared_ptr<RigidBodyComponent> body = anchor.body.lock();
    const BulletBody* rigid = body && !body->isReleased() ? body->Bullet() : nullptr;
    if (!rigid || !rigid->body) continue;
    bullet_->body->appendAnchor(anchor.vertex, rigid->body.get(), anchor.disableCollision,
                                static_cast<btScalar>(anchor.strength));
    anchor.holding = true;
  }
}

// Must run while the rigid body's Bullet object still exists, since its address is what the
// anchors are matched by. Entries stay in anchors_ with holding cleared, so a later Sync takes
// them up again.
void SoftBodyComponent::LetGoOf(const RigidBodyComponent& body) {
  const BulletBody* rigid = body.Bullet();
  if (!bullet_ || !rigid || !rigid->body) return;
  btSoftBody& soft = *bullet_->body;
  const btRigidBody* gone = rigid->body.get();
  for (Anchor& anchor : anchors_)
    if (anchor.holding && anchor.body.lock().get() == &body) anchor.holding = false;
  // Goes downwards because removeAtIndex fills the gap with the last anchor, which this order has
  // already checked.
  for (int i = soft.m_anchors.size() - 1; i >= 0; --i)
    if (soft.m_anchors[i].m_body == gone) {
      soft.m_anchors[i].m_node->m_battach = 0;
      soft.m_anchors.removeAtIndex(i);
    }
  // Two anchors may share a node, and removing one has just cleared its mark, so the nodes of the
  // remaining anchors are marked again.
  for (int i = 0; i < soft.m_anchors.size(); ++i) soft.m_anchors[i].m_node->m_battach = 1;
  // Anchoring with disableCollision put the body on this list; it is taken off so that no pointer
  // to it stays behind.
  soft.m_collisionDisabledObjects.remove(gone);
}

bool SoftBodyComponent::SetVertexDataToVertexStream(VertexStream& stream) const {
  if (!Ready("SetVertexDataToVertexStream")) return false;
  const btSoftBody& body = *bullet_->body;
  const auto count = static_cast<std::size_t>(body.m_nodes.size());
  const VertexStream::Attribute* positions = stream.Find(ATTRIBUTE_POSITION);
  if (!positions || positions->components < 3 || positions->vertexCount() < count)
    return Refuse("SetVertexDataToVertexStream needs a stream of positions for the soft body's " +
                  std::to_string(count) + " points");
  const maths::Matrix44 toLocal = glm::inverse(WorldTransformOf(*this));
  // Normals go by the inverse transpose of the point matrix; points use the inverse world matrix
  // here, so that leaves the plain transpose of the world matrix.
  const maths::Matrix33 normalToLocal = glm::transpose(maths::Matrix33(WorldTransformOf(*this)));
  std::vector<float> values(count * 3);
  for (std::size_t v = 0; v < count; ++v) {
    const maths::vector3 p(
        toLocal * maths::vector4(FromBullet(body.m_nodes[static_cast<int>(v)].m_x, bullet_->scale), 1.0f));
    values[v * 3] = p.x;
    values[v * 3 + 1] = p.y;
    values[v * 3 + 2] = p.z;
  }
  stream.ChangeVertexDataArray(ATTRIBUTE_POSITION, 1, 3, values);
  const VertexStream::Attribute* normals = stream.Find(ATTRIBUTE_NORMAL);
  // Normals are optional: without a fitting attribute the positions are already written and the
  // call succeeds.
  if (!normals || normals->components < 3 || normals->vertexCount() < count) return true;
  for (std::size_t v = 0; v < count; ++v) {
    maths::vector3 n = normalToLocal * FromBullet(body.m_nodes[static_cast<int>(v)].m_n);
    const float length = glm::length(n);
    if (length > 1e-12f) n /= length;
    values[v * 3] = n.x;
    values[v * 3 + 1] = n.y;
    values[v * 3 + 2] = n.z;
  }
  stream.ChangeVertexDataArray(ATTRIBUTE_NORMAL, 1, 3, values);
  return true;
}

}  // namespace glimmora::tamrixcore
