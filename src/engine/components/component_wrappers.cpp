#include "engine/components/component_wrappers.h"

#include <array>

#include "engine/components/animation_wrappers.h"
#include "engine/components/detection_wrappers.h"
#include "engine/components/physics_ar_script_wrappers.h"
#include "platform/vision/vision_component.h"

namespace glimmora::engine::components {
namespace {

// The segmentation and style-transfer wrappers (they publish result textures under device names)
// belong with the device resources; their steps keep their place here without an install.
constexpr std::array<WrapperStep, 14> kLoadOrder{{
    {"animationcomponent", "AnimationComponent", &InstallAnimationWrapper},
    {"segment_component", "SegmentComponent", nullptr},
    {"classifycomponent", "ClassifyComponent", &InstallClassifyWrapper},
    {"styletransfer_component", "StyleTransferComponent", nullptr},
    {"scriptcomponent", "ScriptComponent", &InstallScriptComponentWrapper},
    {"frame_animation_component", "FrameAnimationComponent", &InstallFrameAnimationWrapper},
    {"recognition_component", "RecognitionComponent", &InstallRecognitionWrapper},
    {"rigidbody_component", "RigidBodyComponent", &InstallRigidBodyWrapper},
    {"fablon_component", "FablonTransferComponent", nullptr},
    {"aiface_component", "AIFaceTransferComponent", nullptr},
    {"gpu_segment_component", "GPUSegmentComponent", nullptr},
    {"catface_component", "CatFaceComponent", &InstallCatFaceWrapper},
    {"arplane_component", "ARPlaneComponent", &InstallARPlaneWrapper},
    {"aimorph_component", "AIMorphComponent", nullptr},
}};

bool& Installed() {
  static bool installed = false;
  return installed;
}

}  // namespace

std::span<const WrapperStep> WrapperLoadOrder() { return kLoadOrder; }

bool ComponentWrappersInstalled() { return Installed(); }

HookRegistry& InstallComponentWrappers() {
  HookRegistry& registry = HookRegistry::Instance();
  if (Installed()) return registry;
  Installed() = true;
  vision::RegisterVisionComponents();
  for (const WrapperStep& step : kLoadOrder)
    if (step.install) step.install();
  return registry;
}

}  // namespace glimmora::engine::components
