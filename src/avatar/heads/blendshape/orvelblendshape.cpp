#include "avatar/heads/blendshape/orvelblendshape.h"

#include "core/logging.h"
#include "value/table.h"

namespace glimmora::avatar::heads {

orvelblendshape::orvelblendshape(emoji::HeadServices services)
    : root_(std::make_shared<emoji::orvelemoji>(services)) {}

orvelblendshape::~orvelblendshape() {
  root_->Release();
}

bool orvelblendshape::ParseConfig(const value::Value& section) {
  const value::TablePtr block = section.asTable();
  if (!block || !block->rawget("face").asTable()) {
    core::ERROR("blendshape: the head needs a `face` part");
    return false;
  }
  root_->BuildParts(block);
  if (!root_->face_model || !root_->face_model->node) {
    core::ERROR("blendshape: the head's face did not load");
    return false;
  }
  return true;
}

void orvelblendshape::ShowModel(bool show) {
  root_->SetShow(show);
}

void orvelblendshape::SetPosition(const detection::Posture& posture) {
  root_->SetPosition(posture);
}

bool orvelblendshape::ReceiveBlendShapeDatas(const TrackedExpression& record) {
  if (record.blendshapeWeight.empty()) return false;
  record_.weights_dict.clear();
  for (const auto& [name, weight] : record.blendshapeWeight) record_.weights_dict.emplace(name, weight);
  record_.lookat = record.lookAt;
  record_.tongue = record.tongue;
  return root_->UpdateData(record_);
}

void orvelblendshape::Update(double frameTime) {
  root_->UpdateModel(&record_, frameTime);
}

}  // namespace glimmora::avatar::heads
