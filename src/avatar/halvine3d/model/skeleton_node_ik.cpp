// SkeletonNode's inverse kinematics: the set-up of the kinematics component from the IK
// configuration and the step that lets this skeleton chase the pose skeleton's bones.
#include <cmath>

#include "avatar/halvine3d/model/skeleton_node.h"
#include "maths/row_products.h"
#include "platform/corelib/log.h"

namespace glimmora::avatar::halvine3d {
namespace {

using tamrixcore::InverseKinematicsComponent;
using tamrixcore::KinematicsJointConstraint;

// Configures an inverse kinematics component on one joint and runs it so that this skeleton
// follows the transforms of another. CreateIKComponent has to come first, because the joint, link,
// build and step methods all work through `ik` and do nothing useful while it is null. Joints are
// then made and linked, BuildKinematics is called, and UpdateTargetsAndKinematics runs once per
// frame: it places the root, binds the targets on its first run and solves. Bone names are turned
// into joint views by GetJoint, while the component mostly knows joints by their transform's
// static id.
constexpr double kDefaultErrorMax = 0.2;
constexpr int kDefaultIterationMax = 5;

// An entry that is not a number reads as 0, so a gap in a row gives a zero axis part or limit
// rather than an error.
float Entry(const value::Table& row, std::int64_t index) {
  return static_cast<float>(row.at(index).asNumber().value_or(0.0));
}

maths::vector3 AxisOf(const value::Table& row) {
  return {Entry(row, 3), Entry(row, 4), Entry(row, 5)};
}

// The whole triples of a flat list of numbers.
std::vector<maths::vector3> Triples(const value::Value& list) {
  std::vector<maths::vector3> points;
  const value::TablePtr table = list.asTable();
  if (!table) return points;
  // The bound i + 2 keeps every read inside the list: with 7 numbers, i = 1 and i = 4 give two
  // points and the seventh number is dropped.
  for (std::int64_t i = 1; i + 2 <= table->length(); i += 3)
    points.emplace_back(Entry(*table, i), Entry(*table, i + 1), Entry(*table, i + 2));
  return points;
}

// Lets a NaN or infinite camera position be treated like a missing one, so it never reaches the
// root's transform.
bool Finite(const maths::vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// A root the skeleton lacks leaves `ik` null, so a later call with another name can still make the
// component.
void SkeletonNode::CreateIKComponent(bool isJacobian, const std::string& root) {
  if (ik) return;
  const auto joint = GetJoint(root);
  if (!joint || !joint->node) return;
  ik = std::dynamic_pointer_cast<InverseKinematicsComponent>(
      joint->node->CreateComponent(tamrixcore::CT_INVERSE_KINEMATICS));
  if (ik)
    ik->SolverType =
        isJacobian ? InverseKinematicsComponent::SolverJacobian : InverseKinematicsComponent::SolverFabrik;
}

// The arguments pair up by axis, CreateJointV3 wants all lower limits and then all upper ones.
// Limits of -90, 90, 0, 45, 0, 0 become about (-1.571, 0, 0) and (1.571, 0.785, 0).
void SkeletonNode::CreateJoint(const std::string& joint, double lx, double ux, double ly, double uy,
                               double lz, double uz) {
  const auto scaled = [](double a, double b, double c) {
    return maths::vector3(static_cast<float>(a * radiusscale), static_cast<float>(b * radiusscale),
                          static_cast<float>(c * radiusscale));
  };
  CreateJointV3(joint, scaled(lx, ly, lz), scaled(ux, uy, uz));
}

void SkeletonNode::CreateJointV3(const std::string& name, const maths::vector3& rotlimlow,
                                 const maths::vector3& rotlimup) {
  if (!ik) {
    corelib::LogError("SkeletonNode: no kinematics component for the joint '" + name + "'");
    return;
  }
  const auto joint = GetJoint(name);
  if (!joint || !joint->trans) return;
  if (tamrixcore::KinematicsJoint* made = ik->CreateJoint(joint->trans)) {
    made->Constraint.LowerLimit = rotlimlow;
    made->Constraint.UpperLimit = rotlimup;
  }
}

void SkeletonNode::CreateJointFabrik(const value::TablePtr& config) {
  if (!config || config->length() == 0) return;
  const std::string* name = config->at(1).asString();
  if (!ik || !name) {
    corelib::LogError(ik ? "SkeletonNode: a FABRIK row needs a joint name first"
                         : "SkeletonNode: no kinematics component for a FABRIK row");
    return;
  }
  const auto joint = GetJoint(*name);
  if (!joint || !joint->trans) return;
  // Made before the kind is looked at, since the constraint calls below address the joint by its
  // id; a row with an unknown kind therefore still leaves a joint.
  ik->CreateJoint(joint->trans);
  if (config->length() == 1) return;
  const std::string& id = joint->trans->GetStaticID();
  const value::Value kind = config->at(2);
  if (kind.isText("Angle")) {
    ik->SetConstraintType(id, KinematicsJointConstraint::IKCST_ANGLE);
    KinematicsJointConstraint& c = ik->GetJoint(id)->Constraint;
    // Entries 3 to 5 are the axis for all three kinds, while 6 and 7 change meaning with the kind.
    // The numbers are stored as configured, without the degree conversion CreateJoint applies.
    c.Axis = AxisOf(*config);
    c.Swing = Entry(*config, 6);
    c.Twist = Entry(*config, 7);
  } else if (kind.isText("Hinge")) {
    ik->SetConstraintType(id, KinematicsJointConstraint::IKCST_HINGE);
    KinematicsJointConstraint& c = ik->GetJoint(id)->Constraint;
    c.Axis = AxisOf(*config);
    c.Range = {Entry(*config, 6), Entry(*config, 7)};
  } else if (kind.isText("Polyg")) {
    ik->SetConstraintType(id, KinematicsJointConstraint::IKCST_POLYG);
    KinematicsJointConstraint& c = ik->GetJoint(id)->Constraint;
    c.Axis = AxisOf(*config);
    c.Twist = Entry(*config, 7);
    // Entry 6 is a nested list here, not a number; if it is no table, the joint gets no control
    // points.
    c.ControlPoints = Triples(config->at(6));
  }
}

// Called for its effect only: the view is cached, or the error for an unknown name is logged.
void SkeletonNode::SetRootJoint(const std::string& name) {
  GetJoint(name);
}

// The order flips on the way down: SetParent takes the child's id first, then the parent's
// transform. If either joint or the component is absent, the link is dropped without a log line of
// its own.
void SkeletonNode::LinkJoints(const std::string& j1, const std::string& j2) {
  const auto parent = GetJoint(j1);
  const auto child = GetJoint(j2);
  if (!ik || !parent || !child || !parent->trans || !child->trans) return;
  ik->SetParent(child->trans->GetStaticID(), parent->trans);
}

void SkeletonNode::BuildKinematics() {
  if (ik) ik->BuildKinematics();
}

bool SkeletonNode::UpdateKinematics(double threshold, int maxstep) {
  return ik && ik->UpdateKinematics(threshold, maxstep);
}

// `name` is handed on unchanged as the component's key; the binding step in
// UpdateTargetsAndKinematics passes a transform's static id in that place.
void SkeletonNode::SetTarget(const std::string& name,
                             const std::shared_ptr<tamrixcore::TransformComponent>& t) {
  if (ik) ik->SetTarget(name, t);
}

bool SkeletonNode::UpdateTargetsAndKinematics(
    const std::map<std::string, std::shared_ptr<tamrixcore::TransformComponent>>& targets,
    const maths::Quaternion& rootrot, const std::optional<maths::vector3>& cameraT,
    const std::optional<maths::vector3>& /*cameraR*/, const std::vector<double>& /*scores*/,
    std::optional<double> errmax, std::optional<int> itrmax) {
  if (!ik) {
    corelib::LogError("SkeletonNode: an IK step without a kinematics component");
    return false;
  }
  const Bones& bones = ResolvedBones();
  if (bones.root && bones.root->trans) {
    // The bind rotation is applied first and `rootrot` after it, so an identity `rootrot` gives
    // the bind pose's root. Without a recorded bind rotation `rootrot` stands alone.
    const maths::Quaternion turned = bones.rootBind ? maths::Then(*bones.rootBind, rootrot) : rootrot;
    bones.root->trans->SetWorldRotation(glm::normalize(turned));
    // Millimetres to metres: (0, 1000, 3000) puts the root at (0, 1, 3). The rotation above is
    // applied even when the position is not.
    if (cameraT && Finite(*cameraT))
      bones.root->trans->SetWorldPosition(*cameraT / 1000.0f);
    else
      corelib::LogError("SkeletonNode: an IK step without cameraT leaves the root where it is");
  }
  if (!hasTargetSet) {
    // Bounded by the name list as well, which is empty after SetBodyBoneNames; nothing is bound
    // then.
    for (int i = 0; i < kPoseBones && i < static_cast<int>(bonenamemap.size()); ++i) {
      const auto target = targets.find(bonenamemap[i]);
      if (!bones.pose[i] || !bones.pose[i]->trans || target == targets.end()) continue;
      const std::string& id = bones.pose[i]->trans->GetStaticID();
      // Only bones that were given a kinematics joint during set-up can take a target; the others
      // are passed over.
      if (ik->GetJoint(id)) ik->SetTarget(id, target->second);
    }
    // Set even if some or all bones found no target, so the first map passed in has to be the
    // complete one.
    hasTargetSet = true;
  }
  return ik->UpdateKinematics(errmax.value_or(kDefaultErrorMax), itrmax.value_or(kDefaultIterationMax));
}

}  // namespace glimmora::avatar::halvine3d
