#pragma once

#include "runtime/runtime_fwd.h"
// The script classes of the avatar app's stand-ins, described in a runtime's class table, and their
// behaviour files: VtuberAvatarManager at kAvatarManagerPath, VtuberPhotoManager at
// kPhotoManagerPath; VtuberViewController and VtuberFaceManager, the avatar manager's parts.
namespace glimmora::avatarapp {

void DescribeAvatarAppClasses(runtime::Runtime& runtime);

}  // namespace glimmora::avatarapp
