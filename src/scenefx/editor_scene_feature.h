#pragma once
// The editor-scene manager (`editorscenemanager`) and the comic sticker (`detectmagic`) of the runtime
// as the camera entry's EditorScene and DetectMagic features. The entry only initialises the manager
// (the Sticker layer, the sticker resource type); the comic sticker loads last in the package load
// chain, updates after the scene loader, goes with the package, and answers ResetStickerEffect and
// ResetTimeline. Both collect the script state through the runtime's ScriptGarbage.
#include <memory>

#include "feature/feature_module.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::scenefx {

std::unique_ptr<feature::FeatureModule> MakeEditorSceneFeature(runtime::Runtime& runtime);
std::unique_ptr<feature::FeatureModule> MakeDetectMagicFeature(runtime::Runtime& runtime);

}  // namespace glimmora::scenefx
