#pragma once
// What the face-part behaviours share: the face-part rectangle a GPU segmentation reports (detection
// pixels: the top-left corner of the upright rectangle, its size, the pivot from that corner and the
// roll about it), the node a behaviour sits on, its root, a node's render, the layer rule and the
// CPU rectangle hand-over.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/behavior/orvel_behavior.h"
#include "maths/maths.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/vision/segment_components.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::beauty {

// The component type of the GPU face-part segmentation.
inline constexpr tamrixcore::ComponentType CT_CV_GPUSEGMENT = vision::CT_GPU_SEGMENT;

struct FacePartRect {
  maths::vector2 position{0.0f};
  maths::vector2 size{0.0f};
  maths::vector2 pivot{0.0f};
  float roll = 0.0f;
};

// The first `count` numbers of the list under `key` of a GetData answer; absent when any is missing.
std::optional<maths::vector2> DataPair(const value::Value& data, std::string_view key);
std::optional<float> DataNumber(const value::Value& data, std::string_view key);
// All four values of the segmentation's data, or absent when one is missing.
std::optional<FacePartRect> ReadFacePartRect(const vision::GPUSegmentComponent& segment);
// The segmentation's landmark list (Face106P) as points; absent when it is no list or an entry is no
// point.
std::optional<std::vector<maths::vector2>> LandmarkPoints(const value::Value& list);

// The live node a behaviour sits on, or null.
tamrixcore::NodePtr BehaviorNode(const core::OrvelBehavior& behavior);
// The live node a behaviour's field holds (null for none or a released one), and the field set to a
// node (nil for null).
tamrixcore::NodePtr NodeField(const core::OrvelBehavior& behavior, std::string_view field);
void SetNodeField(core::OrvelBehavior& behavior, std::string_view field, const tamrixcore::NodePtr& node);
// The node's root: its topmost ancestor below the parentless top of its tree (the scene's root node
// for a node of a scene); null for a node without a parent.
tamrixcore::NodePtr RootOf(const tamrixcore::NodePtr& node);
// The live component of a type on a node, or null.
template <class T>
std::shared_ptr<T> LiveComponent(const tamrixcore::NodePtr& node, tamrixcore::ComponentType type) {
  auto component = node ? node->GetComponentAs<T>(type) : nullptr;
  return component && !component->isReleased() ? component : nullptr;
}
tamrixcore::RenderPtr RenderOf(const tamrixcore::NodePtr& node);

// A recognition component of a scene bundle on the node detects on the runtime's detection input
// (and reads the camera picture) unless the host feeds it: the segmentation's landmarks and colours
// come from it. The runtime is the behaviour's own.
void AttachDetection(runtime::Runtime& runtime, const tamrixcore::NodePtr& node);

// What a feed behaviour sets on its node's segmentation every update.
struct SegmentSettings {
  std::int64_t faceID;
  double feathering, contour;
};
// The node's live GPU segmentation with detection attached (AttachDetection) and the settings set
// (FaceID, Feathering, MaskContourVal); null, and nothing done, when the node has none.
std::shared_ptr<vision::GPUSegmentComponent> FedSegment(runtime::Runtime& runtime,
                                                        const tamrixcore::NodePtr& node,
                                                        const SegmentSettings& settings);

// Puts `child` on the first of the engine's layers (skipping the editor's scene and UI layers) that
// `node` is on; leaves it where it is when the node is on none of them.
void ApplyLayerRule(const tamrixcore::Node& node, tamrixcore::Node& child);

// Hands the rectangle and mask of the node's CPU segmentation to the GPU one: its position and size
// when both are known, else (0, 0) and (0, 0); its mask when it has one. The CPU component, or null
// when the node has none (then nothing is handed over).
std::shared_ptr<vision::SegmentComponent> HandOverCpuRect(const tamrixcore::NodePtr& node,
                                                          vision::GPUSegmentComponent& segment);

}  // namespace glimmora::beauty
