/*
 * Installs the component wrappers into a runtime by walking one constant table of install
 * functions, at most once per runtime. The installed flag is kept in the runtime itself, so two
 * runtimes are wrapped independently. The first call sets the flag and runs the steps in table
 * order, while a later call only answers the hook registry.
 */
#include "engine/components/component_wrappers.h"

#include <array>

#include "engine/components/animation_wrappers.h"
#include "engine/components/detection_wrappers.h"
#include "engine/components/physics_ar_script_wrappers.h"
#include "engine/segmentation/segmentation_components.h"
#include "platform/vision/vision_component.h"
#include "runtime/runtime.h"

namespace glimmora::engine::components {
namespace {

// The segmentation and style wrappers publish result textures under device names; they live with
// the device resources (engine/segmentation) and are installed here in their places.
constexpr std::array<WrapperStep, 14> kLoadOrder{{
    {"animationcomponent", "AnimationComponent", &InstallAnimationWrapper},
    {"segment_component", "SegmentComponent", &InstallSegmentWrapper},
    {"classifycomponent", "ClassifyComponent", &InstallClassifyWrapper},
    {"styletransfer_component", "StyleTransferComponent", &InstallStyleTransferWrapper},
    {"scriptcomponent", "ScriptComponent", &InstallScriptComponentWrapper},
    {"frame_animation_component", "FrameAnimationComponent", &InstallFrameAnimationWrapper},
    {"recognition_component", "RecognitionComponent", &InstallRecognitionWrapper},
    {"rigidbody_component", "RigidBodyComponent", &InstallRigidBodyWrapper},
    {"fablon_component", "FablonTransferComponent", &InstallFablonWrapper},
    {"aiface_component", "AIFaceTransferComponent", &InstallAIFaceWrapper},
    {"gpu_segment_component", "GPUSegmentComponent", &InstallGPUSegmentWrapper},
    {"catface_component", "CatFaceComponent", &InstallCatFaceWrapper},
    {"arplane_component", "ARPlaneComponent", &InstallARPlaneWrapper},
    {"aimorph_component", "AIMorphComponent", &InstallAIMorphWrapper},
}};

// The address of the static key identifies the slot in the runtime's local storage; its value is
// never read. The answer is a reference, so InstallComponentWrappers sets the flag through it.
bool& Installed(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<bool>(&key, [] { return false; });
}

}  // namespace

std::span<const WrapperStep> WrapperLoadOrder() {
  return kLoadOrder;
}

bool ComponentWrappersInstalled(runtime::Runtime& runtime) {
  return Installed(runtime);
}

HookRegistry& InstallComponentWrappers(runtime::Runtime& runtime) {
  HookRegistry& registry = runtime.Get<HookRegistry>();
  if (Installed(runtime)) return registry;
  // Set before the steps run: a step that called back into this function would return at the check
  // above instead of installing everything a second time.
  Installed(runtime) = true;
  for (const WrapperStep& step : kLoadOrder)
    if (step.install) step.install(runtime);
  return registry;
}

}  // namespace glimmora::engine::components
