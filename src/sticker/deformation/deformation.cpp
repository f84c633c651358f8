#include "sticker/deformation/deformation.h"

#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "sticker/deformation/defordefined.h"
#include "sticker/headtarget/config_keys.h"
#include "sticker/vocabulary/defined.h"

namespace glimmora::sticker {
namespace {

// The warp of an entry, read with the material; null when the entry is refused.
template <class Warp>
std::shared_ptr<Warp> ReadWarp(const std::shared_ptr<render::CameraNode>& camera, const core::Value& entry,
                               std::string_view material) {
  auto warp = std::make_shared<Warp>(camera);
  if (!warp->ParseConfig(entry, std::string(material))) return nullptr;
  return warp;
}

}  // namespace

bool deformation::ParseConfig(const core::Value& config, ParseParameters&) {
  for (const core::Value& entry : ListEntries(KeyOf(config, "deformations"))) {
    const core::Value kind = KeyOf(entry, "transfer");
    if (!kind.isBoolean()) {
      corelib::LogWarning("deformation: an entry whose transfer is no boolean makes no warp");
      continue;
    }
    AddWarp(entry, kind.asBoolean().value_or(false));
  }
  Number();
  return true;
}

bool deformation::AddWarp(const core::Value& entry, bool patch) {
  std::shared_ptr<WarpNode> node;
  std::shared_ptr<WarpElement> element;
  if (patch) {
    auto warp = ReadWarp<transfer>(maincamera_, entry, defined::transfer_material_path);
    node = warp;
    element = warp;
  } else {
    auto warp = ReadWarp<bezier>(maincamera_, entry, defined::bezier_material_path);
    node = warp;
    element = warp;
  }
  if (!node) return false;
  nodes_.push_back(node);
  elements_.push_back(element);
  return true;
}

void deformation::Number() {
  render::RenderQueue& queue = runtime::Current().Get<render::RenderQueue>();
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    nodes_[i]->addIndex = static_cast<int>(i + 1);
    queue.AddObjs(nodes_[i]);
    nodes_[i]->SetRenderOrder(nodes_[i]->GetRenderOrder().value_or(0));
  }
}

void deformation::SetRootNode(render::VirtualNode& node) {
  for (const auto& element : elements_) element->SetRootNode(node);
}

void deformation::SetShow(bool isshow) {
  for (const auto& element : elements_) element->SetShow(isshow);
}

void deformation::Update(double timespan, const HeadState& head) {
  for (const auto& element : elements_) element->Update(timespan, head);
}

void deformation::ReleaseResource() {
  for (const auto& element : elements_) element->Destroy();
  elements_.clear();
  nodes_.clear();
}

bool deformation3::AddWarp(const core::Value& entry, bool patch) {
  std::shared_ptr<WarpNode> node;
  std::shared_ptr<EffectElement> element;
  if (patch) {
    auto warp = ReadWarp<transfer3New>(maincamera(), entry, defordefined::transfer_material_path3);
    node = warp;
    element = warp;
  } else {
    auto warp = ReadWarp<bezier3New>(maincamera(), entry, defordefined::bezier_material_path3);
    node = warp;
    element = warp;
  }
  if (!node) return false;
  const std::string name = TextKey(entry, "name");
  nodes_.push_back(node);
  agents_.push_back(std::make_shared<EffectAgent>(element, name));
  names_.push_back(name);
  return true;
}

EffectAgent* deformation3::getAsset(std::string_view name) {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return agents_[i].get();
  return nullptr;
}

void deformation3::SetRootNode(render::VirtualNode& node) {
  for (const auto& agent : agents_) agent->SetRootNode(node);
}

void deformation3::SetShow(bool isshow) {
  for (const auto& agent : agents_) agent->SetShow(isshow);
}

void deformation3::Update(double timespan, const HeadState& head) {
  for (const auto& agent : agents_) agent->Update(timespan, head);
}

void deformation3::ReleaseResource() {
  for (const auto& agent : agents_) agent->Destroy();
  agents_.clear();
  names_.clear();
  nodes_.clear();
}

}  // namespace glimmora::sticker
