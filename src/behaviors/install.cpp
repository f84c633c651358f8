/*
 * Declares the behaviours library to the runtime and fills the runtime's class table with its
 * behaviour classes. kLibrary names the libraries to be installed first and points to Install,
 * which fetches the class table once and passes it by reference to one registration call after
 * another. Some areas do all their work in a single Register call, while the tracking and
 * expression classes are described first and then tied to their behaviour file paths. A behaviour
 * whose call is left out of Install is not registered by this step.
 */
#include "behaviors/install.h"

#include "behaviors/animation/animation_switch.h"
#include "behaviors/animation/motion_switch_logic.h"
#include "behaviors/attachmesh/attachmesh_behavior.h"
#include "behaviors/facemesh/face_expression_behavior.h"
#include "behaviors/facemesh/facemesh_behavior.h"
#include "behaviors/placeholders/test_behaviors.h"
#include "behaviors/recognition/recognition_classes.h"
#include "behaviors/tracking/eye_rotate_behavior.h"
#include "behaviors/tracking/head_rotation.h"
#include "behaviors/tracking/mesh_switch_behavior.h"
#include "behaviors/tracking/track_blendshape.h"
#include "behaviors/tracking/tracking_behavior.h"
#include "behaviors/transition/sticker_transition_classes.h"
#include "behaviors/tressel3/face_editor_behavior.h"
#include "behaviors/tressel3/fluid_particle_control.h"
#include "behaviors/tressel3/photo_upload_behavior.h"
#include "behaviors/tressel3/screen_image_behaviors.h"
#include "behaviors/tressel3/screen_touch_behavior.h"
#include "behaviors/utility/animation_autoplay.h"
#include "behaviors/utility/clone_behavior.h"
#include "behaviors/utility/hide_behaviors.h"
#include "behaviors/utility/material_switch_behavior.h"
#include "behaviors/utility/uvmove_behavior.h"
#include "blueprint/install.h"
#include "blueprint_events/install.h"
#include "bundle_loading/install.h"
#include "core/behavior/behavior_loader.h"
#include "core/install.h"
#include "detection/install.h"
#include "engine/install.h"
#include "platform/avatarhub/install.h"
#include "platform/editor/install.h"
#include "platform/face/install.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "platform/vision/install.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors {
namespace {

// The avatar's eyes and head bones.
void RegisterAvatarRotationBehaviors(runtime::Runtime& runtime, value::ClassTable& classes) {
  // Both describing calls run before the four file registrations. Those get just a C++ type, a
  // path and the table, not the class object, so keep a new class in the same order: describe it,
  // then register its file.
  tracking::DescribeEyeRotateClass(runtime, classes);
  tracking::DescribeHeadRotationClasses(runtime, classes);
  core::RegisterBehaviorClassFile<tracking::EyeRotate>(tracking::kEyeRotatePath, classes);
  core::RegisterBehaviorClassFile<tracking::TrackHeadRot>(tracking::kTrackHeadRotPath, classes);
  core::RegisterBehaviorClassFile<tracking::HeadBehavior>(tracking::kHeadBehaviorPath, classes);
  core::RegisterBehaviorClassFile<tracking::HeadBlendBehavior>(tracking::kHeadBlendBehaviorPath, classes);
}

// The avatar's expression and its mesh switch.
void RegisterAvatarExpressionBehaviors(value::ClassTable& classes) {
  // The same two stages as for the rotation classes, but these describing calls need only the
  // class table and not the runtime.
  facemesh::DescribeFaceExpressionBehaviorClass(classes);
  tracking::DescribeMeshSwitchBehaviorClass(classes);
  core::RegisterBehaviorClassFile<facemesh::FaceExpressionBehavior>(facemesh::kFaceExpressionBehaviorPath,
                                                                    classes);
  core::RegisterBehaviorClassFile<tracking::MeshSwitchBehavior>(tracking::kMeshSwitchBehaviorPath, classes);
}

}  // namespace

// A constexpr variable at namespace scope would normally be visible in this source file alone. The
// extern declaration in install.h, included above, gives it external linkage, so other libraries
// can take its address. The entries are addresses of the other libraries' own records, and a
// behaviour that starts to use a further library needs that library added here to have it
// installed earlier.
constexpr runtime::Library kLibrary{
    "behaviors",
    {&core::kLibrary, &engine::kLibrary, &bundle_loading::kLibrary, &tamrixcore::kLibrary, &vision::kLibrary,
     &editor::kLibrary, &face::kLibrary, &host::kLibrary, &avatarhub::kLibrary, &blueprint_events::kLibrary,
     &blueprint::kLibrary, &detection::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  // The class table has to be in the runtime by now, which is why the libraries named in kLibrary
  // come first. The registrations receive a reference and may keep it, as RegisterFacemeshBehavior
  // does in its describing callback, so it must refer to the runtime's own table and not to a
  // local copy.
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  transition::RegisterStickerTransitionClasses(runtime, classes);
  recognition::RegisterRecognitionBehaviors(classes);
  tressel3::RegisterFaceEditor(runtime, classes);
  tressel3::RegisterFluidParticleControl(classes);
  tressel3::RegisterScreenImageBehaviors(runtime, classes);
  tressel3::RegisterPhotoUpload(runtime, classes);
  tressel3::RegisterScreenTouchBehavior(runtime, classes);
  animation::RegisterAnimationSwitch(classes);
  animation::RegisterMotionSwitchLogic(classes);
  utility::RegisterAnimationAutoPlay(runtime, classes);
  utility::RegisterCloneBehavior(runtime, classes);
  utility::RegisterHideBehaviors(classes);
  utility::RegisterMaterialSwitchBehavior(classes);
  utility::RegisterUvMoveBehavior(runtime, classes);
  placeholders::RegisterTestBehaviors(classes);
  using tracking::TrackBlendshape;
  using tracking::TrackingBehavior;
  // TrackingBehavior and TrackBlendshape are both described before either gets its file, the order
  // the two helpers above also follow.
  tracking::DescribeTrackingBehaviorClass(classes);
  tracking::DescribeTrackBlendshapeClass(runtime, classes);
  core::RegisterBehaviorClassFile<TrackingBehavior>(tracking::kTrackingBehaviorPath, classes);
  core::RegisterBehaviorClassFile<TrackBlendshape>(tracking::kTrackBlendshapePath, classes);
  RegisterAvatarRotationBehaviors(runtime, classes);
  RegisterAvatarExpressionBehaviors(classes);
  attachmesh::RegisterAttachmeshBehavior(runtime, classes);
  // Describes the class and registers its file in one call, so no separate
  // RegisterBehaviorClassFile line belongs to it here.
  facemesh::RegisterFacemeshBehavior(classes);
}

}  // namespace glimmora::behaviors
