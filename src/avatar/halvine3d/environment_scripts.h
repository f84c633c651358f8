#pragma once

#include "runtime/runtime_fwd.h"
// The script modules of the avatar's surroundings: "halvine3d.environmentconfig" (EnvironmentConfig:
// `new(mainCamera, maxShadowDistance)` answers an object with the class's operations) and
// "halvine3d.mlaamain" (the one mlaamain object: Initialize(camera, config), SetParameterValue,
// Update, OnRecordStart, Exit). Cameras are native camera components; colours and
// directions 3-vectors, rotations quaternions, qualities and shadow types the engine's numbers.
// Operations take a colon or a dot call alike.
namespace glimmora::avatar::halvine3d {

void RegisterEnvironmentScripts(runtime::Runtime& runtime);

}  // namespace glimmora::avatar::halvine3d
