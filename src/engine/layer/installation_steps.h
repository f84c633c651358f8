#pragma once
// The installation steps of the engine layer, in their order. Each lives in a file of its own under
// layer/steps/ so that the features that fill a step touch that step alone. Steps whose features
// have not landed yet are named and empty; they say below what fills them.
#include <functional>
#include <string_view>

#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::engine {

class EngineModule;

// 2. Content extension: property paths on IContent (GetProperties, GetScriptPropValue,
//    SetScriptPropValue; the separator is ContentPaths::SEP) and its identity text GetObjectID, the
//    post effect's SetParameter, SetQueue and GetPostEffectParameters, and the object state
//    wrapper's calls on engine objects. Comes before every other extension.
void InstallContentExtension(runtime::Runtime& runtime);

// 3. Component wrappers: first the per-scene hook registry (which sets SceneHookPasses(runtime)), then the
//    component extensions in this order: animation, segmentation, classification, style transfer,
//    script component, frame animation, recognition, rigid body, fablon style transfer, AI face,
//    GPU segmentation, cat face, AR plane, AI morph (components::InstallComponentWrappers). Each
//    installs its replacements on its own component class (InstallOperation on that class's
//    type record).
void InstallComponentHookRegistry(runtime::Runtime& runtime);
void InstallComponentExtensions(runtime::Runtime& runtime);

// 4. Scene extension: the scene manager first, then the scene operations; then the Spine node
//    class, the particle node class (which loads the generic node class and, with it, the per-type
//    bundle hooks); and the bundle field writers of "Layer" and "LayerMask".
void InstallSceneExtension(runtime::Runtime& runtime, bool editor);
// SpineAnimationNode and its bundle hooks (sets SceneNodeClasses(runtime).spine).
void LoadSpineNodeClass(runtime::Runtime& runtime);
// The particle actor (sets SceneNodeClasses(runtime).particle, the ParticleNode member).
void LoadParticleNodeClass(runtime::Runtime& runtime);
void LoadGenericNodeClass();  // empty until the generic node and the per-type bundle hooks land

// 5. String extension: tovector on the string utilities (the one definition in core/helpers/text.h).
void InstallStringExtension();

// 6. Node extensions: the node lifecycle, then the text node, then the SDF text node (the latter
//    two set SceneNodeClasses(runtime).renderText / readUVInfo).
void InstallNodeLifecycle(runtime::Runtime& runtime);
void InstallTextNode(runtime::Runtime& runtime);
void InstallSDFTextNode(runtime::Runtime& runtime);

// 7. Native modules: the head-pose module "pnpestimates" (required: without it the layer does not
//    install), then "augmentedreality". False when the head-pose module is missing.
bool LoadNativeModules(runtime::Runtime& runtime);
// The native modules that can be loaded in the runtime; both are present unless a host or test says
// otherwise.
void SetNativeModuleAvailable(runtime::Runtime& runtime, std::string_view name, bool available);
bool isNativeModuleAvailable(runtime::Runtime& runtime, std::string_view name);

// 8. Module members: GenericNode, ParticleNode (the classes of step 4), each taken from
//    ModuleMemberSources() when its feature has set it, and DeviceResource (the device-resource
//    registry, InstallDeviceResource).
void AttachModuleMembers(runtime::Runtime& runtime, EngineModule& module);
struct ModuleMemberSources {
  std::function<value::Value()> GenericNode, ParticleNode;
};
ModuleMemberSources& LayerModuleMembers(runtime::Runtime& runtime);

}  // namespace glimmora::engine
