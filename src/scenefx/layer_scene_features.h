#pragma once
// The scene-bundle managers of single layers as the camera entry's features: the background manager
// (`backgroundmanager`, loaded from a read document, its release answering whether it held one), the
// editor stylish manager (`EditorStyishManager`: one of the stylish loaders, shown and hidden with
// them, told of the recording start at once) and the editor makeup manager (`editormakeupmanager`:
// makeup by type). Each collects the script state through the runtime's ScriptGarbage.
#include <memory>

#include "feature/feature_module.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::scenefx {

std::unique_ptr<feature::FeatureModule> MakeBackgroundFeature(runtime::Runtime& runtime);
std::unique_ptr<feature::FeatureModule> MakeEditorStylishFeature(runtime::Runtime& runtime);
std::unique_ptr<feature::FeatureModule> MakeEditorMakeupFeature(runtime::Runtime& runtime);

}  // namespace glimmora::scenefx
