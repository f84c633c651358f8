#pragma once
// The bundle hooks of the engine's native types: for each engine class whose stored members need
// more than the reader's default assignment, the member filler, child creator and component start
// and finish hooks, registered on BundleSystem under the type name the engine reports for the class.
//
// Fillers by type name (policies: "all" assigns every collected member, "all but false" skips
// members whose value is the boolean false, "listed" assigns only the named keys in order):
//   Node, TextNode, SDFTextNode   all; Layer converted from its text; text nodes then make their
//                                 render resource and glyphs (SDF: the atlas texture first)
//   CameraComponent, VRCameraComponent   all; LayerMask converted; each PosteffctList entry whose
//                                 Status is true attaches its PostEffect, in list order; with
//                                 isPreView the camera becomes the game camera
//   RenderComponent               all, BindBox into OriginalBindBox; no resource on a SpineNode;
//                                 the text mesh layout on text nodes; then CreateResource, which
//                                 a render stored without its mesh or material waits for quietly
//   TrailRenderComponent, TrailsRenderComponent   all, then CreateResource
//   MaterialEntity                by Version: absent or 1 the old form (source, shader change,
//                                 parameter list), 2 all, any other nothing
//   PostEffectEntity              by key: ScriptPath makes the script resource at once; Queue,
//                                 Active (true when not stored) and the parameter list
//   RenderTargetEntity, TextureEntity, MorpherComponent   all but false, then CreateResource
//   ScriptComponent, BlueprintComponent   Instances inserted with their unique keys, then the rest
//   AnimationComponent, ClothComponent   all
//   SCGarmentComponent            all, then CreateResource (with _PLATFORM_WINDOWS only)
//   RigidBodyComponent            Shape first, then all but false, UseGravity also when false
//   LightComponent                LightType first, then IsOverrideShadowSetting unless false, then
//                                 all but false
//   SkeletonComponent, SegmentComponent, ClassifyComponent   all but false
//   EditorKeyFrameMetaData        all but false; in the editor SetSceneID of the scene being loaded
//   MaterialMetadata              all; in the editor SetSceneID
//   StateMachine, Parameter       listed
// Other hooks: the child creators of ScriptComponent (LoadBehavior of the member key) and
// BlueprintComponent (BlueprintChildCreator()); load finished of ScriptComponent (nothing),
// AnimationComponent (CreateResource), MorpherComponent (its OnDeserializeFinished),
// ParticleComponent (Play when AutoPlay); save started of AnimationComponent, ClothComponent and
// SCGarmentComponent (their OnSerializeStarted); save finished of AnimationComponent.
#include <functional>
#include <string>

#include "core/bundle/bundle_system.h"
#include "runtime/runtime_fwd.h"
#include "value/class_table_fwd.h"
#include "value/value.h"

namespace glimmora::engine {

// The Node filler: every stored member but "Layer", which is converted from its decimal text; the
// members are set through the class table given.
void FillNativeNode(const value::ClassTable& classes, const value::Value& object,
                    const value::Value& attributes);

// Registers the hooks above on the runtime's bundle system, once per runtime (later calls do nothing).
void InstallNativeTypeHooks(runtime::Runtime& runtime);

// The blueprint runtime's child creator of blueprint components (host, type name, key); unset,
// blueprint instances that the type registry cannot make are not made.
core::bundle::ChildCreator& BlueprintChildCreator(runtime::Runtime& runtime);
// The editor's SaveOneMat of its material inspector (material, new shader path); called, in the
// editor only, after an old-form material changed its shader. Unset, nothing is written.
using MaterialSaver = std::function<void(const value::Value& material, const std::string& shaderPath)>;
// The runtime's saver.
MaterialSaver& EditorMaterialSaver(runtime::Runtime& runtime);

}  // namespace glimmora::engine
