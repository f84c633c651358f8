#include "engine/segmentation/segmentation_components.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/global_flags.h"
#include "core/logging.h"
#include "engine/components/enhance.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/component_steps.h"
#include "engine/resources/device_resource.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/error.h"

namespace glimmora::engine {
namespace {

using vision::AIFaceTransferComponent;
using vision::GPUSegmentComponent;
using vision::SegmentComponent;

void Publish(std::string_view name, const value::NativePtr& result) {
  DeviceResource::PushDeviceResource(name, result);
}

// The face-part names a person mask is published under, in publishing order.
constexpr std::string_view kFacePartNames[] = {
    DeviceResource::DEVICE_FACEPARSE_LEFT_BROW, DeviceResource::DEVICE_FACEPARSE_RIGHT_BROW,
    DeviceResource::DEVICE_FACEPARSE_LEFT_EYE,  DeviceResource::DEVICE_FACEPARSE_RIGHT_EYE,
    DeviceResource::DEVICE_FACEPARSE_NOSE,      DeviceResource::DEVICE_FACEPARSE_EXT_MOUTH,
    DeviceResource::DEVICE_FACEPARSE_INT_MOUTH, DeviceResource::DEVICE_FACEPARSE_LIP,
    DeviceResource::DEVICE_FACEPARSE_HEAD};

// The shared person mask: the mask of every awake person segmentation by content path, in waking
// order, and the one published under "DEVICE_SEGMENT".
struct PersonMasks {
  std::vector<std::pair<std::string, value::NativePtr>> recorded;
  value::NativePtr current;
};

PersonMasks& Shared(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<PersonMasks>(&key, [] { return PersonMasks{}; });
}

bool Alive(const value::NativePtr& mask) {
  return mask && !mask->isReleased();
}

void PublishPersonMask(const value::NativePtr& mask) {
  Publish(DeviceResource::DEVICE_SEGMENT, mask);
  for (std::string_view name : kFacePartNames) Publish(name, mask);
}

}  // namespace

std::string_view GPUSegmentPrefix(int type) {
  switch (type) {
    case GPUSegmentComponent::cvGPU_Mask_FullFace:
      return DeviceResource::DEVICE_FACEPARSE_FULL_FACE;
    case GPUSegmentComponent::cvGPU_Mask_Left_Eye:
      return DeviceResource::DEVICE_FACEPARSE_LEFT_EYE;
    case GPUSegmentComponent::cvGPU_Mask_Right_Eye:
      return DeviceResource::DEVICE_FACEPARSE_RIGHT_EYE;
    case GPUSegmentComponent::cvGPU_Mask_Mouth:
      return DeviceResource::DEVICE_FACEPARSE_LIP;
    case GPUSegmentComponent::cvGPU_Mask_Left_Brow:
      return DeviceResource::DEVICE_FACEPARSE_LEFT_BROW;
    case GPUSegmentComponent::cvGPU_Mask_Right_Brow:
      return DeviceResource::DEVICE_FACEPARSE_RIGHT_BROW;
    case GPUSegmentComponent::cvGPU_Mask_Nose:
      return DeviceResource::DEVICE_FACEPARSE_NOSE;
    case GPUSegmentComponent::cvGPU_Mask_Head:
      return DeviceResource::DEVICE_FACEPARSE_FORHEAD;
    default:
      return {};
  }
}

int AIFaceStyle(int type) {
  for (int n = 1; n <= AIFaceTransferComponent::kStyles; ++n)
    if (AIFaceTransferComponent::cvAIFace(n) == type || AIFaceTransferComponent::cvAIFaceOri(n) == type)
      return n;
  return 0;
}

void StyleTransferAwake(vision::StyleTransferComponent& component) {
  Publish(DeviceResource::DEVICE_STYLETRANSFER, component.GetStyleResult());
}

void FablonTransferAwake(vision::FablonTransferComponent& component) {
  Publish(DeviceResource::DEVICE_FABLONTRANSFERBK, component.GetSrcResult());
  Publish(DeviceResource::DEVICE_FABLONTRANSFER, component.GetStyleResult());
}

void AIMorphAwake(vision::AIMorphComponent& component) {
  Publish(DeviceResource::DEVICE_AIMORPH, component.GetStyleResult());
}

void AIFaceAwake(AIFaceTransferComponent& component) {
  Publish(DeviceResource::DEVICE_AIFACETRANSFERBK, component.GetSrcResult());
  Publish(DeviceResource::DEVICE_AIFACETRANSFER, component.GetStyleResult());
}

void AIFaceUpdate(AIFaceTransferComponent& component) {
  const int n = AIFaceStyle(component.GetKind());
  if (n == 0) {
    core::LOG("No aiface type");
    return;
  }
  Publish(DeviceResource::AIFaceBackgroundName(n), component.GetSrcResult());
  Publish(DeviceResource::AIFaceStyleName(n), component.GetStyleResult());
}

void GPUSegmentUpdate(GPUSegmentComponent& component) {
  value::NativePtr mask = component.GetMask();
  std::string_view prefix = GPUSegmentPrefix(component.GetKind());
  if (!mask || prefix.empty()) return;
  Publish(std::string(prefix) + std::to_string(component.FaceID), mask);
}

void SegmentAwake(runtime::Runtime& runtime, SegmentComponent& component) {
  const int type = component.GetKind();
  if (type == SegmentComponent::cvHairSegment) {
    Publish(DeviceResource::DEVICE_SEGMENT_HAIR, component.GetMask());
    return;
  }
  if (type == SegmentComponent::cvFacePars_Face || type == SegmentComponent::cvFacePars_Int_Mouth) return;

  PersonMasks& shared = Shared(runtime);
  value::NativePtr own = component.GetMask();
  const std::string& path = component.GetContentPath();
  auto entry = std::find_if(shared.recorded.begin(), shared.recorded.end(),
                            [&](const auto& e) { return e.first == path; });
  if (entry != shared.recorded.end()) {
    entry->second = own;
  } else {
    shared.recorded.emplace_back(path, own);
  }
  // In the editor the component that wakes last wins (the edit scene wakes first, the scene under
  // test later); elsewhere a live current mask keeps serving every scene.
  if (core::Flags().editor || !Alive(shared.current)) shared.current = own;
  PublishPersonMask(shared.current);
}

void SegmentDestroy(runtime::Runtime& runtime, SegmentComponent& component) {
  PersonMasks& shared = Shared(runtime);
  const std::string& path = component.GetContentPath();
  std::erase_if(shared.recorded, [&](const auto& e) { return e.first == path; });
  shared.current.reset();
  // The first live mask left, in waking order, becomes current. The face-part names follow it with
  // "DEVICE_SEGMENT": left alone they would name the mask that goes with this component.
  for (const auto& [other, mask] : shared.recorded) {
    if (!Alive(mask)) continue;
    shared.current = mask;
    break;
  }
  std::erase_if(shared.recorded, [](const auto& e) { return !Alive(e.second); });
  if (!shared.current) return;
  // The component goes whatever happens here: a mask that cannot be published is reported, and
  // the native Destroy still runs.
  try {
    PublishPersonMask(shared.current);
  } catch (const value::Error& e) {
    core::ERROR(std::string("SegmentComponent Destroy: ") + e.what());
  }
}

value::Value SharedPersonMask::Current(runtime::Runtime& runtime) {
  const PersonMasks& shared = Shared(runtime);
  return shared.current ? value::Value(shared.current) : value::Value();
}

std::vector<std::string> SharedPersonMask::Recorded(runtime::Runtime& runtime) {
  std::vector<std::string> paths;
  for (const auto& [path, mask] : Shared(runtime).recorded) paths.push_back(path);
  return paths;
}

void SharedPersonMask::Reset(runtime::Runtime& runtime) {
  PersonMasks& shared = Shared(runtime);
  shared.recorded.clear();
  shared.current.reset();
}

namespace {

// Awake of that class alone (extension: the wrapper's name, installed once): the Awake in force for
// the class runs first, then the wrapper publishes, once per wake (the engine's Start runs Awake
// again on a component awake already).
template <class T, class Publish>
void InstallAwake(value::ClassTable& classes, std::string_view wrapper, Publish publish) {
  classes.InstallOperation(
      wrapper, T::Type(), std::string(kAwakeOperation), [&classes, publish](Operation kept) {
        return value::BindOperation<T>(
            classes, T::Type().name(), std::string(kAwakeOperation),
            [publish, kept](const std::shared_ptr<T>& self) {
              const bool wasAwake = self->isAwake();
              if (kept)
                kept->body({value::Value(self)});
              else
                self->EngineAwake();
              if (!wasAwake && self->isAwake() && !self->isDestroyed() && !self->isReleased()) publish(*self);
            });
      });
}

}  // namespace

void InstallStyleTransferWrapper(runtime::Runtime& runtime) {
  InstallAwake<vision::StyleTransferComponent>(runtime.Get<value::ClassTable>(), "styletransfer_component",
                                               &StyleTransferAwake);
}

void InstallFablonWrapper(runtime::Runtime& runtime) {
  InstallAwake<vision::FablonTransferComponent>(runtime.Get<value::ClassTable>(), "fablon_component",
                                                &FablonTransferAwake);
}

void InstallAIMorphWrapper(runtime::Runtime& runtime) {
  InstallAwake<vision::AIMorphComponent>(runtime.Get<value::ClassTable>(), "aimorph_component",
                                         &AIMorphAwake);
}

void InstallAIFaceWrapper(runtime::Runtime& runtime) {
  // Enhance wraps the wrapper's Awake: native Awake, the wake-time pushes, then the enrolment.
  InstallAwake<AIFaceTransferComponent>(runtime.Get<value::ClassTable>(), "aiface_component", &AIFaceAwake);
  components::EnhanceWithUpdate<AIFaceTransferComponent>(runtime.Get<components::HookRegistry>(),
                                                         &AIFaceUpdate);
}

void InstallGPUSegmentWrapper(runtime::Runtime& runtime) {
  components::EnhanceWithUpdate<GPUSegmentComponent>(runtime.Get<components::HookRegistry>(),
                                                     &GPUSegmentUpdate);
}

void InstallSegmentWrapper(runtime::Runtime& runtime) {
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  InstallAwake<SegmentComponent>(classes, "segment_component",
                                 [&runtime](SegmentComponent& c) { SegmentAwake(runtime, c); });
  // Destroy of that class alone: the shared mask is re-chosen before the Destroy in force releases
  // the component's mask; a component destroyed already does no work here again.
  classes.InstallOperation("segment_component", SegmentComponent::Type(), std::string(kDestroyOperation),
                           [&classes, &runtime](Operation kept) {
                             return value::BindOperation<SegmentComponent>(
                                 classes, SegmentComponent::Type().name(), std::string(kDestroyOperation),
                                 [&runtime, kept](const std::shared_ptr<SegmentComponent>& self) {
                                   if (!self->isDestroyed()) SegmentDestroy(runtime, *self);
                                   if (kept)
                                     kept->body({value::Value(self)});
                                   else
                                     self->EngineDestroy();
                                 });
                           });
}

}  // namespace glimmora::engine
