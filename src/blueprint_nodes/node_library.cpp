/*
 * Collects the library's folders and registers their classes once per runtime. LibraryFolders only
 * builds the declarations; InstallNodeLibrary turns them into classes through RegisterFolder, then
 * adds the classes that have registration functions of their own, and last the aliases. A flag
 * kept in the runtime makes repeated calls harmless.
 */
#include "blueprint_nodes/node_library.h"

#include "blueprint/graph/node_classes.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/custom_event_node.h"
#include "blueprint/members/dispatcher_nodes.h"
#include "blueprint/members/func_call_node.h"
#include "blueprint/members/func_inst_node.h"
#include "blueprint/members/reference_nodes.h"
#include "blueprint/variable/variable_ref_nodes.h"
#include "blueprint_nodes/array/array_nodes.h"
#include "blueprint_nodes/audio/spawn_audio.h"
#include "blueprint_nodes/controlflow/controlflow_nodes.h"
#include "blueprint_nodes/event/animationcomponent/animation_event_nodes.h"
#include "blueprint_nodes/event/augmentationrealitycomponent/ar_plane_nodes.h"
#include "blueprint_nodes/event/catfacecomponent/catface_nodes.h"
#include "blueprint_nodes/event/classifycomponent/classify_nodes.h"
#include "blueprint_nodes/event/event_nodes.h"
#include "blueprint_nodes/event/frameanimationcomponent/frame_animation_event_nodes.h"
#include "blueprint_nodes/event/recognitioncomponent/recognition_nodes.h"
#include "blueprint_nodes/event/record/record_nodes.h"
#include "blueprint_nodes/event/sensors/sensor_nodes.h"
#include "blueprint_nodes/event/user/user_nodes.h"
#include "blueprint_nodes/event_nodes.h"
#include "blueprint_nodes/flow_nodes.h"
#include "blueprint_nodes/load/content_reset_nodes.h"
#include "blueprint_nodes/material/material_nodes.h"
#include "blueprint_nodes/mathfunction/maths_nodes.h"
#include "blueprint_nodes/tamrixengine/animation/animation_nodes.h"
#include "blueprint_nodes/tamrixengine/audio/audio_component_nodes.h"
#include "blueprint_nodes/tamrixengine/camera/camera_nodes.h"
#include "blueprint_nodes/tamrixengine/engine_component_nodes.h"
#include "blueprint_nodes/tamrixengine/node/scene_node_nodes.h"
#include "blueprint_nodes/tamrixengine/transform_nodes.h"
#include "blueprint_nodes/tamrixengine/vision_component_nodes.h"
#include "blueprint_nodes/user/user_nodes.h"
#include "blueprint_nodes/utility/utility_nodes.h"

namespace glimmora::blueprint {

std::vector<NodeFolder> LibraryFolders(runtime::Runtime& rt) {
  // Single folders are listed in braces or pushed one by one, while the functions that answer
  // several folders are spread out by the loops below. A new folder has to be added here to reach
  // the registration.
  std::vector<NodeFolder> folders = {EventNodes(),         EventUserNodes(rt), EventRecordNodes(),
                                     ControlFlowNodes(rt), ArrayNodes(),       EventSensorNodes(rt),
                                     TransformNodes(rt)};
  // Moving hands over the declarations with their pins and function objects instead of copying
  // them.
  for (NodeFolder& folder : MathFunctionFolders(rt)) folders.push_back(std::move(folder));
  folders.push_back(EventClassifyNodes(rt));
  folders.push_back(EventARPlaneNodes(rt));
  folders.push_back(EventCatFaceNodes(rt));
  folders.push_back(EventRecognitionNodes(rt));
  for (NodeFolder& folder : VisionComponentFolders(rt)) folders.push_back(std::move(folder));
  for (NodeFolder& folder : EngineComponentFolders(rt)) folders.push_back(std::move(folder));
  folders.push_back(SceneNodeNodes(rt));
  folders.push_back(LoadNodes(rt));
  folders.push_back(AnimationNodes(rt));
  folders.push_back(AudioComponentNodes(rt));
  folders.push_back(AudioNodes());
  folders.push_back(AnimationEventNodes(rt));
  folders.push_back(FrameAnimationEventNodes(rt));
  folders.push_back(UserNodes(rt));
  folders.push_back(UtilityNodes(rt));
  folders.push_back(CameraNodes(rt));
  folders.push_back(GetPostEffectParameterNodes());
  folders.push_back(SetPostEffectParameterNodes());
  folders.push_back(MaterialNodes(rt));
  // The order of this list is the order in which InstallNodeLibrary registers the folders.
  return folders;
}

void InstallNodeLibrary(runtime::Runtime& rt) {
  // Only the address of `key` matters: it names this function's slot among the runtime's local
  // values, and its value is never read.
  static const char key = 0;
  // The flag must be taken by reference, since the assignment below has to reach the runtime's own
  // copy. It starts as false, and another runtime has its own flag and gets its own registration.
  bool& installed = rt.Local<bool>(&key, [] { return false; });
  if (installed) return;
  // Set before the registrations, so a nested call made while they run returns at once instead of
  // registering everything twice.
  installed = true;
  BlueNodeClasses& classes = rt.Get<BlueNodeClasses>();
  // The answer of RegisterFolder is not used here: a path that was already taken does not stop the
  // folders after it.
  for (const NodeFolder& folder : LibraryFolders(rt)) RegisterFolder(classes, folder);
  // These classes do not come from a NodeFolder, so LibraryFolders does not list them.
  RegisterEventNodes(classes);
  RegisterFlowNodes(classes);
  RegisterVariableRefNodes(classes);
  RegisterCustomEventNode(classes);
  RegisterDispatcherNodes(classes);
  RegisterFuncCallNode(classes);
  RegisterFunctionTerminalNodes(classes);
  RegisterReferenceNodes(classes);
  RegisterFuncInstanceNode(classes);
  // Older paths of two classes, which stored graphs and the editor's self-test still name.
  classes.Alias("bluecore.bluenodes.tamrixengine.componet.transform.transformcomponent.setlocalposition",
                "bluecore.bluenodes.tamrixengine.componet.transform.setlocalposition");
  // A class is found by its stored path alone, so both names have to keep leading to it.
  classes.Alias("bluecore.bluenodes.mathfunction.vector3f.makevector3f",
                "bluecore.bluenodes.mathfunction.make.makevector3f");
}

}  // namespace glimmora::blueprint
