#pragma once
// SkeletonLoader: builds the avatar's skeleton from the Skeleton object of a skeleton folder's
// "config.json" (on "OnResourceSkeleton" {Skeleton, need IK}). Without inverse kinematics it builds
// one skeleton node, which carries the skinned meshes, follows the pose and holds the colliders.
// With inverse kinematics (asked for, and an ikconfig present) it builds the skeleton node A with
// its IK component and a pose node B from the same file, which follows the pose and holds the
// colliders. It ends with "OnCreateSkeletonFinished" {has scale, A, B or nothing} and keeps no
// reference to what it built: a second load builds new nodes.
//
// Skeleton: name (the skeleton file below the folder), scale {hasscale} (true: a skeleton whose
// joints carry scale, type 0; absent or false: type 1), rootbone, spinebone (from the root up),
// bonenames (the 14 pose bones), twistnames (14, "" for none), ikconfig (Fabrik, else Jacobian:
// ikroots, ikjoints, iklink; read only when IK is asked for), colliderconfig (rows of joint, radius,
// height, axis code, centre x, y, z and optionally a rotation about x, y, z, each capsule on a node
// of its own under the joint; without it the skeleton node's default capsules). Jacobian rows hold
// their limits in degrees; the skeleton node converts them.
#include <string>
#include <vector>

#include "avatar/halvine3d/model/skeleton_node.h"
#include "avatar/halvine3d/receivers.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

class SkeletonLoader : public Receiver {
 public:
  explicit SkeletonLoader(EventObserver& observer) : observer_(observer) {}

  // "OnResourceRootPath", "OnResourceSkeleton", "OnReleaseResource".
  void Register(EventObserver& observer) override;

  // Reads the keys (ikconfig only when needIK) and loads; an absent config does nothing.
  void ParseSkeleton(const value::Value& config, bool needIK);
  // Builds the nodes and fires "OnCreateSkeletonFinished"; `ik` and `colliders` may be null (an ik
  // object holding neither solver counts as none).
  void LoadSkeleton(const std::string& path, int type, const std::string& root,
                    const std::vector<std::string>& spine, const std::vector<std::string>& boneNames,
                    const std::vector<std::string>& twistNames, const value::TablePtr& ik,
                    const value::TablePtr& colliders);
  // Forgets the root path and the model path list.
  void ReleaseResource();

  const std::string& RootPath() const { return rootPath_; }

 private:
  // A skeleton node named, loaded and bound (step 1, also the pose node's).
  std::shared_ptr<SkeletonNode> MakeNode(const std::string& path, int type, const std::string& root,
                                         const std::vector<std::string>& spine,
                                         const std::vector<std::string>& boneNames,
                                         const std::vector<std::string>& twistNames) const;
  static void SetUpKinematics(SkeletonNode& node, const value::TablePtr& solver, bool isJacobian);
  static void AddColliders(SkeletonNode& node, const value::TablePtr& colliders);

  EventObserver& observer_;
  std::string rootPath_;
  value::Value modelList_;
};

}  // namespace glimmora::avatar::halvine3d
