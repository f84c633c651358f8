/*
 * Turns the loosely typed answers of segmentation components into checked C++ values and does the
 * set-up steps the face-part behaviours share. The readers are all-or-nothing: a missing or
 * mistyped entry gives an absent result, so a caller can stop before touching a render. The node
 * and component helpers answer null for released objects, which lets calls be chained without a
 * check at each step. FedSegment prepares a node's GPU segmentation, and HandOverCpuRect may then
 * overwrite its rectangle and mask, so a caller reads those afterwards.
 */
#include "beauty/face_parts/face_part_rect.h"

#include "beauty/detection_feed.h"
#include "engine/scene/layer_names.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::beauty {
namespace {

// The answer is a table that holds the list under the same key it was asked for, hence the second
// look-up by key. An answer that is no table, or has no list there, gives null.
value::TablePtr DataList(const value::Value& data, std::string_view key) {
  const value::TablePtr table = data.asTable();
  return table ? table->rawget(key).asTable() : nullptr;
}

}  // namespace

// Script lists count from 1, so {mlRectSize = {120, 80}} gives (120, 80). A list with only one
// number is refused as a whole, and further entries are ignored.
std::optional<maths::vector2> DataPair(const value::Value& data, std::string_view key) {
  const value::TablePtr list = DataList(data, key);
  if (!list) return std::nullopt;
  const auto x = list->rawget(value::Int(1)).asNumber();
  const auto y = list->rawget(value::Int(2)).asNumber();
  if (!x || !y) return std::nullopt;
  return maths::vector2(static_cast<float>(*x), static_cast<float>(*y));
}

std::optional<float> DataNumber(const value::Value& data, std::string_view key) {
  const value::TablePtr list = DataList(data, key);
  const auto n = list ? list->rawget(value::Int(1)).asNumber() : std::nullopt;
  if (!n) return std::nullopt;
  return static_cast<float>(*n);
}

// Each value is asked for separately, and one missing value drops the whole rectangle, so no
// caller sees a mix of real and default numbers.
std::optional<FacePartRect> ReadFacePartRect(const vision::GPUSegmentComponent& segment) {
  const std::optional<maths::vector2> position =
      DataPair(segment.GetData("mlRectPosition"), "mlRectPosition");
  const std::optional<maths::vector2> size = DataPair(segment.GetData("mlRectSize"), "mlRectSize");
  const std::optional<maths::vector2> pivot = DataPair(segment.GetData("mlRectPivot"), "mlRectPivot");
  const std::optional<float> roll = DataNumber(segment.GetData("mlRectRoll"), "mlRectRoll");
  if (!position || !size || !pivot || !roll) return std::nullopt;
  return FacePartRect{*position, *size, *pivot, *roll};
}

// An empty list is still a list: it gives an empty vector, not an absent result.
std::optional<std::vector<maths::vector2>> LandmarkPoints(const value::Value& list) {
  const value::TablePtr table = list.asTable();
  if (!table) return std::nullopt;
  std::vector<maths::vector2> points;
  for (std::int64_t i = 1; i <= table->length(); ++i) {
    const value::Value entry = table->at(i);
    const maths::vector2* p = entry.as<maths::vector2>();
    if (!p) return std::nullopt;
    points.push_back(*p);
  }
  return points;
}

tamrixcore::NodePtr BehaviorNode(const core::OrvelBehavior& behavior) {
  return NodeField(behavior, "Node");
}

// The field is looked up on each call, so a node released since it was stored reads as null
// although the field still holds it.
tamrixcore::NodePtr NodeField(const core::OrvelBehavior& behavior, std::string_view field) {
  auto node = behavior.rawget(field).asHandleOf<tamrixcore::Node>();
  return node && !node->isReleased() ? node : nullptr;
}

void SetNodeField(core::OrvelBehavior& behavior, std::string_view field, const tamrixcore::NodePtr& node) {
  behavior.rawset(field,
                  node ? value::Value(std::static_pointer_cast<value::NativeObject>(node)) : value::Value());
}

// In a tree S > A > B > C with S parentless, RootOf(C) climbs over B and A and answers A;
// RootOf(A) is A itself, and RootOf(S) is null.
tamrixcore::NodePtr RootOf(const tamrixcore::NodePtr& node) {
  if (!node || !node->GetParent()) return nullptr;
  tamrixcore::NodePtr below = node;
  // "below" trails "up" by one step, so when "up" reaches the parentless top, "below" is the
  // ancestor just under it. "up" is never null here: the check above covers the first parent and
  // the loop condition the later ones.
  for (tamrixcore::NodePtr up = node->GetParent(); up->GetParent(); up = up->GetParent()) below = up;
  return below;
}

tamrixcore::RenderPtr RenderOf(const tamrixcore::NodePtr& node) {
  return LiveComponent<tamrixcore::RenderComponent>(node, tamrixcore::CT_RENDER);
}

// Meant to be called every update: once a detector is set, later calls return at the first check.
// A texture already on the component is kept.
void AttachDetection(runtime::Runtime& runtime, const tamrixcore::NodePtr& node) {
  auto recognition = LiveComponent<vision::RecognitionComponent>(node, vision::CT_CV_RECOGNITION);
  if (!recognition || recognition->HostFed() || recognition->HasDetector()) return;
  recognition->SetDetector(DetectionFeed(runtime));
  if (!recognition->GetTexture()) recognition->SetTexture(CaptureTexture());
}

// The settings are written on every call, so a member changed between updates reaches the
// segmentation with the next one.
std::shared_ptr<vision::GPUSegmentComponent> FedSegment(runtime::Runtime& runtime,
                                                        const tamrixcore::NodePtr& node,
                                                        const SegmentSettings& settings) {
  auto segment = LiveComponent<vision::GPUSegmentComponent>(node, CT_CV_GPUSEGMENT);
  if (!segment) return nullptr;
  AttachDetection(runtime, node);
  segment->FaceID = settings.faceID;
  segment->Feathering = settings.feathering;
  segment->MaskContourVal = settings.contour;
  return segment;
}

// The order of the engine's layer names decides: a node on two of the layers passes only the first
// one's mask to the child.
void ApplyLayerRule(const tamrixcore::Node& node, tamrixcore::Node& child) {
  for (const engine::NamedLayer& layer : engine::LayerMask::GetLayerNames()) {
    if (layer.name == engine::MASK_EDITOR_SCENE_LAYER_NAME || layer.name == engine::MASK_EDITOR_UI_LAYER_NAME)
      continue;
    if (node.isLayer(layer.mask)) {
      child.SetLayer(layer.mask);
      return;
    }
  }
}

std::shared_ptr<vision::SegmentComponent> HandOverCpuRect(const tamrixcore::NodePtr& node,
                                                          vision::GPUSegmentComponent& segment) {
  auto cpu = LiveComponent<vision::SegmentComponent>(node, vision::CT_SEGMENT);
  if (!cpu) return nullptr;
  const value::NativePtr mask = cpu->GetMask();
  const std::optional<maths::vector2> size = DataPair(cpu->GetData("mlRectSize"), "mlRectSize");
  const std::optional<maths::vector2> position = DataPair(cpu->GetData("mlRectPosition"), "mlRectPosition");
  // Position and size count only together. Without both, the rectangle is zeroed, so one from an
  // earlier hand-over does not linger, while a missing mask leaves the GPU side's mask untouched.
  if (size && position)
    segment.SetRectInfo(*position, *size);
  else
    segment.SetRectInfo({0.0f, 0.0f}, {0.0f, 0.0f});
  if (mask) segment.SetMaskTexture(mask);
  return cpu;
}

}  // namespace glimmora::beauty
