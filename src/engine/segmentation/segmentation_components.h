#pragma once
// The script side of the computer-vision components that produce textures: each publishes its
// results in the device-resource registry under fixed names, so that materials and behaviours that
// make a texture by name draw the component's current result.
//
//   StyleTransferComponent   on waking   "DEVICE_STYLE" = style result
//   FablonTransferComponent  on waking   "FABLON_BK" = source, then "FABLON_STYLE" = style
//   AIMorphComponent         on waking   "AIMORPH" = style result
//   AIFaceTransferComponent  on waking   "AIFACE_BK" = source, then "AIFACE_STYLE" = style;
//                            every update the background and style names of its style (1 to 15)
//   GPUSegmentComponent      every update the face-part prefix of its Type followed by its FaceID
//   SegmentComponent         on waking   the hair mask, or the shared person mask under
//                            "DEVICE_SEGMENT" and the nine face-part names; on Destroy the next
//                            shared mask
//
// The person mask is shared by every scene: outside the editor the first awake person segmentation
// serves all of them while it lives, in the editor the one that wakes last.
#include <string>
#include <string_view>
#include <vector>

#include "platform/vision/segment_components.h"
#include "platform/vision/style_components.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::engine {

// The wrapper operations; each runs after the native Awake, on an update, or before the native
// Destroy. A result that is not a texture raises the registry's "unsupport resource type ...".
void StyleTransferAwake(vision::StyleTransferComponent& component);
void FablonTransferAwake(vision::FablonTransferComponent& component);
void AIMorphAwake(vision::AIMorphComponent& component);
void AIFaceAwake(vision::AIFaceTransferComponent& component);
// Publishes the pair of the component's style; "No aiface type" (information) for a type outside
// the fifteen styles.
void AIFaceUpdate(vision::AIFaceTransferComponent& component);
// Publishes the mask under its face-part prefix and face id; nothing without a mask or for a type
// outside the face-part table.
void GPUSegmentUpdate(vision::GPUSegmentComponent& component);
// The person masks are the runtime's (the one that installed the wrapper).
void SegmentAwake(runtime::Runtime& runtime, vision::SegmentComponent& component);
void SegmentDestroy(runtime::Runtime& runtime, vision::SegmentComponent& component);

// The face-part name prefix of a GPU segmentation type, or empty.
std::string_view GPUSegmentPrefix(int type);
// The style (1 to 15) an AI face type selects, or 0.
int AIFaceStyle(int type);

// The shared person mask of a runtime, as the segmentation wrapper keeps it.
struct SharedPersonMask {
  // The mask published under "DEVICE_SEGMENT" by the wrapper, or absent.
  static value::Value Current(runtime::Runtime& runtime);
  // The content paths with a recorded mask, in waking order.
  static std::vector<std::string> Recorded(runtime::Runtime& runtime);
  // Forgets the masks (tests start afresh; the engine's reset does not touch it).
  static void Reset(runtime::Runtime& runtime);
};

// The six wrappers, each installed on its own class in its place of the component wrappers' load
// order (components::WrapperLoadOrder) under the wrapper's name. Awake and Destroy are replaced in
// the layer's class extensions; the per-update steps of the AI face and GPU segmentation components
// are enrolled with the component hook registry (Enhance), so they run in the registry's pass of
// their scene's update. Installing again changes nothing but the registry's hooks.
void InstallSegmentWrapper(runtime::Runtime& runtime);
void InstallStyleTransferWrapper(runtime::Runtime& runtime);
void InstallFablonWrapper(runtime::Runtime& runtime);
void InstallAIFaceWrapper(runtime::Runtime& runtime);
void InstallGPUSegmentWrapper(runtime::Runtime& runtime);
void InstallAIMorphWrapper(runtime::Runtime& runtime);

}  // namespace glimmora::engine
