// The physics debug view's lines: Bullet's debug drawer traces each shape in its wireframe form. A
// rigid shape keeps its form, so its trace is taken once, in the body's own frame, and every later
// view moves those points to the body's pose; soft bodies change their form and are read anew.
#include <BulletSoftBody/btSoftBody.h>

#include "platform/tamrixcore/physics_bullet.h"

namespace glimmora::tamrixcore {
namespace {

class LineCollector : public btIDebugDraw {
 public:
  explicit LineCollector(std::vector<btVector3>& points) : points_(points) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
    points_.push_back(from);
    points_.push_back(to);
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { mode_ = mode; }
  int getDebugMode() const override { return mode_; }

 private:
  std::vector<btVector3>& points_;
  int mode_ = DBG_DrawWireframe;
};

// The body's shape as the debug drawer traces it at the identity pose (physics units).
const std::vector<btVector3>& OutlineOf(BulletBody& body, btCollisionWorld& world) {
  if (!body.outline) {
    std::vector<btVector3> points;
    LineCollector collector(points);
    world.setDebugDrawer(&collector);
    world.debugDrawObject(btTransform::getIdentity(), body.shape.get(), btVector3(1, 1, 1));
    world.setDebugDrawer(nullptr);
    body.outline = std::move(points);
  }
  return *body.outline;
}

// Writes the outline moved to `pose` and brought to scene units (`toScene`, the inverse of the
// global scale) from `out` on. The pose is held in locals: nothing written may change it.
maths::vector3* WriteMoved(const std::vector<btVector3>& outline, const btTransform& pose, float toScene,
                           maths::vector3* out) {
  const btMatrix3x3& basis = pose.getBasis();
  const btVector3& origin = pose.getOrigin();
  const float r00 = basis[0].x() * toScene, r01 = basis[0].y() * toScene, r02 = basis[0].z() * toScene;
  const float r10 = basis[1].x() * toScene, r11 = basis[1].y() * toScene, r12 = basis[1].z() * toScene;
  const float r20 = basis[2].x() * toScene, r21 = basis[2].y() * toScene, r22 = basis[2].z() * toScene;
  const float ox = origin.x() * toScene, oy = origin.y() * toScene, oz = origin.z() * toScene;
  for (const btVector3& p : outline) {
    const float x = p.x(), y = p.y(), z = p.z();
    *out++ = {r00 * x + r01 * y + r02 * z + ox, r10 * x + r11 * y + r12 * z + oy,
              r20 * x + r21 * y + r22 * z + oz};
  }
  return out;
}

}  // namespace

void PhysicsWorld::DebugLines(std::vector<maths::vector3>& lines) {
  // The outlines to draw, and their points: the buffer takes them all at once (a view of as many
  // points as the last keeps its storage as it is).
  btDiscreteDynamicsWorld& world = simulation_->world;
  std::size_t count = 0;
  for (const RigidBodyComponent* body : bodies_) {
    BulletBody* bullet = body->Bullet();
    if (!body->IsDebugEnabled() || !bullet || !bullet->inWorld || !bullet->shape) continue;
    count += OutlineOf(*bullet, world).size();
  }
  lines.resize(count);
  maths::vector3* out = lines.data();
  const auto toScene = static_cast<float>(1.0 / scale_);
  for (const RigidBodyComponent* body : bodies_) {
    const BulletBody* bullet = body->Bullet();
    if (!body->IsDebugEnabled() || !bullet || !bullet->inWorld || !bullet->shape) continue;
    // The pose the body's node was given (interpolated over the time carried to the next step).
    out = WriteMoved(*bullet->outline, bullet->motion.pose, toScene, out);
  }
  for (const SoftBodyComponent* soft : softBodies_) {
    const BulletSoftBody* bullet = soft->Bullet();
    if (!soft->IsDebugEnabled() || !bullet || !bullet->inWorld) continue;
    const btSoftBody& body = *bullet->body;
    for (int i = 0; i < body.m_links.size(); ++i) {
      lines.push_back(FromBullet(body.m_links[i].m_n[0]->m_x, scale_));
      lines.push_back(FromBullet(body.m_links[i].m_n[1]->m_x, scale_));
    }
  }
}

std::vector<maths::vector3> PhysicsWorld::DebugLines() {
  std::vector<maths::vector3> lines;
  DebugLines(lines);
  return lines;
}

}  // namespace glimmora::tamrixcore
