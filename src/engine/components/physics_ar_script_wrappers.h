#pragma once
// Wrappers of the rigid body, AR plane and script components.
//
// Rigid body, every update while somebody listens: per partner in contact (the other body), one
// BeginOverlay in its first update, KeepOverlay in every update of the contact (the first included;
// the same params record), one EndOverlay in the first update without it; Enter once per update that
// brought any contact. The partner map (partner -> the overlap record of its last contact) stays as
// it was while nobody listens.
// AR plane: HasPlane of VirtualEvent with the plane type, in every listened update while a plane is
// placed.
// Script component: Destroy destroys each hosted behaviour, then the component.
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/vision/arplane_component.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::engine::components {

// Installed in the runtime's class table; the hooks push on that runtime's event bus.
void InstallRigidBodyWrapper(runtime::Runtime& runtime);
void InstallARPlaneWrapper(runtime::Runtime& runtime);
void InstallScriptComponentWrapper(runtime::Runtime& runtime);

void RigidBodyUpdate(runtime::Runtime& runtime, RigidBodyComponent& component);
// The AR plane pass; also the class's Update.
void ARPlaneUpdate(runtime::Runtime& runtime, vision::ARPlaneComponent& component);

}  // namespace glimmora::engine::components
