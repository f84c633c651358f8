// SkeletonNode's colliders: capsules on its bones and the correction that puts a touching bone back.
#include <array>
#include <set>

#include "avatar/halvine3d/model/skeleton_node.h"
#include "maths/rotations.h"
#include "platform/corelib/log.h"

namespace glimmora::avatar::halvine3d {
namespace {

// Puts capsule colliders on bones and, when collision records name them, moves the touched bones
// back to about where they were one call earlier. AddRigidBodys and AddColliders both begin with
// ClearColliders and end in AddCapsule, which files each collider under its bone name and its
// object id. HandleCollider turns the ids in the records back into names through that table and
// corrects the local poses it tracks. It belongs after the frame's posing, since each call takes
// the joints' present poses as the new current ones.
constexpr float kLambda = -0.01f;

// Matched literally against both joint names and collider names: a collider on a bone outside this
// list is still found by id, but HandleCollider moves nothing for it.
const std::array<const char*, 6> kTracked{"Bip001 Head",   "Bip001 R Forearm", "Bip001 L Forearm",
                                          "Bip001 L Calf", "Bip001 R Calf",    "Bip001 Spine1"};

struct DefaultCapsule {
  int poseBone;  // 1-based; 0 for the first spine bone
  float radius, height;
  maths::vector3 centre;
};

const std::array<DefaultCapsule, 6> kDefaults{{{13, 0.1f, 0.1f, {0.08f, 0, 0}},
                                               {2, 0.05f, 0.38f, {0.2f, 0, 0}},
                                               {5, 0.05f, 0.38f, {0.2f, 0, 0}},
                                               {11, 0.05f, 0.5f, {0.28f, 0, 0}},
                                               {8, 0.05f, 0.5f, {0.28f, 0, 0}},
                                               {0, 0.14f, 0.35f, {-0.02f, 0, 0}}}};

float Entry(const value::Table& row, std::int64_t index) {
  return static_cast<float>(row.at(index).asNumber().value_or(0.0));
}

}  // namespace

// Collision is switched off first because `rigid` is the way back to the components, which stay on
// their nodes. With the tracked poses gone, the next HandleCollider starts afresh with previous
// equal to current.
void SkeletonNode::ClearColliders() {
  for (auto& [name, collider] : rigid)
    if (collider) collider->DisableCollision();
  shape.clear();
  rigid.clear();
  rigidId2Name.clear();
  rigidPreLpos.clear();
  rigidPreLrot.clear();
  rigidLpos.clear();
  rigidLrot.clear();
}

void SkeletonNode::AddCapsule(const std::string& name, const tamrixcore::NodePtr& carrier, float height,
                              float radius, int axis, const maths::vector3& centre) {
  // A collider already on the carrier is reused, so a repeated AddRigidBodys reshapes the joint's
  // component instead of adding another.
  auto collider = carrier->GetComponentAs<tamrixcore::ShapeColliderComponent>(tamrixcore::CT_SHAPECOLLIDER);
  if (!collider)
    collider = std::dynamic_pointer_cast<tamrixcore::ShapeColliderComponent>(
        carrier->CreateComponent(tamrixcore::CT_SHAPECOLLIDER));
  if (!collider) return;
  collider->ShapeType = tamrixcore::CST_CAPSULE;
  collider->CapsuleHeight = height;
  collider->CapsuleRadius = radius;
  collider->CapsuleAxis = axis;
  collider->LocalCenter = centre;
  collider->EnableCollision();
  shape[name] = collider->GetCollisionShape();
  rigid[name] = collider;
  rigidId2Name[collider->GetObjectId()] = name;
}

void SkeletonNode::AddRigidBodys() {
  ClearColliders();
  const Bones& bones = ResolvedBones();
  for (const DefaultCapsule& capsule : kDefaults) {
    const bool spine = capsule.poseBone == 0;
    // The conditional yields a temporary shared_ptr; binding it to a const reference keeps it
    // alive for the rest of the iteration.
    const auto& joint =
        spine ? (bones.spine.empty() ? nullptr : bones.spine.front()) : bones.pose[capsule.poseBone - 1];
    if (!joint || !joint->node) continue;
    // Read only after the joint is known to exist: `spinebone` and `bonenamemap` can be empty, and
    // front() or an index would then be undefined.
    const std::string& name =
        spine ? spinebone.front() : bonenamemap[static_cast<std::size_t>(capsule.poseBone - 1)];
    AddCapsule(name, joint->node, capsule.height, capsule.radius, 1, capsule.centre);
  }
}

void SkeletonNode::AddColliders(const value::TablePtr& cdrcfg) {
  ClearColliders();
  shapeNodes.clear();
  collisionshapenames.clear();
  if (!cdrcfg) return;
  for (std::int64_t r = 1; r <= cdrcfg->length(); ++r) {
    const value::TablePtr row = cdrcfg->at(r).asTable();
    const std::string* name = row ? row->at(1).asString() : nullptr;
    if (!row || !name || row->length() < 7) {
      corelib::LogError("SkeletonNode: collider row " + std::to_string(r) +
                        " needs a bone, radius, height, axis and centre; skipped");
      continue;
    }
    corelib::LogInfo("SkeletonNode: collider on " + *name);
    // Recorded before the joint lookup, so this list also holds names the skeleton lacks.
    collisionshapenames.push_back(*name);
    const auto joint = GetJoint(*name);
    if (!joint) continue;
    auto carrier = std::make_shared<render::TransNode>();
    // A row of exactly seven entries keeps the carrier's own rotation. From the eighth entry on,
    // one that is not a number counts as 0.
    if (row->length() > 7)
      carrier->trans->SetLocalRotation(maths::RotateXYZ({Entry(*row, 8), Entry(*row, 9), Entry(*row, 10)}));
    if (skeleton) skeleton->AttachNodeToJoint(*name, carrier->node);
    shapeNodes[*name] = carrier;
    // The row gives radius before height, AddCapsule takes height first: entries 2 and 3 of 0.05
    // and 0.4 make a capsule of height 0.4 and radius 0.05.
    AddCapsule(*name, carrier->node, Entry(*row, 3), Entry(*row, 2), static_cast<int>(Entry(*row, 4)),
               {Entry(*row, 5), Entry(*row, 6), Entry(*row, 7)});
  }
}

std::optional<std::string> SkeletonNode::GetNameByID(int id) const {
  const auto it = rigidId2Name.find(id);
  if (it == rigidId2Name.end()) return std::nullopt;
  return it->second;
}

void SkeletonNode::HandleCollider(const std::vector<tamrixcore::PhysicsWorld::CollisionRecord>& colliders) {
  for (const char* name : kTracked) {
    const auto joint = GetJoint(name);
    if (!joint || !joint->trans) continue;
    const maths::vector3 p = joint->trans->GetLocalPosition();
    const maths::Quaternion q = joint->trans->GetLocalRotation();
    // try_emplace acts only on a bone's first sight, so its previous pose then equals its current
    // one and a correction leaves it in place.
    rigidLpos.try_emplace(name, p);
    rigidLrot.try_emplace(name, q);
    rigidPreLpos[name] = rigidLpos[name];
    rigidPreLrot[name] = rigidLrot[name];
    rigidLpos[name] = p;
    rigidLrot[name] = q;
  }
  // A set, so a bone named in several records is corrected once per call; ids without an entry in
  // `rigidId2Name` drop out here.
  std::set<std::string> marked;
  for (const auto& record : colliders)
    for (int id : {record.objAId, record.objBId})
      if (auto name = GetNameByID(id)) marked.insert(*name);
  for (const std::string& name : marked) {
    if (!rigidPreLpos.count(name)) continue;  // not a tracked bone
    const auto joint = GetJoint(name);
    if (!joint || !joint->trans) continue;
    // With λ = -0.01 the weights are 1.01 and -0.01: a coordinate that went from 0.10 to 0.20
    // becomes 0.101 - 0.002 = 0.099, just short of where it started.
    const maths::vector3 p = rigidPreLpos[name] * (1.0f - kLambda) + rigidLpos[name] * kLambda;
    const maths::Quaternion q = glm::normalize(maths::Slerp(rigidPreLrot[name], rigidLrot[name], kLambda));
    joint->trans->SetLocalPosition(p);
    joint->trans->SetLocalRotation(q);
    // The corrected pose becomes the current one, so the next call uses it as previous rather than
    // the pose that touched.
    rigidLpos[name] = p;
    rigidLrot[name] = q;
  }
}

}  // namespace glimmora::avatar::halvine3d
