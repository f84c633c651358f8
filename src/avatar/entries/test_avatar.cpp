/*
 * Loads a test avatar through the halvine3D facade, then picks the skeleton node to drive from the
 * facade's node manager and hands it to the collision handler.
 */
#include "avatar/entries/test_avatar.h"

#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/model/skeleton_node.h"
#include "avatar/halvine3d/node_manager.h"
#include "core/logging.h"
#include "platform/posepipeline/collisionhandler.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::entries {

TestAvatar LoadTestAvatar(runtime::Runtime& runtime, const std::string& page, const TestAvatarFiles& files) {
  halvine3d::halvine3D& facade = runtime.Get<halvine3d::halvine3D>();
  facade.LoadBackground(files.background);
  for (const char* garment : files.garments) facade.LoadResource(garment);
  facade.LoadSkeleton(files.inverseKinematics, std::string(files.skeleton));
  TestAvatar avatar;
  avatar.manager = halvine3d::NodeManagerOf(facade.GetNodeMgr());
  const auto& manager = avatar.manager;
  // The manager is read after the loads above. Without a manager or either skeleton node this is
  // null, and the null is logged, passed on to the collision handler and returned.
  avatar.fitting =
      manager ? (manager->skeletonNodePose ? manager->skeletonNodePose : manager->skeletonNode) : nullptr;
  if (!avatar.fitting) core::ERROR(page + ": the avatar has no skeleton; its pose is not driven");
  runtime.Get<posepipeline::collisionhandler>().Initialize(avatar.fitting);
  return avatar;
}

}  // namespace glimmora::avatar::entries
