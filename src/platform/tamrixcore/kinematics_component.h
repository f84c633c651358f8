#pragma once
// KinematicsComponent: inverse kinematics over the joints of the skeleton component of its node.
// Joints are declared by name with rotation limits (the smallest and largest bend, in degrees, of
// the joint between two others), linked in pairs (parent, child), one is the root and some are
// effectors; BuildKinematics makes one chain a effector: root, middle joint, effector, from the
// links. UpdateKinematics turns the root and the middle joint so that each effector reaches towards
// its target (a world position) as far as the two bones allow: the two-bone solution by the law of
// cosines, the bend plane kept where the chain bends now.
#include <map>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/component.h"

namespace glimmora::tamrixcore {

class KinematicsComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit KinematicsComponent(const std::shared_ptr<Node>& host) : IComponent(CT_KINEMATICS, host) {}

  // False for an empty name or a joint the skeleton lacks.
  bool CreateJoint(const std::string& name, double rotlimlow, double rotlimup);
  bool CreateEffector(const std::string& name);
  bool SetRootJoint(const std::string& name);
  bool LinkJoints(const std::string& parent, const std::string& child);
  // The target of an effector (or of any declared joint), a world position.
  bool SetTarget(const std::string& name, const maths::vector3& target);
  // The chains: for every effector, the joints root -> middle -> effector along the links; an
  // effector without such a chain is logged and left out. The number of chains.
  int BuildKinematics();
  // Moves the joints of every chain that has a target; false when no chain was built.
  bool UpdateKinematics();

  struct Chain {
    std::string root, middle, effector;
  };
  const std::vector<Chain>& Chains() const { return chains_; }

 private:
  struct JointLimits {
    double low = 0.0, up = 180.0;
  };
  void Solve(const Chain& chain, const maths::vector3& target);
  std::map<std::string, JointLimits> joints_;
  std::map<std::string, std::string> parentOf_;
  std::vector<std::string> effectors_;
  std::string root_;
  std::map<std::string, maths::vector3> targets_;
  std::vector<Chain> chains_;
};

}  // namespace glimmora::tamrixcore
