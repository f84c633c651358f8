/*
 * Declares the avatar app library with the libraries it depends on, and installs it by describing
 * its script classes.
 */
#include "platform/avatarapp/install.h"

#include "blueprint_nodes/install.h"
#include "core/install.h"
#include "engine/install.h"
#include "platform/avatarapp/avatarapp_bindings.h"
#include "platform/tamrixcore/install.h"
#include "platform/vision/install.h"
#include "render/install.h"

namespace glimmora::avatarapp {

// The header's extern declaration gives this constant external linkage; constexpr alone would keep
// it local to this file.
constexpr runtime::Library kLibrary{"avatarapp",
                                    {&core::kLibrary, &engine::kLibrary, &render::kLibrary,
                                     &tamrixcore::kLibrary, &vision::kLibrary, &blueprint_nodes::kLibrary},
                                    &Install};

void Install(runtime::Runtime& runtime) {
  DescribeAvatarAppClasses(runtime);
}

}  // namespace glimmora::avatarapp
