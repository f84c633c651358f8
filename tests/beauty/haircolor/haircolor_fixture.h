#pragma once
// The hair colour behaviour's node for the tests: a node of a scene with a hair segmentation fed
// with a mask texture and a box, a recognition component fed with one face of a given roll, and the
// two child renders "render_kuai" and "render_base" (either may be left out). The behaviour is made
// from its behaviour file as a scene bundle makes it.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "beauty/haircolor/haircolor_behavior.h"
#include "core/behavior/behavior_loader.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/vision/recognition_component.h"
#include "platform/vision/segment_components.h"
#include "render/nodes/parameter_slots.h"
#include "value/table.h"

namespace glimmora::beauty::testing {

// An RGBA texture of the size from pixels, top row first.
inline tamrixcore::TexturePtr BufferTexture(int width, int height, std::vector<std::uint8_t> pixels) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST, maths::vector2(width, height), std::move(pixels)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

inline tamrixcore::TexturePtr SolidTexture(int width, int height, std::array<std::uint8_t, 4> rgba) {
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
  return BufferTexture(width, height, std::move(pixels));
}

// A recognition result of one face whose element 221 (the roll) is `roll`.
inline value::Value FaceWithRoll(double roll) {
  value::TablePtr face = value::Table::Make();
  for (int i = 1; i <= 240; ++i) face->rawset(value::Int(i), value::Num(i == 221 ? roll : 100.0 + i));
  value::TablePtr faces = value::Table::Make();
  faces->rawset(value::Int(1), value::Value(face));
  value::TablePtr result = value::Table::Make();
  result->rawset(value::Int(vision::RecognitionComponent::cvFace), value::Value(faces));
  return value::Value(result);
}

// The box {{x, y}, {w, h}} as a segmentation's data result gives it.
inline value::Value BoxResult(float x, float y, float w, float h) {
  const auto pair = [](float a, float b) {
    value::TablePtr t = value::Table::Make();
    t->rawset(value::Int(1), value::Num(a));
    t->rawset(value::Int(2), value::Num(b));
    return value::Value(t);
  };
  value::TablePtr result = value::Table::Make();
  result->rawset(value::Int(1), pair(x, y));
  result->rawset(value::Int(2), pair(w, h));
  return value::Value(result);
}

struct HairNode {
  tamrixcore::NodePtr node;
  std::shared_ptr<vision::SegmentComponent> segment;
  std::shared_ptr<vision::RecognitionComponent> recognition;
  tamrixcore::RenderPtr kuai, base;
  tamrixcore::TexturePtr mask;
};

inline tamrixcore::RenderPtr ChildRender(const tamrixcore::ScenePtr& scene, const tamrixcore::NodePtr& parent,
                                         const std::string& name) {
  tamrixcore::NodePtr child = scene->CreateNode(tamrixcore::CT_NODE);
  child->SetName(name);
  parent->AttachNode(child);
  return std::dynamic_pointer_cast<tamrixcore::RenderComponent>(
      child->CreateComponent(tamrixcore::CT_RENDER));
}

struct HairNodeOptions {
  bool kuai = true, base = true, segment = true, recognition = true;
  double roll = 0;
  int maskWidth = 36, maskHeight = 64;
};

inline HairNode MakeHairNode(const tamrixcore::ScenePtr& scene, const HairNodeOptions& o = {}) {
  HairNode hair;
  hair.node = scene->CreateNode(tamrixcore::CT_NODE);
  hair.node->SetName("haircolor");
  if (o.segment) {
    hair.segment =
        std::dynamic_pointer_cast<vision::SegmentComponent>(hair.node->CreateComponent(vision::CT_SEGMENT));
    hair.mask = SolidTexture(o.maskWidth, o.maskHeight, {255, 255, 255, 255});
    hair.segment->SetMask(hair.mask);
    hair.segment->SetData("mlDataResult", BoxResult(9, 16, 18, 32));
  }
  if (o.recognition) {
    hair.recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
        hair.node->CreateComponent(vision::CT_CV_RECOGNITION));
    hair.recognition->SetResult(FaceWithRoll(o.roll));
  }
  if (o.kuai) hair.kuai = ChildRender(scene, hair.node, "render_kuai");
  if (o.base) hair.base = ChildRender(scene, hair.node, "render_base");
  return hair;
}

inline std::shared_ptr<HairColorBehavior> LoadHairColor(const tamrixcore::NodePtr& node) {
  auto behavior = std::dynamic_pointer_cast<HairColorBehavior>(core::LoadBehavior(kHairColorBehaviorPath));
  if (behavior && node) behavior->rawset("Node", value::Value(node));
  return behavior;
}

inline bool Shown(const tamrixcore::RenderPtr& render) {
  return render && render->IsRenderProperty(tamrixcore::RP_SHOW);
}

inline value::Value Parameter(const tamrixcore::RenderPtr& render, std::string_view name) {
  return render->GetParameter(render::UniformSlot(name));
}

// A one-component parameter as a number, NaN when it is not one.
inline double Scalar(const value::Value& v) {
  const maths::vector1* s = v.as<maths::vector1>();
  return s ? s->x : std::nan("");
}

}  // namespace glimmora::beauty::testing
