/*
 * Puts two kinds of morph group behind one index range: the groups declared on the component, held
 * in groups_, and after them the blend-shape component of the host node. The name, count, get and
 * set calls test the declared range first and fall through to Group() for the rest. Declared
 * channels go through stages: the Create and Add calls fill in target names, PushMetadata gives
 * the model path, CreateResource loads the meshes into modelMeshes_, and OnDeserializeFinished
 * turns names into meshes for DrawnChannels. Another target or another CreateResource lowers
 * finished_, so OnDeserializeFinished has to run again before anything is drawn.
 */
#include "platform/tamrixcore/morpher_component.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/mesh_resources.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"

namespace glimmora::tamrixcore {
namespace {

std::string FileStem(const std::string& path) {
  const std::size_t slash = path.find_last_of("/:\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  constexpr std::string_view kMesh = ".mesh";
  // The strict size test keeps a file called just ".mesh" from ending up with an empty name;
  // "a/face.mesh" gives "face".
  if (name.size() > kMesh.size() && name.compare(name.size() - kMesh.size(), kMesh.size(), kMesh) == 0)
    name.resize(name.size() - kMesh.size());
  return name;
}

// The folder part of a path, with its final separator ("" for a bare name).
std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.find_last_of("/:");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The largest morph model file read, in bytes.
constexpr std::uint64_t kMaxModelBytes = std::uint64_t{1} << 20;

}  // namespace

BlendShapeComponent* MorpherComponent::Group(std::int64_t group) const {
  // With two declared groups the node's own set is group 2, and declaring a third moves it to 3,
  // so a caller must not keep this index across CreateGroup.
  if (group != DeclaredCount()) return nullptr;
  Node* node = HostNode();
  if (!node || isReleased()) return nullptr;
  return blendShape_.Get(*node);
}

std::int64_t MorpherComponent::GetNumberOfGroup() const {
  return DeclaredCount() + (Group(DeclaredCount()) ? 1 : 0);
}

std::optional<std::string> MorpherComponent::GetGroupName(std::int64_t group) const {
  if (group >= 0 && group < DeclaredCount()) return groups_[static_cast<std::size_t>(group)].name;
  if (!Group(group)) return std::nullopt;
  Node* node = HostNode();
  // The node needs no null test here: Group() has just returned a component, which it does only
  // with a host node.
  auto render = node->GetComponentAs<RenderComponent>(CT_RENDER);
  const std::string mesh = render ? render->GetMeshPath() : std::string();
  return mesh.empty() ? node->GetName() : FileStem(mesh);
}

std::int64_t MorpherComponent::GetGroupIndexByName(const std::string& name) const {
  // Names need not be unique; the lowest index wins, so a declared group hides a blend-shape group
  // of the same name.
  for (std::int64_t g = 0, n = GetNumberOfGroup(); g < n; ++g)
    if (GetGroupName(g) == name) return g;
  return -1;
}

std::int64_t MorpherComponent::GetNumberOfChannel(std::int64_t group) const {
  if (group >= 0 && group < DeclaredCount())
    return static_cast<std::int64_t>(groups_[static_cast<std::size_t>(group)].channels.size());
  BlendShapeComponent* blend = Group(group);
  return blend ? static_cast<std::int64_t>(blend->GetTargetNames().size()) : 0;
}

std::optional<std::string> MorpherComponent::GetChannelName(std::int64_t group, std::int64_t channel) const {
  if (group >= 0 && group < DeclaredCount()) {
    const Channel* declared = DeclaredChannel(group, channel);
    return declared ? std::optional<std::string>(declared->name) : std::nullopt;
  }
  BlendShapeComponent* blend = Group(group);
  if (!blend || channel < 0 || channel >= static_cast<std::int64_t>(blend->GetTargetNames().size()))
    return std::nullopt;
  return blend->GetTargetNames()[static_cast<std::size_t>(channel)];
}

bool MorpherComponent::SetChannelPercents(std::int64_t group, std::int64_t channel, double value) {
  if (group >= 0 && group < DeclaredCount()) {
    if (!DeclaredChannel(group, channel)) return false;
    // percents runs parallel to channels, so the range check made by DeclaredChannel covers this
    // index too.
    groups_[static_cast<std::size_t>(group)].percents[static_cast<std::size_t>(channel)] = Drawn(value);
    return true;
  }
  BlendShapeComponent* blend = Group(group);
  if (!blend || channel < 0 || channel >= static_cast<std::int64_t>(blend->GetBlendShapeWeights().size()))
    return false;
  blend->SetWeight(static_cast<std::size_t>(channel), Drawn(value));
  return true;
}

// The span points straight into the stored weights, so CreateGroup or CreateChannel may leave it
// dangling, and whoever writes through it has to apply Drawn() itself.
std::optional<std::span<double>> MorpherComponent::GroupWeights(std::int64_t group) const {
  if (group >= 0 && group < DeclaredCount())
    return std::span<double>(
        const_cast<std::vector<double>&>(groups_[static_cast<std::size_t>(group)].percents));
  BlendShapeComponent* blend = Group(group);
  if (!blend) return std::nullopt;
  return blend->MutableBlendShapeWeights();
}

std::optional<double> MorpherComponent::GetChannelPercents(std::int64_t group, std::int64_t channel) const {
  if (group >= 0 && group < DeclaredCount()) {
    if (!DeclaredChannel(group, channel)) return std::nullopt;
    return groups_[static_cast<std::size_t>(group)].percents[static_cast<std::size_t>(channel)];
  }
  BlendShapeComponent* blend = Group(group);
  if (!blend || channel < 0 || channel >= static_cast<std::int64_t>(blend->GetBlendShapeWeights().size()))
    return std::nullopt;
  return blend->GetBlendShapeWeights()[static_cast<std::size_t>(channel)];
}

MorpherComponent::Channel* MorpherComponent::DeclaredChannel(std::int64_t group, std::int64_t channel) {
  // The const overload does the range checks; casting const away is sound because this overload is
  // called on a component that is not const.
  return const_cast<Channel*>(std::as_const(*this).DeclaredChannel(group, channel));
}

const MorpherComponent::Channel* MorpherComponent::DeclaredChannel(std::int64_t group,
                                                                   std::int64_t channel) const {
  if (group < 0 || group >= DeclaredCount()) return nullptr;
  const DeclaredGroup& g = groups_[static_cast<std::size_t>(group)];
  if (channel < 0 || channel >= static_cast<std::int64_t>(g.channels.size())) return nullptr;
  // The pointer holds until the group's channel list or groups_ grows.
  return &g.channels[static_cast<std::size_t>(channel)];
}

std::int64_t MorpherComponent::CreateGroup(std::int64_t id, std::string name) {
  // Neither the id nor the name is checked against earlier groups, so a repeated call adds another
  // group.
  groups_.push_back({id, std::move(name), {}, {}});
  return DeclaredCount() - 1;
}

std::int64_t MorpherComponent::CreateChannel(std::int64_t group, std::int64_t id, std::string name) {
  if (group < 0 || group >= DeclaredCount()) return -1;
  DeclaredGroup& g = groups_[static_cast<std::size_t>(group)];
  g.channels.push_back({id, std::move(name), {}, {}});
  // A value is added with each channel to keep percents as long as channels; the new channel
  // starts at the rest pose.
  g.percents.push_back(0.0);
  return static_cast<std::int64_t>(g.channels.size()) - 1;
}

bool MorpherComponent::AddChannelTarget(std::int64_t group, std::int64_t channel, std::string position,
                                        std::string normal, double weight) {
  Channel* declared = DeclaredChannel(group, channel);
  if (!declared) return false;
  declared->targets.push_back({std::move(position), std::move(normal), weight});
  // The new target has no meshes yet, so drawing stops for all declared channels until
  // OnDeserializeFinished ties it.
  finished_ = false;
  return true;
}

bool MorpherComponent::PushMetadata(const MetadataPtr& metadata) {
  // A null metadata pointer fails both casts and ends in the logged refusal.
  if (const auto* path = dynamic_cast<const PathMetadata*>(metadata.get())) {
    modelPath_ = path->Path;
    return true;
  }
  if (const auto* file = dynamic_cast<const FileVertexMetadata*>(metadata.get())) {
    modelPath_ = file->Path;
    return true;
  }
  corelib::LogError("MorpherComponent: a morph model is described by its file path");
  return false;
}

bool MorpherComponent::CreateResource() {
  // Meshes of an earlier model go first, so a failed read leaves none behind. Lists already tied
  // still share theirs, but the lowered finished_ keeps them from being drawn.
  modelMeshes_.clear();
  finished_ = false;
  if (modelPath_.empty()) {
    corelib::LogError("MorpherComponent: CreateResource without a morph model file");
    return false;
  }
  std::string error;
  const auto bytes = ReadResourceFile(modelPath_, kMaxModelBytes, error, "morph model");
  // Parsing with exceptions off gives a discarded value for malformed text, which is not an object
  // and so fails the same test as an unread file.
  nlohmann::json json =
      bytes ? nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false) : nlohmann::json();
  const nlohmann::json* targets = json.is_object() && json.contains("targets") ? &json["targets"] : nullptr;
  if (!targets || !targets->is_object()) {
    corelib::LogError("MorpherComponent: cannot read the morph model " + modelPath_ +
                      (error.empty() ? ": it has no \"targets\" object" : ": " + error));
    return false;
  }
  Node* node = HostNode();
  auto render = node ? node->GetComponentAs<RenderComponent>(CT_RENDER) : nullptr;
  // Without a render component or mesh source there is nothing to compare with, and the vertex
  // counts go unchecked.
  auto base = render ? render->GetMeshSource() : nullptr;
  const std::string folder = FolderPart(modelPath_);
  for (const auto& [name, file] : targets->items()) {
    if (!file.is_string()) continue;
    // Target files are named relative to the model: "a/face.json" listing "smile.mesh" reads
    // "a/smile.mesh".
    const std::string path = folder + file.get<std::string>();
    auto mesh = ReadMeshResource(path, error);
    // The error text doubles as the verdict: a mesh of 120 vertices against a base of 100 sets it,
    // a fitting one clears it, and the test below rejects on either a missing mesh or a text.
    if (mesh && base && mesh->VertexCount() != base->VertexCount())
      error = "the target has " + std::to_string(mesh->VertexCount()) + " vertices, the mesh " +
              std::to_string(base->VertexCount());
    else if (mesh)
      error.clear();
    if (!mesh || !error.empty()) {
      corelib::LogError("MorpherComponent: cannot load the target " + path + ": " + error);
      // Loading is all or nothing: one bad target drops those already read.
      modelMeshes_.clear();
      return false;
    }
    modelMeshes_[name] = std::make_shared<const meshfile::Mesh>(std::move(*mesh));
  }
  return !isReleased();
}

void MorpherComponent::OnDeserializeFinished() {
  auto find = [&](const std::string& name) -> std::shared_ptr<const meshfile::Mesh> {
    auto it = modelMeshes_.find(name);
    return it == modelMeshes_.end() ? nullptr : it->second;
  };
  for (DeclaredGroup& group : groups_)
    for (Channel& channel : group.channels) {
      // Rebuilding from the declared targets lets this run again after a reload without doubling
      // entries.
      channel.drawn.clear();
      for (const Target& target : channel.targets) {
        DrawnTarget drawn{target.weight, find(target.position), find(target.normal)};
        // One of the two streams may be missing; the target is dropped only when neither name is
        // found.
        if (!drawn.position && !drawn.normal) {
          corelib::LogError("MorpherComponent: the channel " + channel.name + " names a target (" +
                            target.position + ", " + target.normal + ") its model " + modelPath_ +
                            " does not have");
          continue;
        }
        // Written as a negated comparison, this also drops a weight that is not a number, which
        // would break the ordering the sort below relies on.
        if (!(target.weight > 0.0)) continue;  // whole at 0: the rest pose itself
        channel.drawn.push_back(std::move(drawn));
      }
      // Targets offered as 1.0, 0.5 are drawn as 0.5, 1.0; those of equal weight keep the order in
      // which they were added.
      std::stable_sort(channel.drawn.begin(), channel.drawn.end(),
                       [](const DrawnTarget& a, const DrawnTarget& b) { return a.weight < b.weight; });
    }
  finished_ = true;
}

std::vector<MorpherComponent::DrawnChannel> MorpherComponent::DrawnChannels() const {
  std::vector<DrawnChannel> out;
  if (!finished_ || isReleased()) return out;
  for (const DeclaredGroup& group : groups_)
    for (std::size_t c = 0; c < group.channels.size(); ++c)
      if (group.percents[c] > 0.0 && !group.channels[c].drawn.empty())
        out.push_back({group.percents[c], &group.channels[c].drawn});
  return out;
}

}  // namespace glimmora::tamrixcore
