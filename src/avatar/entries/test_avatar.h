#pragma once
// The dressed avatar a pose test entry loads through the facade: its background, its garments in
// order and its skeleton (with or without inverse kinematics), then the node manager and the node the
// pose is fitted to (the pose skeleton, else the skeleton), which the collision handler is given.
#include <memory>
#include <span>
#include <string>
#include "avatar/halvine3d/halvine3d_fwd.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::avatar::entries {

struct TestAvatar {
  std::shared_ptr<halvine3d::NodeManager> manager;
  std::shared_ptr<halvine3d::SkeletonNode> fitting;  // null (an error naming the page) without a skeleton
};

struct TestAvatarFiles {
  const char* background;
  std::span<const char* const> garments;
  const char* skeleton;
  bool inverseKinematics;
};

TestAvatar LoadTestAvatar(runtime::Runtime& runtime, const std::string& page, const TestAvatarFiles& files);

}  // namespace glimmora::avatar::entries
