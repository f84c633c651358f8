#pragma once
// A makeup layer's node for the tests: a node of the default scene (or a scene given) with a render
// component holding one material and a recognition component fed with faces whose 106 landmarks lie
// at known places (landmark n of face f at (100 f + n, 2 n + 7 f), detection size 640 x 480).
#include <memory>
#include <string_view>

#include "core/behavior/behavior_loader.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/vision/recognition_component.h"
#include "render/nodes/default_scene.h"
#include "value/table.h"

namespace glimmora::beauty::testing {

inline constexpr float kDetectWidth = 640.0f, kDetectHeight = 480.0f;

inline maths::vector2 Landmark(int face, int n) {
  return {100.0f * face + n, 2.0f * n + 7.0f * face};
}

// The recognition result of `faces` faces.
inline value::Value Faces(int faces) {
  value::TablePtr list = value::Table::Make();
  for (int f = 1; f <= faces; ++f) {
    value::TablePtr points = value::Table::Make();
    for (int n = 0; n < 106; ++n) {
      points->rawset(value::Int(2 * n + 1), value::Num(Landmark(f, n).x));
      points->rawset(value::Int(2 * n + 2), value::Num(Landmark(f, n).y));
    }
    list->rawset(value::Int(f), value::Value(points));
  }
  value::TablePtr result = value::Table::Make();
  result->rawset(value::Int(vision::RecognitionComponent::cvFace), value::Value(list));
  return value::Value(result);
}

struct LayerNode {
  tamrixcore::NodePtr node;
  std::shared_ptr<tamrixcore::RenderComponent> render;
  std::shared_ptr<vision::RecognitionComponent> recognition;
};

inline LayerNode MakeLayerNode(const tamrixcore::ScenePtr& scene, bool withRender = true,
                               bool withRecognition = true, int faces = 2) {
  LayerNode layer;
  layer.node = scene->CreateNode(tamrixcore::CT_NODE);
  if (withRender) {
    layer.render = std::dynamic_pointer_cast<tamrixcore::RenderComponent>(
        layer.node->CreateComponent(tamrixcore::CT_RENDER));
    auto material = std::make_shared<tamrixcore::MaterialEntity>();
    material->PushMetadata(std::make_shared<tamrixcore::StringBufferMetadata>("makeup material"));
    layer.render->ChangeMaterial(material, 1);
  }
  if (withRecognition) {
    layer.recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
        layer.node->CreateComponent(vision::CT_CV_RECOGNITION));
    layer.recognition->SetResult(Faces(faces));
    layer.recognition->SetDetectSize({kDetectWidth, kDetectHeight});
  }
  return layer;
}

template <class T>
std::shared_ptr<T> LoadLayer(std::string_view path, const tamrixcore::NodePtr& node) {
  auto layer = std::dynamic_pointer_cast<T>(core::LoadBehavior(path));
  if (layer) layer->rawset("Node", value::Value(node));
  return layer;
}

// Position p of the render's stream (from 0) as (x, y).
inline maths::vector2 PositionAt(const tamrixcore::RenderComponent& render, std::size_t p) {
  const auto* positions = render.GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION);
  return {positions->data[p * 4], positions->data[p * 4 + 1]};
}

// A landmark in view units, as a draw over the detection frame places it.
inline maths::vector2 InView(const maths::vector2& pixel) {
  return {2.0f * pixel.x / kDetectWidth - 1.0f, 1.0f - 2.0f * pixel.y / kDetectHeight};
}

}  // namespace glimmora::beauty::testing
