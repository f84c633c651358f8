#pragma once
// A face-part node for the tests: a root node (optionally carrying a head tracker), the part node under
// it with a recognition component and a GPU face-part segmentation, and a sticker node with a render
// holding one material. The faces' landmarks lie at known places: face f (1 to 3) has every landmark n
// on a grid at (100 + 10 (n % 10), 100 + 10 (n / 10)) shifted by (200 (f - 1), 0), the eye corners
// 52, 55, 58, 61 level at y 250, the outer lip line 84-95 an ellipse about (200, 400) (shifted) with
// half-axes 40 and 20 (so the mouth's rectangle is (160, 380) to (240, 420)), and the face's width
// (landmarks 0 to 32) 100 f.
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "core/behavior/behavior_loader.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/head_track_component.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/vision/recognition_component.h"
#include "platform/vision/segment_components.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::beauty::testing {

inline constexpr float kDetectWidth = 720.0f, kDetectHeight = 1280.0f;
inline constexpr float kPi = 3.14159265358979f;

inline std::vector<maths::vector2> FaceLandmarks(int face) {
  std::vector<maths::vector2> p(106);
  const maths::vector2 shift(200.0f * static_cast<float>(face - 1), 0.0f);
  for (int n = 0; n < 106; ++n)
    p[n] = maths::vector2(100.0f + 10.0f * static_cast<float>(n % 10),
                          100.0f + 10.0f * static_cast<float>(n / 10)) +
           shift;
  p[52] = maths::vector2(150, 250) + shift, p[55] = maths::vector2(190, 250) + shift;
  p[58] = maths::vector2(210, 250) + shift, p[61] = maths::vector2(250, 250) + shift;
  for (int k = 0; k < 12; ++k) {
    const float a = 2.0f * kPi * static_cast<float>(k) / 12.0f;
    p[84 + k] = maths::vector2(200.0f + 40.0f * std::cos(a), 400.0f + 20.0f * std::sin(a)) + shift;
  }
  p[0] = maths::vector2(100, 300) + shift;
  p[32] = maths::vector2(100.0f + 100.0f * static_cast<float>(face), 300.0f) + shift;
  return p;
}

// The recognition result of the faces listed (ids 1 to 3).
inline value::Value Faces(const std::vector<int>& faces) {
  value::TablePtr list = value::Table::Make();
  for (int f : faces) {
    value::TablePtr points = value::Table::Make();
    std::int64_t at = 1;
    for (const maths::vector2& p : FaceLandmarks(f)) {
      points->rawset(value::Int(at++), value::Num(p.x));
      points->rawset(value::Int(at++), value::Num(p.y));
    }
    list->rawset(value::Int(f), value::Value(points));
  }
  value::TablePtr result = value::Table::Make();
  result->rawset(value::Int(vision::RecognitionComponent::cvFace), value::Value(list));
  return value::Value(result);
}

struct PartRig {
  tamrixcore::ScenePtr scene = tamrixcore::Scene::Make("face parts");
  tamrixcore::NodePtr root = scene->CreateNode(tamrixcore::CT_NODE);
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  tamrixcore::NodePtr sticker = scene->CreateNode(tamrixcore::CT_NODE);
  std::shared_ptr<vision::RecognitionComponent> recognition;
  std::shared_ptr<vision::GPUSegmentComponent> segment;
  std::shared_ptr<tamrixcore::RenderComponent> render;

  explicit PartRig(const std::vector<int>& faces = {1, 2, 3},
                   int part = vision::GPUSegmentComponent::cvGPU_Mask_Mouth) {
    for (const tamrixcore::NodePtr& n : {root, node, sticker}) n->CreateComponent(tamrixcore::CT_TRANSFORM);
    root->AttachNode(node);
    node->AttachNode(sticker);
    recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
        node->CreateComponent(vision::CT_CV_RECOGNITION));
    recognition->SetResult(Faces(faces));
    recognition->SetDetectSize({kDetectWidth, kDetectHeight});
    segment =
        std::dynamic_pointer_cast<vision::GPUSegmentComponent>(node->CreateComponent(vision::CT_GPU_SEGMENT));
    segment->Awake();
    segment->SetKind(part);
    segment->FaceID = 1;
    render = std::dynamic_pointer_cast<tamrixcore::RenderComponent>(
        sticker->CreateComponent(tamrixcore::CT_RENDER));
    auto material = std::make_shared<tamrixcore::MaterialEntity>();
    material->PushMetadata(std::make_shared<tamrixcore::StringBufferMetadata>("face part material"));
    render->ChangeMaterial(material, 1);
  }
  PartRig(const PartRig&) = delete;
  PartRig& operator=(const PartRig&) = delete;
  ~PartRig() { scene->Release(); }

  std::shared_ptr<tamrixcore::HeadTrackComponent> AddHeadTracker(int head) {
    auto tracker = std::dynamic_pointer_cast<tamrixcore::HeadTrackComponent>(
        root->CreateComponent(tamrixcore::CT_HEAD_TRACK));
    tracker->SetHeadID(head);
    return tracker;
  }

  // The render's own value of a parameter (absent when never set).
  value::Value Parameter(std::string_view name) const {
    const int slot = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(name);
    return slot < 0 ? value::Value() : render->GetParameter(slot);
  }
  template <class V>
  V ParameterAs(std::string_view name) const {
    const value::Value v = Parameter(name);
    const V* typed = v.as<V>();
    return typed ? *typed : V(-12345.0f);
  }
  float Number(std::string_view name) const { return ParameterAs<maths::vector1>(name).x; }
};

template <class T>
std::shared_ptr<T> LoadOn(std::string_view path, const tamrixcore::NodePtr& node) {
  auto behavior = std::dynamic_pointer_cast<T>(core::LoadBehavior(path));
  if (behavior) behavior->rawset("Node", value::Value(node));
  return behavior;
}

}  // namespace glimmora::beauty::testing
