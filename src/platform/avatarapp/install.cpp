#include "platform/avatarapp/install.h"

#include "platform/avatarapp/avatarapp_bindings.h"

namespace glimmora::avatarapp {

void Install(runtime::Runtime& runtime) {
  DescribeAvatarAppClasses(runtime);
}

}  // namespace glimmora::avatarapp
