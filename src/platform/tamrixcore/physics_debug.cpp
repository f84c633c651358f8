// The physics debug view's lines: Bullet's debug drawer traces each shape in its wireframe form.
#include <BulletSoftBody/btSoftBody.h>

#include "platform/tamrixcore/physics_bullet.h"

namespace glimmora::tamrixcore {
namespace {

class LineCollector : public btIDebugDraw {
 public:
  explicit LineCollector(double scale) : scale_(scale) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
    lines.push_back(FromBullet(from, scale_));
    lines.push_back(FromBullet(to, scale_));
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { mode_ = mode; }
  int getDebugMode() const override { return mode_; }

  std::vector<maths::vector3> lines;

 private:
  double scale_;
  int mode_ = DBG_DrawWireframe;
};

}  // namespace

std::vector<maths::vector3> PhysicsWorld::DebugLines() {
  LineCollector collector(scale_);
  btDiscreteDynamicsWorld& world = simulation_->world;
  world.setDebugDrawer(&collector);
  for (const RigidBodyComponent* body : bodies_) {
    const BulletBody* bullet = body->Bullet();
    if (!body->IsDebugEnabled() || !bullet || !bullet->inWorld || !bullet->shape) continue;
    // The pose the body's node was given (interpolated over the time carried to the next step).
    world.debugDrawObject(bullet->motion.pose, bullet->shape.get(), btVector3(1, 1, 1));
  }
  world.setDebugDrawer(nullptr);
  for (const SoftBodyComponent* soft : softBodies_) {
    const BulletSoftBody* bullet = soft->Bullet();
    if (!soft->IsDebugEnabled() || !bullet || !bullet->inWorld) continue;
    const btSoftBody& body = *bullet->body;
    for (int i = 0; i < body.m_links.size(); ++i) {
      collector.drawLine(body.m_links[i].m_n[0]->m_x, body.m_links[i].m_n[1]->m_x, btVector3(1, 1, 1));
    }
  }
  return std::move(collector.lines);
}

}  // namespace glimmora::tamrixcore
