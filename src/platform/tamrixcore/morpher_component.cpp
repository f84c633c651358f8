#include "platform/tamrixcore/morpher_component.h"

#include <algorithm>
#include <cmath>

#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"

namespace glimmora::tamrixcore {
namespace {

std::string FileStem(const std::string& path) {
  const std::size_t slash = path.find_last_of("/:\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  constexpr std::string_view kMesh = ".mesh";
  if (name.size() > kMesh.size() && name.compare(name.size() - kMesh.size(), kMesh.size(), kMesh) == 0)
    name.resize(name.size() - kMesh.size());
  return name;
}

}  // namespace

BlendShapeComponent* MorpherComponent::Group(std::int64_t group) const {
  if (group != 0) return nullptr;
  Node* node = HostNode();
  if (!node || isReleased()) return nullptr;
  // Looked up by hand, without taking a reference: channel writes ask for it every frame.
  for (const ComponentPtr& c : node->GetComponents())
    if (c->GetComponentType() == CT_BLENDSHAPE) {
      auto* blend = dynamic_cast<BlendShapeComponent*>(c.get());
      return blend && !blend->isReleased() ? blend : nullptr;
    }
  return nullptr;
}

std::int64_t MorpherComponent::GetNumberOfGroup() const {
  return Group(0) ? 1 : 0;
}

std::optional<std::string> MorpherComponent::GetGroupName(std::int64_t group) const {
  if (!Group(group)) return std::nullopt;
  Node* node = HostNode();
  auto render = node->GetComponentAs<RenderComponent>(CT_RENDER);
  const std::string mesh = render ? render->GetMeshPath() : std::string();
  return mesh.empty() ? node->GetName() : FileStem(mesh);
}

std::int64_t MorpherComponent::GetGroupIndexByName(const std::string& name) const {
  for (std::int64_t g = 0, n = GetNumberOfGroup(); g < n; ++g)
    if (GetGroupName(g) == name) return g;
  return -1;
}

std::int64_t MorpherComponent::GetNumberOfChannel(std::int64_t group) const {
  BlendShapeComponent* blend = Group(group);
  return blend ? static_cast<std::int64_t>(blend->GetTargetNames().size()) : 0;
}

std::optional<std::string> MorpherComponent::GetChannelName(std::int64_t group, std::int64_t channel) const {
  BlendShapeComponent* blend = Group(group);
  if (!blend || channel < 0 || channel >= static_cast<std::int64_t>(blend->GetTargetNames().size()))
    return std::nullopt;
  return blend->GetTargetNames()[static_cast<std::size_t>(channel)];
}

bool MorpherComponent::SetChannelPercents(std::int64_t group, std::int64_t channel, double value) {
  BlendShapeComponent* blend = Group(group);
  if (!blend || channel < 0 || channel >= static_cast<std::int64_t>(blend->GetBlendShapeWeights().size()))
    return false;
  blend->SetWeight(static_cast<std::size_t>(channel), Drawn(value));
  return true;
}

std::optional<std::span<double>> MorpherComponent::GroupWeights(std::int64_t group) const {
  BlendShapeComponent* blend = Group(group);
  if (!blend) return std::nullopt;
  return blend->MutableBlendShapeWeights();
}

std::optional<double> MorpherComponent::GetChannelPercents(std::int64_t group, std::int64_t channel) const {
  BlendShapeComponent* blend = Group(group);
  if (!blend || channel < 0 || channel >= static_cast<std::int64_t>(blend->GetBlendShapeWeights().size()))
    return std::nullopt;
  return blend->GetBlendShapeWeights()[static_cast<std::size_t>(channel)];
}

}  // namespace glimmora::tamrixcore
