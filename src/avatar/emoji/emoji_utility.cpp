#include "avatar/emoji/emoji_utility.h"

#include <cmath>

#include "core/logging.h"
#include "maths/yaw_pitch_roll.h"
#include "platform/tamrixcore/material_system.h"
#include "render/queue/render_queue.h"
#include "value/table.h"

namespace glimmora::avatar::emoji::emojiUtility {
namespace {

value::Value Field(const value::Value& record, std::string_view key) {
  const value::TablePtr table = record.asTable();
  return table ? table->rawget(key) : value::Value();
}

std::string TextOr(const value::Value& record, std::string_view key) {
  const value::Value field = Field(record, key);
  const std::string* text = field.asString();
  return text ? *text : std::string();
}

int TextureSlot(tamrixcore::IMaterialSystem& materials, std::string_view name) {
  return materials.NewParameterSlot(tamrixcore::UNIFORM, name);
}

float Radians(double degrees) {
  return static_cast<float>(degrees * 3.14159265358979323846 / 180.0);
}

}  // namespace

float WeightOf(const Weights& weights, std::string_view name) {
  const auto found = weights.find(name);
  return found == weights.end() ? 0.0f : found->second;
}

std::optional<maths::vector3> Vector3Of(const value::Value& list) {
  const value::TablePtr table = list.asTable();
  if (!table) return std::nullopt;
  maths::vector3 v;
  for (int i = 0; i < 3; ++i) {
    const std::optional<double> n = table->rawget(std::int64_t{i + 1}).asNumber();
    if (!n) return std::nullopt;
    v[i] = static_cast<float>(*n);
  }
  return v;
}

double NumberOr(const value::Value& number, double fallback) {
  return number.asNumber().value_or(fallback);
}

std::optional<double> WeightEntry(const value::Value& entry, std::string_view key) {
  return Field(Field(entry, key), "weight").asNumber();
}

bool LoadModel(tamrixcore::IMaterialSystem& materials, render::MeshNode* node, const value::Value& entry) {
  if (!node) return false;
  node->SetShow(false);
  node->SetKeepSource(true);
  const std::string texture = TextOr(entry, "texture"), normal = TextOr(entry, "normal");
  if (Field(entry, "texture").isString())
    node->PushTextureMetadata(TextureSlot(materials, "TEXTURE_DIFFUSE"), texture);
  if (Field(entry, "normal").isString())
    node->PushTextureMetadata(TextureSlot(materials, "TEXTURE_BUMP"), normal);
  std::optional<render::OutlineDescription> outline;
  if (const value::Value record = Field(entry, "outline"); !record.isAbsent())
    outline = render::OutlineDescription::FromValue(record);
  const std::string mesh = TextOr(entry, "mesh");
  if (!node->CreateResource(mesh, TextOr(entry, "render"), {}, {}, 0, 0, tamrixcore::MU_DYNAMIC, outline)) {
    core::ERROR(kLoadFailed + mesh);
    return false;
  }
  if (const std::optional<maths::vector3> pos = Vector3Of(Field(entry, "pos"))) node->SetLocalPosition(*pos);
  return true;
}

std::shared_ptr<render::MeshNode> CreateModel(tamrixcore::IMaterialSystem& materials,
                                              const value::Value& entry) {
  auto node = std::make_shared<render::MeshNode>();
  if (!LoadModel(materials, node.get(), entry)) return nullptr;
  return node;
}

std::shared_ptr<render::BlendshapeNode> CreateBlendshapeModel(tamrixcore::IMaterialSystem& materials,
                                                              const value::Value& entry) {
  auto node = std::make_shared<render::BlendshapeNode>();
  if (!LoadModel(materials, node.get(), entry)) return nullptr;
  const value::Value block = Field(entry, "blendshape");
  std::vector<std::string> names;
  if (const value::TablePtr models = Field(block, "models").asTable()) {
    for (std::int64_t i = 1; i <= models->length(); ++i)
      if (const std::string* name = models->rawget(i).asString()) names.push_back(*name);
  }
  if (!node->AttachBlendshape(TextOr(block, "path"), names)) return nullptr;
  return node;
}

std::shared_ptr<render::ModelNode> CreateAnimationModel(const std::string& folder, const value::Value& pos,
                                                        bool loop, bool playNow) {
  auto node = std::make_shared<render::ModelNode>();
  if (!node->CreateResource(folder)) {
    core::ERROR(kLoadFailed + folder);
    return nullptr;
  }
  if (const std::optional<maths::vector3> at = Vector3Of(pos)) node->SetLocalPosition(*at);
  node->SetShow(false);
  node->SetLoop(loop);
  if (playNow) {
    node->Play();
    node->UpdateAnimation(0.0);
    node->Stop();
  }
  return node;
}

void SetRenderQueue(render::RenderQueue& queue, const std::shared_ptr<render::TransNode>& node,
                    const value::Value& renderBefore, bool isAnimation) {
  if (!node) return;
  if (renderBefore.isBoolean() && renderBefore.truthy())
    queue.Queue(render::RenderLayer::Sticker, node);
  else
    queue.After(node);
  if (isAnimation) return;
  if (auto* render = dynamic_cast<render::RenderNode*>(node.get())) render->SetCull(false);
  if (auto* model = dynamic_cast<render::ModelNode*>(node.get()))
    for (const auto& [path, mesh] : model->nodes) mesh->SetCull(false);
}

double GetStep(double from, double to, double step) {
  if (std::abs(from - to) < EPSILON) return 0.0;
  return to > from ? step : -step;
}

maths::Quaternion DegreeToYawPitchRoll(const maths::vector3& degrees) {
  return maths::YawPitchRoll(Radians(degrees.y), Radians(degrees.x), Radians(degrees.z));
}

maths::Quaternion RotateFollowJaw(double rotWeight, const Weights& weights) {
  return maths::YawPitchRoll(0.0f, Radians(rotWeight * WeightOf(weights, jawOpenName)), 0.0f);
}

maths::vector3 TransFollowJaw(double left, double right, double forward, const Weights& weights) {
  return {
      static_cast<float>(-left * WeightOf(weights, jawLeftName) + right * WeightOf(weights, jawRightName)),
      0.0f, static_cast<float>(forward * WeightOf(weights, jawForwardName))};
}

void ShowNode(render::TransNode* node, bool show) {
  if (auto* render = dynamic_cast<render::RenderNode*>(node)) render->SetShow(show);
  if (auto* model = dynamic_cast<render::ModelNode*>(node)) model->SetShow(show);
}

}  // namespace glimmora::avatar::emoji::emojiUtility
